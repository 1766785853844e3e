// Press feedback: a button grows while pressed and shrinks back on release, relative to its scale
// at that moment, with nothing remembered between presses.
#include <gtest/gtest.h>

#include "PresentationTestSupport.hpp"
#include "presentation/ButtonScaling.hpp"

namespace taman::presentationtest {
namespace {

void ExpectScale(const SceneObject& o, float xy, float z, const char* when) {
  const Vector3 s = o.localScale();
  EXPECT_NEAR(s.x, xy, 1e-6f) << when;
  EXPECT_NEAR(s.y, xy, 1e-6f) << when;
  EXPECT_EQ(s.z, z) << when;
}

TEST(ButtonScaling, GrowsWhilePressedAndShrinksOnRelease) {
  struct Case {
    const char* button;
    Vector2 at;  // its centre on the 1280 x 720 screen
    float offset;
  };
  for (const Case& c :
       {Case{"Canvas/Play", {440, 360}, 0.1f}, Case{"Canvas/Big", {840, 360}, 0.25f}}) {
    SCOPED_TRACE(c.button);
    auto w = MakeWorld();
    ASSERT_TRUE(LoadFixture(*w, "button_scaling"));
    Steps(*w, 1);
    SceneObject& button = *w->Find(c.button);
    ExpectScale(button, 1, 1, "before");

    Press(*w, c.at);
    ExpectScale(button, 1 + c.offset, 0, "pressed");
    Steps(*w, 3);
    ExpectScale(button, 1 + c.offset, 0, "held");
    Release(*w);
    ExpectScale(button, 1, 0, "released");

    // A tap (press and release in one frame) ends where it began.
    w->input().QueuePointerDown(c.at);
    w->input().QueuePointerUp();
    Steps(*w, 1);
    ExpectScale(button, 1, 0, "tapped");

    // A press elsewhere leaves it alone.
    Press(*w, {40, 40});
    Release(*w);
    ExpectScale(button, 1, 0, "press elsewhere");
  }
}

TEST(ButtonScaling, TwoPressesWithoutAReleaseLeaveItLarger) {
  auto w = MakeWorld();
  ASSERT_TRUE(LoadFixture(*w, "button_scaling"));
  Steps(*w, 1);
  SceneObject& button = *w->Find("Canvas/Play");

  // The release is lost: the button is hidden while the finger comes up, so it never hears it.
  Press(*w, {440, 360});
  button.SetActive(false);
  Release(*w);
  button.SetActive(true);
  Steps(*w, 1);
  ExpectScale(button, 1.1f, 0, "after the lost release");

  Press(*w, {440, 360});
  ExpectScale(button, 1.2f, 0, "second press");
  Release(*w);
  ExpectScale(button, 1.1f, 0, "nothing resets it");
}

}  // namespace
}  // namespace taman::presentationtest
