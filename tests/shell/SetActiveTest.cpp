// SetActive: showing and hiding at once, after its delay, and with entrance and exit tweens.
#include <gtest/gtest.h>

#include <functional>

#include "ShellTestSupport.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "shell/AnimationActions.hpp"
#include "shell/SetActive.hpp"

namespace taman::testing {
namespace {

// Drives the SetActive component of the "helpers" scene and looks at what its operations do to
// other objects. Immediate calls are checked at once, delayed ones by counting frames of 1/60 s on
// either side of the moment they fall due, and transitions by the object's x position and whether
// the named tween is playing. The fixture's helpers pointer belongs to the loaded scene, so it
// must be fetched again after another Load.
class SetActiveScene : public FixtureWorld {
 public:  // the case table's lambdas reach in
  void SetUp() override {
    Load("helpers");
    helpers = w.Find("Helpers")->GetComponent<SetActive>();
    ASSERT_NE(helpers, nullptr);
  }
  // Hides the base fixture's Obj, which is protected and throws; this one is public for the
  // lambdas and reports a missing path as a test failure. Inactive objects are found too, which
  // the checks on hidden ones need.
  SceneObject& Obj(std::string_view path) {
    SceneObject* o = FindAny(w, path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  SetActive* helpers = nullptr;
};

TEST_F(SetActiveScene, ImmediateOperationsActOnTheObjectItsParentOrThisObject) {
  const struct {
    const char* label;
    std::function<void(SetActiveScene&)> call;
    const char* affected;
    bool expectActive;
  } cases[] = {
      {"SetActiveFalse", [](SetActiveScene& t) { t.helpers->SetActiveFalse(&t.Obj("Panel")); },
       "Panel", false},
      {"SetActiveTrue", [](SetActiveScene& t) { t.helpers->SetActiveTrue(&t.Obj("Hidden")); },
       "Hidden", true},
      {"SetParentActiveFalse",
       [](SetActiveScene& t) { t.helpers->SetParentActiveFalse(&t.Obj("Panel/Inner")); }, "Panel",
       false},
      {"SetThisActiveFalse", [](SetActiveScene& t) { t.helpers->SetThisActiveFalse(); }, "Helpers",
       false},
      {"SetThisParentActiveFalse",
       [](SetActiveScene& t) {
         // This component sits on "Box/Switch", so the parent it hides is "Box", not the object
         // that holds helpers.
         t.Obj("Box/Switch").GetComponent<SetActive>()->SetThisParentActiveFalse();
       },
       "Box", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Load("helpers");
    // The reload undoes what the previous case hid or showed, and replaces the component that the
    // old pointer referred to.
    helpers = w.Find("Helpers")->GetComponent<SetActive>();
    c.call(*this);
    EXPECT_EQ(Obj(c.affected).activeSelf(), c.expectActive);
  }
  // And back on.
  Obj("Panel").SetActive(false);
  helpers->SetParentActiveTrue(&Obj("Panel/Inner"));
  EXPECT_TRUE(Obj("Panel").activeSelf());
  Obj("Box").SetActive(false);
  Obj("Box/Switch").GetComponent<SetActive>()->SetThisParentActiveTrue();
  EXPECT_TRUE(Obj("Box").activeSelf());
}

TEST_F(SetActiveScene, DelayedChangesEachWaitTheDelayReadWhenCalled) {
  EXPECT_FLOAT_EQ(helpers->delay, 1.0f) << "the default when the scene sets none";
  helpers->SetActiveFalseWithDelay(&Obj("Panel"));
  // Shortening the delay now must not touch the call already made: "Panel" keeps its 1.0 s (60
  // frames), while "Hidden", called next, gets 0.5 s (30 frames).
  helpers->delay = 0.5f;
  helpers->SetActiveTrueWithDelay(&Obj("Hidden"));
  Steps(29);
  EXPECT_FALSE(Obj("Hidden").activeSelf());
  Steps(1);
  EXPECT_TRUE(Obj("Hidden").activeSelf()) << "0.5 s after its call";
  EXPECT_TRUE(Obj("Panel").activeSelf());
  // 30 frames have run, so this makes 59, one short of the 60 that "Panel" waits for.
  Steps(29);
  EXPECT_TRUE(Obj("Panel").activeSelf());
  Steps(1);
  EXPECT_FALSE(Obj("Panel").activeSelf()) << "1.0 s after its call";
}

TEST_F(SetActiveScene, DestroyingTheComponentCancelsItsPendingChanges) {
  helpers->SetActiveFalseWithDelay(&Obj("Panel"));
  Steps(10);
  w.Destroy(helpers->object());
  // With the 10 frames before, 90 have passed, or 1.5 s: well beyond the 1 s delay, so a change
  // still pending would have shown.
  Steps(80);
  EXPECT_TRUE(Obj("Panel").activeSelf());
}

TEST_F(SetActiveScene, SceneEventsPassTheObjectToOperate) {
  w.Find("Actions")->GetComponent<AnimationActions>()->InvokeAnimationAction("hide panel");
  EXPECT_FALSE(Obj("Panel").activeSelf());
}

TEST_F(SetActiveScene, TransitionInShowsAndReplaysMoveInFromItsStart) {
  SceneObject& drawer = Obj("Drawer");
  helpers->SetActiveTrueWithTransition(&drawer);
  Steps(70);  // "move in" (1 s) has played to its end
  EXPECT_FALSE(w.tweens().IsPlaying(drawer, "move in"));
  EXPECT_NEAR(drawer.localPosition().x, 0, 1e-4);

  drawer.SetActive(false);
  // The tween has already finished at x = 0. Had it not been rewound, the drawer would stay there
  // instead of being left of -9 one frame later.
  helpers->SetActiveTrueWithTransition(&drawer);
  EXPECT_TRUE(drawer.activeSelf());
  Steps(1);
  EXPECT_TRUE(w.tweens().IsPlaying(drawer, "move in"));
  EXPECT_LT(drawer.localPosition().x, -9) << "started again from the beginning";
}

TEST_F(SetActiveScene, TransitionOutReplaysMoveOutAndLeavesTheObjectActive) {
  SceneObject& drawer = Obj("Drawer");
  helpers->SetActiveFalseWithTransition(&drawer);
  Steps(30);
  // Half a second in, the drawer is near x = 5, so the value below 1 after the second call can
  // only come from a rewind.
  EXPECT_NEAR(drawer.localPosition().x, 5, 0.2);
  helpers->SetActiveFalseWithTransition(&drawer);
  Steps(1);
  // The operation plays the tween but does not switch the object off.
  EXPECT_TRUE(drawer.activeSelf());
  EXPECT_TRUE(w.tweens().IsPlaying(drawer, "move out"));
  EXPECT_LT(drawer.localPosition().x, 1) << "rewound to its start";
}

TEST_F(SetActiveScene, ATransitionWithoutItsTweenStillShowsAndSaysWhatIsMissing) {
  SceneObject& plain = w.CreateObject("Plain");
  plain.SetActive(false);
  helpers->SetActiveTrueWithTransition(&plain);
  EXPECT_TRUE(plain.activeSelf());
  EXPECT_EQ(w.log().lines().back(), "SetActive: 'Plain' has no tween \"move in\"");
  helpers->SetActiveFalseWithTransition(&plain);
  EXPECT_EQ(w.log().lines().back(), "SetActive: 'Plain' has no tween \"move out\"");
  // The count is taken after both messages, so the comparison below concerns the drawer's call
  // alone.
  const auto lines = w.log().lines().size();
  helpers->SetActiveTrueWithTransition(&Obj("Drawer"));
  EXPECT_EQ(w.log().lines().size(), lines) << "a drawer with its tweens says nothing";
}

}  // namespace
}  // namespace taman::testing
