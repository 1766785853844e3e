/*
 * Checks who hears a press, a release and a click when UI graphics and colliders lie under the
 * same pointer. A test builds a small scene, sends pointer input that takes effect as frames run,
 * and compares the shared log, where loggers write "name.event" entries in the order they hear
 * them. The order of entries is therefore part of what is checked, and tests with several taps
 * clear the log in between.
 */
#include <gtest/gtest.h>

#include "UiTestKit.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerRouter.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace uitest;

class PointerRouting : public ::testing::Test {
 protected:
  World w;
  // Must stay below `w`: members are set up in the order they are declared, and this one is built
  // inside the world.
  Canvas& canvas = AddCanvas(w);
  Log log;

  // A button with a background image and a label child that covers it, as scenes build them.
  Button& AddButton(const std::string& name, Place place, SceneObject* parent = nullptr) {
    RectTransform& rt = AddRect(w, name, parent ? parent : &canvas.object(), place);
    rt.object().AddComponent<Image>();
    Button& b = rt.object().AddComponent<Button>();
    // A logger made with false is no pointer handler in its own right, as the Card test shows; on
    // this object the events arrive because of the Button.
    rt.object().AddComponent<PointerLog>(log, false);
    // Anchors from corner to corner with no extra size make the label exactly as large as the
    // button, so a tap on the button always meets the text first.
    RectTransform& label =
        AddRect(w, name + "Label", &rt.object(), {{0, 0}, {1, 1}, {.5f, .5f}, {}, {}});
    label.object().AddComponent<Text>().text = name;
    return b;
  }
  Image& AddImage(const std::string& name, Place place, SceneObject* parent = nullptr) {
    RectTransform& rt = AddRect(w, name, parent ? parent : &canvas.object(), place);
    rt.object().AddComponent<PointerLog>(log);
    return rt.object().AddComponent<Image>();
  }
};

// The text is the graphic on top but handles nothing itself, so the press has to climb to the
// parent that does. All entries carry the button's name, not the label's.
TEST_F(PointerRouting, TapOnALabelReachesItsButton) {
  Button& b = AddButton("Play", Centred({200, 80}));
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  Press(w, {640, 360});
  EXPECT_TRUE(w.input().state().pointerOverUI);
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(clicks, 0) << "a click needs the release";
  Release(w);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (Log{"Play.down", "Play.up", "Play.click"}));
  EXPECT_FALSE(b.pressed());
  MoveTo(w, {10, 10});
  EXPECT_FALSE(w.input().state().pointerOverUI);
}

// Both events wait in the queue for a single frame. They must be worked through in order: looking
// only at the state at the frame's end would show no press at all.
TEST_F(PointerRouting, PressAndReleaseInOneFrameIsATap) {
  Button& b = AddButton("Play", Centred({200, 80}));
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  w.input().QueuePointerDown({640, 360});
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_EQ(log, (Log{"Play.down", "Play.up", "Play.click"}));
  EXPECT_EQ(clicks, 1);
}

// Being interactable decides whether onClick runs and pressed() turns true, not who is hit. The
// button stays the target and its logger hears all three events, so the tap does not fall through
// to the panel, which would log it.
TEST_F(PointerRouting, ANonInteractableButtonSwallowsTheTap) {
  RectTransform& panel = AddRect(w, "Panel", &canvas.object(), Centred({600, 400}));
  panel.object().AddComponent<PointerLog>(log);
  Button& b = AddButton("Undo", Centred({200, 80}), &panel.object());
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  b.SetInteractable(false);
  Tap(w, {640, 360});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(log, (Log{"Undo.down", "Undo.up", "Undo.click"})) << "the panel behind gets nothing";
  b.SetInteractable(true);
  Tap(w, {640, 360});
  EXPECT_EQ(clicks, 1);
}

// A covers x 390 to 490 and B 790 to 890. The release goes to the pressed object even with the
// pointer over B, while a click also needs the pointer back over A; B hears nothing in either
// case.
TEST_F(PointerRouting, PressOnOneReleaseOnAnotherIsNoClick) {
  AddImage("A", Centred({100, 100}, {-200, 0}));
  AddImage("B", Centred({100, 100}, {200, 0}));
  Press(w, {440, 360});
  MoveTo(w, {840, 360});
  Release(w);
  EXPECT_EQ(log, (Log{"A.down", "A.up"}));
  // Leaving and coming back before the release is still a tap.
  log.clear();
  Press(w, {440, 360});
  MoveTo(w, {840, 360});
  MoveTo(w, {445, 365});
  Release(w);
  EXPECT_EQ(log, (Log{"A.down", "A.up", "A.click"}));
}

TEST_F(PointerRouting, TopMostGraphicTakesThePress) {
  AddImage("Back", Centred({300, 300}));
  Image& front = AddImage("Front", Centred({100, 100}));
  Tap(w, {640, 360});
  EXPECT_EQ(log.front(), "Front.down") << "the later sibling is drawn on top";
  log.clear();
  front.object().SetSiblingIndex(0);
  Tap(w, {640, 360});
  EXPECT_EQ(log.front(), "Back.down");
  log.clear();
  // Front goes back on top in the next line, so only the flag can explain why Back gets the tap.
  front.raycastTarget = false;
  front.object().SetSiblingIndex(1);
  Tap(w, {640, 360});
  EXPECT_EQ(log.front(), "Back.down") << "a graphic that is no raycast target lets taps through";
}

TEST_F(PointerRouting, HigherSortingOrderCanvasIsOnTop) {
  Canvas& popup = AddCanvas(w, "Popup", 5);
  Canvas& hud = AddCanvas(w, "Hud", 1);  // made later, but sorted below the popup
  // The three images all lie under (640, 360), so the canvas order alone decides. Popup wins with
  // 5 although Hud is newer, and once it is hidden Hud's 1 still beats the base canvas.
  AddImage("InPopup", {}, &popup.object());
  AddImage("InHud", {}, &hud.object());
  AddImage("InBase", {});
  Tap(w, {640, 360});
  EXPECT_EQ(log.front(), "InPopup.down");
  log.clear();
  popup.object().SetActive(false);
  Tap(w, {640, 360});
  EXPECT_EQ(log.front(), "InHud.down");
}

TEST_F(PointerRouting, ColliderTapWhenNoUiIsInTheWay) {
  SceneObject& fish = w.CreateObject("Fish");
  fish.SetLocalPosition({2, 1, 0});
  fish.AddComponent<BoxCollider2D>().size = {1, 1};
  fish.AddComponent<PointerLog>(log);
  // The box spans x 1.5 to 2.5 and y 0.5 to 1.5, so the point is inside but off centre. With 5
  // units on 360 pixels a unit is 72 pixels, which puts the tap near (805.6, 446.4).
  const Vector3 at = Camera::Main(w).WorldToScreenPoint({2.3f, 1.2f, 0});
  Tap(w, at.xy());
  EXPECT_FALSE(w.input().state().pointerOverUI);
  EXPECT_EQ(log, (Log{"Fish.down", "Fish.mouseDown", "Fish.up", "Fish.mouseUp", "Fish.click"}));
  // A UI graphic over the collider takes the tap instead.
  log.clear();
  RectTransform& cover =
      AddRect(w, "Cover", &canvas.object(), {{0, 0}, {1, 1}, {.5f, .5f}, {}, {}});
  // The cover has no logger and no handler, yet it keeps the tap from the collider: being hit is
  // enough.
  cover.object().AddComponent<Image>();
  Tap(w, at.xy());
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(w.input().state().pointerOverUI);
}

TEST_F(PointerRouting, MouseUpGoesToThePressedColliderWhereverTheRelease) {
  SceneObject& card = w.CreateObject("Card");
  card.AddComponent<BoxCollider2D>().size = {1, 1};
  card.AddComponent<PointerLog>(log, false);  // a collider without pointer handlers
  // The card's centre is the world's origin, pixel (640, 360), and it reaches 36 pixels to each
  // side. The release at (100, 100) is far outside, so mouseUp must come from remembering the
  // pressed collider, not from a new hit test.
  Press(w, {640, 360});
  MoveTo(w, {100, 100});
  Release(w);
  EXPECT_EQ(log, (Log{"Card.mouseDown", "Card.mouseUp"}));
}

TEST_F(PointerRouting, OnlyLiveActiveEnabledComponentsHearEvents) {
  Image& a = AddImage("A", {});
  auto& quiet = a.object().AddComponent<PointerLog>(log, false);
  quiet.SetEnabled(false);
  Tap(w, {640, 360});
  EXPECT_EQ(log, (Log{"A.down", "A.up", "A.click"})) << "the disabled logger wrote nothing";
  // Destroyed between press and release: the release finds nothing to tell.
  log.clear();
  Press(w, {640, 360});
  // The frame after Destroy takes the object away while the pointer is still down. The router must
  // then give null as its pressed target, and the release adds no "A.up".
  w.Destroy(a.object());
  w.Step(kDt);
  Release(w);
  EXPECT_EQ(log, (Log{"A.down"}));
  EXPECT_EQ(w.pointer().pressedTarget(), nullptr);
}

// Being over the UI and having a target are separate facts: a plain picture sets the first and
// leaves the second null.
TEST_F(PointerRouting, PressWithNoReceiverStillCountsAsOverUi) {
  RectTransform& rt = AddRect(w, "Picture", &canvas.object(), {});
  rt.object().AddComponent<Image>();
  Press(w, {640, 360});
  EXPECT_TRUE(w.input().state().pointerOverUI);
  EXPECT_EQ(w.pointer().pressedTarget(), nullptr);
  Release(w);
}

}  // namespace
}  // namespace taman
