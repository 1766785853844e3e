// LoadScene's operations, called from code and bound from scene data.
#include <gtest/gtest.h>

#include <functional>

#include "ShellTestSupport.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "shell/AnimationActions.hpp"
#include "shell/LoadScene.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::testing {
namespace {

// Drives LoadScene inside a fixture world and checks when a scene change takes effect and which
// scene it leads to. Each LoadSceneOps test starts in "navigation" and calls an operation,
// directly or through a named action on the "Buttons" object. It then steps frames and reads the
// active scene's name. Plain loads land at the end of the frame, delayed ones after delayTime. The
// component lives in the loaded scene, so code that runs after a scene change must look it up
// again.
class LoadSceneOps : public FixtureWorld {
 protected:
  void SetUp() override {
    Load("navigation");
    nav = LoadScene::Instance().get();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(&nav->object(), w.Find("Nav"));
  }
  LoadScene* nav = nullptr;
};

TEST_F(LoadSceneOps, ImmediateOperationsLoadAtTheEndOfTheFrame) {
  const struct {
    const char* label;
    std::function<void(LoadScene&)> call;
    // The active scene one frame after the call; it stays "navigation" in the row that only sets
    // the name.
    const char* expectScene;
    const char* expectSceneName;  // sceneName right after the call
  } cases[] = {
      {"GoToScene keeps sceneName", [](LoadScene& s) { s.GoToScene("menu"); }, "menu", "target"},
      {"SetSceneName loads nothing", [](LoadScene& s) { s.SetSceneName("menu"); }, "navigation",
       "menu"},
      {"LoadLevel() uses sceneName", [](LoadScene& s) { s.LoadLevel(); }, "target", "target"},
      {"LoadLevel(int) by build index", [](LoadScene& s) { s.LoadLevel(1); }, "menu", "target"},
      {"LoadLevel(string) remembers the name",
       [](LoadScene& s) { s.LoadLevel(std::string("menu")); }, "menu", "menu"},
      {"LoadPreviousColoringMenu", [](LoadScene& s) { s.LoadPreviousColoringMenu(); }, "start",
       "target"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The row before may have left another scene active, so each row starts from a fresh
    // "navigation" with a new LoadScene.
    Load("navigation");
    Set(w.prefs(), kCurrentColoringMenu, "start");
    LoadScene& s = *LoadScene::Instance();
    // "target" differs from the names the rows pass in, so sceneName shows afterwards whether the
    // call kept it or replaced it.
    s.SetSceneName("target");
    c.call(s);
    EXPECT_EQ(s.sceneName(), c.expectSceneName);
    EXPECT_EQ(w.scenes().activeSceneName(), "navigation") << "nothing loads before frame end";
    Steps(1);
    EXPECT_EQ(w.scenes().activeSceneName(), c.expectScene);
  }
}

TEST_F(LoadSceneOps, RestartLevelLoadsTheActiveSceneAfresh) {
  // The scene's name is the same before and after a restart, so only the emptied Ref proves that
  // the old objects went.
  Ref<SceneObject> before = w.Find("Nav");
  nav->RestartLevel();
  Steps(1);
  EXPECT_EQ(w.scenes().activeSceneName(), "navigation");
  EXPECT_FALSE(before);
  EXPECT_NE(w.Find("Nav"), nullptr);
}

TEST_F(LoadSceneOps, LoadLevelWithDelayLoadsTheNameHeldWhenItWasCalled) {
  nav->SetSceneName("menu");
  nav->LoadLevelWithDelay();
  nav->SetSceneName("target");
  Steps(29);  // delayTime 0.5 s is met by frame 30
  EXPECT_EQ(w.scenes().activeSceneName(), "navigation");
  Steps(1);
  EXPECT_EQ(w.scenes().activeSceneName(), "menu");
}

TEST_F(LoadSceneOps, ASceneChangeDuringTheWaitCancelsTheDelayedLoad) {
  nav->LoadLevelWithDelay(std::string("target"));
  nav->QuitApplicationWithDelay();
  nav->GoToScene("menu");
  // Sixty frames run well past the 30 that the waits need, so a wait that outlived its scene would
  // show up as "target" or as a quit.
  Steps(60);
  EXPECT_EQ(w.scenes().activeSceneName(), "menu");
  EXPECT_FALSE(w.quitRequested());
}

TEST_F(LoadSceneOps, QuitApplicationWithDelayQuitsAfterDelayTime) {
  nav->QuitApplicationWithDelay();
  Steps(29);
  EXPECT_FALSE(w.quitRequested());
  Steps(1);
  EXPECT_EQ(quitCalls, 1);
}

TEST_F(LoadSceneOps, QuitApplicationQuitsAtOnce) {
  nav->QuitApplication();
  EXPECT_EQ(quitCalls, 1);
}

TEST_F(LoadSceneOps, SceneBindingsReachTheRightOverload) {
  auto* buttons = w.Find("Buttons")->GetComponent<AnimationActions>();
  ASSERT_NE(buttons, nullptr);
  buttons->InvokeAnimationAction("by index");  // LoadLevel(2)
  Steps(1);
  EXPECT_EQ(w.scenes().activeSceneName(), "target");

  // The first action's load took the old "Buttons" object with it, so the pointer above can't be
  // used again.
  Load("navigation");
  w.Find("Buttons")->GetComponent<AnimationActions>()->InvokeAnimationAction("by name");
  // Only the overload that takes a string changes sceneName, and it does so before the frame ends.
  EXPECT_EQ(LoadScene::Instance()->sceneName(), "menu");
  Steps(1);
  EXPECT_EQ(w.scenes().activeSceneName(), "menu");

  Load("navigation");
  w.Find("Buttons")->GetComponent<AnimationActions>()->InvokeAnimationAction("later");
  Steps(29);
  EXPECT_EQ(w.scenes().activeSceneName(), "navigation");
  Steps(1);
  EXPECT_EQ(w.scenes().activeSceneName(), "target");
}

TEST_F(LoadSceneOps, LoadLevelWithTransitionShowsTheObjectAndPlaysTransitionIn) {
  SceneObject* curtain = FindAny(w, "Curtain");
  ASSERT_NE(curtain, nullptr);
  ASSERT_FALSE(curtain->activeSelf());
  w.Find("Buttons")->GetComponent<AnimationActions>()->InvokeAnimationAction("curtain");
  EXPECT_TRUE(curtain->activeSelf());
  Steps(1);
  EXPECT_TRUE(w.tweens().IsPlaying(*curtain, "transition in"));
  EXPECT_EQ(w.scenes().activeSceneName(), "navigation") << "the transition loads nothing itself";
}

TEST_F(FixtureWorld, InstanceIsTheLastLoadSceneCreated) {
  auto& first = w.CreateObject("First").AddComponent<LoadScene>();
  EXPECT_EQ(LoadScene::Instance().get(), &first);
  auto& second = w.CreateObject("Second").AddComponent<LoadScene>();
  // The first component still exists here, so creating another is enough to move Instance() on.
  EXPECT_EQ(LoadScene::Instance().get(), &second);
}

}  // namespace
}  // namespace taman::testing
