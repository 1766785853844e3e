// SetActiveOnClickController: a tap on its collider, delivered through the input layer, shows the
// configured object for activeTrue and hides it for every other value.
#include <gtest/gtest.h>

#include "ShellTestSupport.hpp"
#include "shell/SetActiveOnClickController.hpp"

namespace taman::testing {
namespace {

class ClickScene : public FixtureWorld {
 protected:
  void SetUp() override {
    Load("click");
    controller = w.Find("Button")->GetComponent<SetActiveOnClickController>();
    panel = FindAny(w, "Panel");
    ASSERT_TRUE(controller && panel);
    Steps(1);
  }
  void TapAt(Vector2 screen) {
    w.input().QueuePointerDown(screen);
    Steps(1);
    w.input().QueuePointerUp();
    Steps(1);
  }
  static constexpr Vector2 kOnButton{640, 360};  // the screen's centre is the world's origin
  SetActiveOnClickController* controller = nullptr;
  SceneObject* panel = nullptr;
};

TEST_F(ClickScene, TheSceneValueTwoHidesOnATap) {
  EXPECT_EQ(controller->flag, static_cast<FlagSetActive>(2));
  ASSERT_TRUE(panel->activeSelf());
  TapAt({50, 50});
  EXPECT_TRUE(panel->activeSelf()) << "a tap elsewhere does nothing";
  TapAt(kOnButton);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ClickScene, EachFlagOnATap) {
  const struct {
    FlagSetActive flag;
    bool startsActive;
    bool expectActive;
  } cases[] = {
      {FlagSetActive::activeTrue, false, true},
      {FlagSetActive::activeTrue, true, true},
      {FlagSetActive::activeFalse, true, false},
      {static_cast<FlagSetActive>(-1), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    controller->flag = c.flag;
    panel->SetActive(c.startsActive);
    TapAt(kOnButton);
    EXPECT_EQ(panel->activeSelf(), c.expectActive);
  }
}

}  // namespace
}  // namespace taman::testing
