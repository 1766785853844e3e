/*
 * Checks how an argument list becomes options, which arguments are refused, and how the choice
 * between full screen and a window is settled at start. Parse fills the caller's CommandLine and
 * returns true, or returns false with a reason in the error string. StartFullScreen takes the
 * optional choice and a preference store: a given choice is stored and returned, while a missing
 * one is answered from the store.
 */
#include <gtest/gtest.h>

#include "frontend/CommandLine.hpp"
#include "platform/PreferenceStore.hpp"

namespace taman {
namespace {

TEST(CommandLine, ReadsTheDocumentedOptions) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse(
      {"--headless", "--script", "s.txt", "--prefs", "/tmp/p.db", "--data", "/tmp/d", "--seed",
       "42", "--fps", "30", "--size", "800x600", "--scene", "home"},
      cl, error))
      << error;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.script, "s.txt");
  EXPECT_EQ(cl.prefs, "/tmp/p.db");
  EXPECT_EQ(cl.data, "/tmp/d");
  EXPECT_EQ(cl.seed, 42u);
  EXPECT_EQ(cl.fps, 30);
  EXPECT_EQ(cl.width, 800);
  EXPECT_EQ(cl.height, 600);
  EXPECT_EQ(cl.scene, "home");

  // `cl` still holds the values parsed above, such as 30 fps and 800x600, so this also shows that
  // Parse resets it instead of adding to it.
  ASSERT_TRUE(CommandLine::Parse({}, cl, error));
  EXPECT_FALSE(cl.headless);
  EXPECT_EQ(cl.fps, 60);
  EXPECT_EQ(cl.width, 1280);
  EXPECT_EQ(cl.height, 720);
  EXPECT_EQ(cl.seed, 0u);

  ASSERT_TRUE(CommandLine::Parse({"--version"}, cl, error));
  EXPECT_TRUE(cl.version);
  ASSERT_TRUE(CommandLine::Parse({"--help"}, cl, error));
  EXPECT_TRUE(cl.help);
}

TEST(CommandLine, TheLargestSizeIsEightThousandOneHundredNinetyTwoASide) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--headless", "--script", "s", "--size", "8192x8192"}, cl, error))
      << error;
  EXPECT_EQ(cl.width, 8192);
  EXPECT_EQ(cl.height, 8192);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // From the fifth row on, each starts with the accepted pair --headless and --script, so only
  // what follows can cause the refusal. 8193x600, for instance, is one over the limit in width
  // alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},
      {"--scene"},
      {"--headless"},         // nothing to drive it
      {"--script", "s.txt"},  // a script needs --headless
      {"--headless", "--script", "s", "--fps", "0"},
      {"--headless", "--script", "s", "--data"},
      {"--headless", "--script", "s", "--data", ""},
      {"--headless", "--script", "s", "--fps", "sixty"},
      {"--headless", "--script", "s", "--size", "1280"},
      {"--headless", "--script", "s", "--size", "0x720"},
      {"--headless", "--script", "s", "--size", "12x34x5"},
      {"--headless", "--script", "s", "--size", "16384x16384"},
      {"--headless", "--script", "s", "--size", "8193x600"},
      {"--headless", "--script", "s", "--seed", "-3"},
  };
  for (const auto& args : bad) {
    // Fresh objects for each row, so an error left by an earlier row cannot pass for this one's.
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, cl, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLine, FullScreenOrWindowIsAskedOnceAndRemembered) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({}, cl, error));
  // An empty optional means neither flag was given, which StartFullScreen must be able to tell
  // from an explicit --windowed.
  EXPECT_FALSE(cl.fullScreen.has_value());
  ASSERT_TRUE(CommandLine::Parse({"--fullscreen", "--size", "1920x1080"}, cl, error)) << error;
  EXPECT_EQ(cl.fullScreen, std::optional<bool>(true));
  // Repeating one flag is accepted; only the two different flags together are refused.
  ASSERT_TRUE(CommandLine::Parse({"--windowed", "--windowed"}, cl, error)) << error;
  EXPECT_EQ(cl.fullScreen, std::optional<bool>(false));
  EXPECT_FALSE(CommandLine::Parse({"--fullscreen", "--windowed"}, cl, error));
  EXPECT_NE(error.find("exclude"), std::string::npos) << error;

  // One store across starts, as the user's preferences file is.
  auto prefs = PreferenceStore::InMemory();
  // The order of these calls matters, since each sees what the earlier ones stored. Asking without
  // a choice must not write the key, or the default would look like a decision.
  EXPECT_FALSE(CommandLine::StartFullScreen(std::nullopt, *prefs));  // never chosen: a window
  EXPECT_FALSE(prefs->HasKey(CommandLine::kFullScreenKey));
  EXPECT_TRUE(CommandLine::StartFullScreen(true, *prefs));
  EXPECT_TRUE(CommandLine::StartFullScreen(std::nullopt, *prefs));  // the next start
  EXPECT_FALSE(CommandLine::StartFullScreen(false, *prefs));
  EXPECT_FALSE(CommandLine::StartFullScreen(std::nullopt, *prefs));
  // Choosing a window is stored as 0 rather than by removing the key.
  EXPECT_EQ(prefs->GetInt(CommandLine::kFullScreenKey), 0);
}

TEST(CommandLine, TheHelpNamesEveryOptionAndTheFullScreenKeys) {
  const std::string usage = CommandLine::Usage();
  // Options that take a value are searched for together with their placeholder, so rewording
  // "--size WxH" in the help fails here.
  for (const char* word :
       {"--fullscreen", "--windowed", "--size WxH", "--scene NAME", "--headless", "--script FILE",
        "--prefs FILE", "--seed N", "--fps N", "--help", "--version", "F11", "Alt+Enter", "Escape"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace taman
