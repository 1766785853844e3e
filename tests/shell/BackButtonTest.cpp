// The back key outside "home": quit wins over the colouring menu, which wins over the configured
// scene; a name the build lacks (the empty one included) leaves everything as it was.
#include <gtest/gtest.h>

#include <cctype>

#include "ShellTestSupport.hpp"
#include "shell/BackButton.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::testing {
namespace {

// Presses the back key once in a world showing the "start" scene, with a BackButton set up by
// hand, then compares the quit request and the active scene with what the row expects. Each
// BackCase holds both the settings and the outcome. A separate test calls LoadScene directly to
// check what a refused load logs and leaves in place.
struct BackCase {
  const char* label;
  bool quitApplication;
  bool previousePage;
  const char* storedMenu;  // null: "Current Coloring Menu" never written
  const char* sceneNameToLoad;
  bool expectQuit;
  const char* expectScene;
};

// Has to stay in BackCase's namespace, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.label; }

// FixtureWorld is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BackButtonCases : public FixtureWorld, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButtonCases, BackKeyDoesWhatTheFlagsSay) {
  const BackCase& c = GetParam();
  Load("start");
  auto& back = w.CreateObject("Back").AddComponent<BackButton>();
  back.quitApplication = c.quitApplication;
  back.previousePage = c.previousePage;
  back.sceneNameToLoad = c.sceneNameToLoad;
  // Null skips the write altogether, which is not the same as storing an empty name.
  if (c.storedMenu) Set(w.prefs(), kCurrentColoringMenu, c.storedMenu);

  Steps(3);  // no key, nothing happens
  EXPECT_EQ(w.scenes().activeSceneName(), "start");

  w.input().QueueBackKey();
  Steps(1);
  EXPECT_EQ(w.quitRequested(), c.expectQuit);
  EXPECT_EQ(w.scenes().activeSceneName(), c.expectScene);
  if (std::string(c.expectScene) == "start") {
    EXPECT_NE(w.Find("Marker start"), nullptr) << "a refused or absent load keeps the scene";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BackButtonCases,
    ::testing::Values(BackCase{"both flags quit", true, true, "menu", "target", true, "start"},
                      BackCase{"quit alone", true, false, nullptr, "target", true, "start"},
                      BackCase{"previous page opens the stored menu", false, true, "menu", "target",
                               false, "menu"},
                      BackCase{"no flag opens the configured scene", false, false, "menu", "target",
                               false, "target"},
                      BackCase{"previous page with no stored menu", false, true, nullptr, "target",
                               false, "start"},
                      BackCase{"a scene the build lacks", false, false, nullptr, "nowhere", false,
                               "start"}),
    [](const ::testing::TestParamInfo<BackCase>& info) {
      std::string name = info.param.label;
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
      // "quit alone" becomes "quit_alone".
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(FixtureWorld, LoadingAnEmptyOrUnknownNameLogsAndChangesNothing) {
  Load("start");
  // Taken before the load, so a reloaded scene with a new marker of the same name would not pass.
  Ref<SceneObject> marker = w.Find("Marker start");
  for (const char* name : {"", "nowhere"}) {
    w.log().Clear();
    w.scenes().LoadScene(name);
    Steps(1);
    EXPECT_EQ(w.scenes().activeSceneName(), "start");
    EXPECT_TRUE(marker) << "the scene's objects are still there";
    ASSERT_EQ(w.log().lines().size(), 1u);
    // The quotes make the empty name checkable too: it looks for ''.
    EXPECT_NE(w.log().lines()[0].find("'" + std::string(name) + "'"), std::string::npos)
        << w.log().lines()[0];
  }
}

}  // namespace
}  // namespace taman::testing
