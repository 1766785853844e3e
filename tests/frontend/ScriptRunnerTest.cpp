/*
 * Runs short scripts against a headless world and checks what they do to its clock, input, log and
 * preferences, and what a failing line reports. Each test builds a Headless, which loads a scene
 * at once but has no runner until Run is first called. Run drives the world and returns how the
 * script ended; the runner then holds the failure's text and line. The world outlives a Run, so a
 * second script on the same Headless carries on from where the first one left it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Headless.hpp"
#include "frontend/ScriptRunner.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {
namespace {

using testing::Headless;
using R = ScriptRunner::Result;

TEST(ScriptRunner, TapPressesOverTheObjectAndReleasesNextFrame) {
  Headless h;
  ASSERT_TRUE(h.loaded);
  // The tap takes two frames, a press and then a release, so the click has been handled by the
  // time the next line is read.
  EXPECT_EQ(h.Run("tap \"Press Me\"\nexpect text Label \"Syabas!\"\nexpect active Badge true\n"),
            R::Finished)
      << h.runner->failure();
  // Button paths and plain names find the same object.
  EXPECT_EQ(
      h.Run("tap Canvas/Hide\nexpect active Canvas/Panel false\nexpect active Caption false\n"),
      R::Finished)
      << h.runner->failure();
}

TEST(ScriptRunner, TapsLandOnWhatIsShownAtAnyScreenSize) {
  // The script names objects and gives no coordinates, so the runner has to work out the tap point
  // anew for each shape: wide, square, very wide, 4:3 and upright.
  const std::pair<int, int> sizes[] = {
      {1280, 720}, {900, 900}, {2560, 1080}, {640, 480}, {720, 1280}};
  for (auto [w, hgt] : sizes) {
    Headless h(7, w, hgt);
    ASSERT_TRUE(h.loaded);
    EXPECT_EQ(h.Run("tap \"Press Me\"\nexpect text Label \"Syabas!\"\ntap Hide\n"
                    "expect active Panel false\n"),
              R::Finished)
        << w << "x" << hgt << ": " << h.runner->failure();
  }
}

TEST(ScriptRunner, PressAndReleaseAreSeparateFrames) {
  Headless h;
  ASSERT_TRUE(h.loaded);
  const auto frame0 = h.world.time().frameCount;
  // Held over the button: nothing yet; the release over it is the click.
  ASSERT_EQ(h.Run("press \"Press Me\"\nexpect text Label \"Tekan\"\nrelease\n"
                  "expect text Label \"Syabas!\"\n"),
            R::Finished)
      << h.runner->failure();
  // One frame for the press and one for the release; the two expectations cost none, or this would
  // be 4.
  EXPECT_EQ(h.world.time().frameCount - frame0, 2u);
  // Pressed on the button but released elsewhere is no click.
  Headless h2;
  ASSERT_EQ(h2.Run("press \"Press Me\"\nmove-at 5 5\nrelease\nexpect text Label \"Tekan\"\n"),
            R::Finished)
      << h2.runner->failure();
}

TEST(ScriptRunner, WaitAdvancesSceneTimeByWholeFrames) {
  Headless h;
  // At 60 frames a second 0.5 seconds is 30 frames, 3 more make 33, and a wait of 0 adds none.
  ASSERT_EQ(h.Run("wait 0.5\nframes 3\nwait 0\n"), R::Finished);
  EXPECT_EQ(h.world.time().frameCount, 33u);
  EXPECT_NEAR(h.world.time().time, 33.0 / 60.0, 1e-6);
}

TEST(ScriptRunner, FindsWorldObjectsThroughTheCamera) {
  Headless h;
  Vector2 p;
  ASSERT_TRUE(h.runner == nullptr && h.loaded);
  ScriptRunner runner(h.world, &h.backend, 60);
  ASSERT_TRUE(runner.ScreenPositionOf("Sun", p));
  // Camera of size 5 on 720 pixels: 72 pixels a unit, origin at the screen centre.
  EXPECT_NEAR(p.x, 640 - 5 * 72, 0.01);
  // The camera sees twice its size in height, so 720 / (2 * 5) = 72; the expected point is 640 -
  // 360 = 280 across and 360 + 180 = 540 for y.
  EXPECT_NEAR(p.y, 360 + 2.5f * 72, 0.01);
  ASSERT_TRUE(runner.ScreenPositionOf("Canvas/Press Me", p));
  EXPECT_NEAR(p.x, 640, 0.01);
  EXPECT_NEAR(p.y, 90, 0.01);
  EXPECT_FALSE(runner.ScreenPositionOf("Badge", p)) << "inactive objects cannot be tapped";
}

TEST(ScriptRunner, FailedExpectationsSayLineExpectedAndFound) {
  struct Case {
    const char* script;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"wait 0.1\nexpect scene plain\n", 2, "expected scene plain, found scene gallery"},
      {"expect active Badge true\n", 1, "found it is inactive"},
      {"expect active Nobody false\n", 1, "no object of that name"},
      {"\n\nexpect text Label \"Tekan!\"\n", 3, "expected text \"Tekan!\", found \"Tekan\""},
      {"expect text Sun \"x\"\n", 1, "no Text or WorldText"},
      {"expect text \"Jawi Word\" \"تامن\"\nexpect log \"hello\"\n", 2, "no log line"},
      {"tap Badge\n", 1, "it is inactive"},
      {"drag Sun Nowhere\n", 1, "no object of that name"},
      {"expect pref Stars 3\n", 1, "no value under Stars"},
  };
  for (const Case& c : cases) {
    Headless h;
    ASSERT_EQ(h.Run(c.script), R::Failed) << c.script;
    EXPECT_EQ(h.runner->failureLine(), c.line) << c.script;
    EXPECT_NE(h.runner->failure().find(c.says), std::string::npos)
        << c.script << " -> " << h.runner->failure();
  }
}

TEST(ScriptRunner, ExpectLogConsumesLinesInOrder) {
  Headless h;
  // Lines written before the script starts still count. Each match moves the search past the
  // matched line, so the second "one" is met by the third line and not by the first again.
  h.world.log().Write("one");
  h.world.log().Write("two");
  h.world.log().Write("one");
  EXPECT_EQ(h.Run("expect log \"one\"\nexpect log \"two\"\nexpect log \"one\"\n"), R::Finished)
      << h.runner->failure();
  Headless h2;
  h2.world.log().Write("one");
  h2.world.log().Write("two");
  // "one" came before the line already matched, so it no longer counts.
  ASSERT_EQ(h2.Run("expect log \"two\"\nexpect log \"one\"\n"), R::Failed);
  EXPECT_EQ(h2.runner->failureLine(), 2);
}

TEST(ScriptRunner, ExpectPrefComparesByTheStoredType) {
  Headless h;
  PreferenceStore& p = h.world.prefs();
  p.SetInt("Stars", 12);
  p.SetFloat("Volume", 0.75f);
  p.SetString("Name", "Siti Aminah");
  p.SetInt("Zero", 0);
  struct Case {
    const char* line;
    bool passes;
  };
  // Numbers compare by value, so 12.0 equals the stored int 12, while text has to match whole.
  // Missing fails against 0 and Zero passes, which keeps an absent key apart from a stored 0.
  const Case cases[] = {
      {"expect pref Stars 12", true},    {"expect pref Stars 12.0", true},
      {"expect pref Stars 13", false},   {"expect pref Volume 0.75", true},
      {"expect pref Volume 0.7", false}, {"expect pref Name \"Siti Aminah\"", true},
      {"expect pref Name Siti", false},  {"expect pref Zero 0", true},
      {"expect pref Zero 1", false},     {"expect pref Missing 0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(h.Run(c.line) == R::Finished, c.passes) << c.line;
}

TEST(ScriptRunner, QuitStopsTheScriptAndAnUnexpectedAppQuitFails) {
  Headless h;
  // The second line would fail if it were reached, so the result also shows that quit ends the run
  // there.
  EXPECT_EQ(h.Run("quit\nexpect scene nowhere\n"), R::Quit);
  Headless h2;
  h2.world.Quit();
  EXPECT_EQ(h2.Run("wait 1\nexpect scene nowhere\n"), R::Failed);
  EXPECT_EQ(h2.runner->failure(), "the app quit");
  EXPECT_EQ(h2.runner->failureLine(), 1);
  // A script that simply ends, with the app still running, passes as before.
  Headless h3;
  EXPECT_EQ(h3.Run("wait 1\n"), R::Finished);
}

TEST(ScriptRunner, BackKeyReachesTheInput) {
  Headless h;
  ASSERT_EQ(h.Run("key back\n"), R::Finished);
  // The key went down in the frame the command ran.
  EXPECT_TRUE(h.world.input().state().backKeyDown);
}

TEST(ScriptRunner, ScreenshotWritesTheFrame) {
  Headless h(7, 640, 360);
  const auto file = testing::OutputDir() / "small.png";
  // A picture left by an earlier run would let the test pass without a new one.
  std::filesystem::remove(file);
  ASSERT_EQ(h.Run("screenshot " + file.string() + "\n"), R::Finished) << h.runner->failure();
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 360);
  SDL_FreeSurface(s);
  EXPECT_EQ(h.Run("screenshot /nonexistent/dir/x.png\n"), R::Failed);
  EXPECT_NE(h.runner->failure().find("screenshot failed"), std::string::npos);
}

}  // namespace
}  // namespace taman
