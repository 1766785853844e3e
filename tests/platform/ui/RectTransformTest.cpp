/*
 * Checks where UI rectangles end up on the screen, from anchors, pivot, position and size through
 * the canvas's scale factor to corners in pixels. The expected values are worked out by hand for a
 * reference size of 1280 x 720. World space of the UI is screen pixels with y upwards, so corners
 * can be compared with screen points directly; they come as bottom-left, top-left, top-right,
 * bottom-right. Some tests run a frame first, others ask at once, because the answers must be
 * current without one.
 */
#include <gtest/gtest.h>

#include <array>

#include "UiTestKit.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {
namespace {

using namespace uitest;

// Compares x and y only; the corner's z is left unchecked.
void ExpectNear(Vector3 got, Vector2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// A Place lists lower anchor, upper anchor, pivot, position and size, in canvas units. Top-right
// at 4:3: the canvas is 1280 x 960, so the pivot sits at (1270, 950) and the opposite corner at
// (1170, 900); times 0.8 that gives (1016, 760) and (936, 720). Between spread anchors the size is
// added to their distance: 1280 - 20 = 1260 wide.
struct LayoutCase {
  const char* name;
  int screenW, screenH;
  Place place;
  Vector2 bottomLeft, topRight;  // screen pixels
};

// Reference 1280 x 720 with Expand: 1920 x 1080 scales by 1.5; 1024 x 768 by 0.8 with the canvas
// growing to 1280 x 960, so top- and right-anchored rectangles follow the screen's edges.
// clang-format off
const LayoutCase kLayoutCases[] = {
    {"corner bottom-left 720p", 1280, 720,
     {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {110, 70}},
    {"corner bottom-left 1080p", 1920, 1080,
     {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {15, 30}, {165, 105}},
    {"corner bottom-left 4:3", 1024, 768,
     {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {8, 16}, {88, 56}},
    {"corner top-right 720p", 1280, 720,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1170, 660}, {1270, 710}},
    {"corner top-right 4:3", 1024, 768,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {936, 720}, {1016, 760}},
    {"centre 720p", 1280, 720,
     {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -50}, {200, 100}}, {640, 260}, {840, 360}},
    {"centre 4:3", 1024, 768,
     {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}, {432, 344}, {592, 424}},
    {"stretch with margins 720p", 1280, 720,
     {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}}, {10, 20}, {1270, 700}},
    {"stretch with margins 4:3", 1024, 768,
     {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}}, {8, 16}, {1016, 752}},
    {"top strip 1080p", 1920, 1080,
     {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}}, {0, 960}, {1920, 1080}},
};
// clang-format on

TEST(UiRectLayout, AnchoredRectanglesFollowTheScreen) {
  for (const LayoutCase& c : kLayoutCases) {
    World w;
    w.screen().SetSize(c.screenW, c.screenH);
    Canvas& canvas = AddCanvas(w);
    RectTransform& rt = AddRect(w, "R", &canvas.object(), c.place);
    w.Step(kDt);
    const std::array<Vector3, 4> k = rt.GetWorldCorners();
    SCOPED_TRACE(c.name);
    ExpectNear(k[0], c.bottomLeft, "bottom-left");
    ExpectNear(k[1], {c.bottomLeft.x, c.topRight.y}, "top-left");
    ExpectNear(k[2], c.topRight, "top-right");
    ExpectNear(k[3], {c.topRight.x, c.bottomLeft.y}, "bottom-right");
    // Dividing by the factor turns pixels back into canvas units: at 4:3 the bottom-left case
    // gives 8 / 0.8 = 10 and (88 - 8) / 0.8 = 100, the numbers of its Place.
    const float f = canvas.scaleFactor();
    const Rect cr = rt.CanvasRect();
    EXPECT_NEAR(cr.x, c.bottomLeft.x / f, 1e-3f);
    EXPECT_NEAR(cr.width, (c.topRight.x - c.bottomLeft.x) / f, 1e-3f);
  }
}

TEST(UiRectLayout, CanvasScaleFollowsItsMatchMode) {
  struct Case {
    ScreenMatchMode mode;
    float match;
    int w, h;
    float factor;
  } cases[] = {
      {ScreenMatchMode::Expand, 0.5f, 1280, 720, 1.0f},
      {ScreenMatchMode::Expand, 0.5f, 1024, 768, 0.8f},
      {ScreenMatchMode::Expand, 0.5f, 2560, 1080, 1.5f},
      {ScreenMatchMode::Shrink, 0.5f, 1024, 768, 1024.0f / 960},
      {ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1024, 768, 0.8f},
      {ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1024, 768, 1024.0f / 960},
      // The geometric mean of the two axes' factors.
      {ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1024, 768, 0.92376f},
  };
  for (const Case& c : cases) {
    World w;
    w.screen().SetSize(c.w, c.h);
    Canvas& canvas = AddCanvas(w);
    canvas.screenMatchMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h;
    // Holds in each mode: the canvas is resized so that, once scaled, it spans the screen's width
    // exactly.
    EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), static_cast<float>(c.w), 1e-2f);
  }
}

TEST(UiRectLayout, NestedRectanglesAreLaidOutInTheirParent) {
  for (auto [w0, h0, f] : {std::tuple{1280, 720, 1.0f}, std::tuple{1920, 1080, 1.5f}}) {
    World w;
    w.screen().SetSize(w0, h0);
    Canvas& canvas = AddCanvas(w);
    RectTransform& panel = AddRect(w, "Panel", &canvas.object(), Centred({400, 300}, {100, 0}));
    // Its pivot is its own top-left corner, 10 right of and 10 below the panel's at (540, 510), so
    // at (550, 500). Being 50 high, it has its bottom at 450, which is the y of the rectangle.
    RectTransform& icon =
        AddRect(w, "Icon", &panel.object(), {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
    // Panel spans canvas (540, 210)-(940, 510); the icon hangs from its top-left corner.
    const Rect r = icon.ScreenRect();
    EXPECT_NEAR(r.x, 550 * f, 1e-3f);
    EXPECT_NEAR(r.y, 450 * f, 1e-3f);
    EXPECT_NEAR(r.width, 50 * f, 1e-3f);
    EXPECT_NEAR(icon.object().position().y, 500 * f, 1e-3f) << "world space is screen pixels";
  }
}

TEST(UiRectLayout, CornersAreCurrentRightAfterTheScreenChanges) {
  World w;
  Canvas& canvas = AddCanvas(w);
  RectTransform& rt =
      AddRect(w, "R", &canvas.object(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}});
  w.Step(kDt);
  EXPECT_NEAR(rt.GetWorldCorners()[3].x, 1280, 1e-3f);
  w.screen().SetSize(1920, 1080);  // no frame in between
  // Corner 3, bottom-right, sits on the anchor and follows the screen's edge from 1280 to 1920.
  // Corner 1 shows the new scale: 100 units high times 1.5 is 150.
  EXPECT_NEAR(rt.GetWorldCorners()[3].x, 1920, 1e-3f);
  EXPECT_NEAR(rt.GetWorldCorners()[1].y, 150, 1e-3f);
}

TEST(UiRectLayout, MovingTheObjectMovesTheAnchoredPosition) {
  World w;
  Canvas& canvas = AddCanvas(w);
  RectTransform& rt =
      AddRect(w, "R", &canvas.object(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
  // A tween or script moves the object itself.
  Vector3 p = rt.object().localPosition();
  rt.object().SetLocalPosition({p.x - 30, p.y, p.z});
  // The frame's layout must take the move over into the anchored position, -10 - 30 = -40, instead
  // of putting the object back where the anchors had it.
  w.Step(kDt);
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{-40, -10}));
  // The move stays relative to the anchors when the screen changes.
  w.screen().SetSize(1920, 1080);
  w.Step(kDt);
  EXPECT_NEAR(rt.GetWorldCorners()[2].x, 1920 - 40 * 1.5f, 1e-3f);
  EXPECT_NEAR(rt.GetWorldCorners()[2].y, 1080 - 10 * 1.5f, 1e-3f);
}

// SetParent keeps the place on screen by default and rewrites the anchored position to fit; with
// false it keeps the anchored position, and the place follows the new parent.
TEST(UiRectLayout, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
  World w;
  Canvas& canvas = AddCanvas(w);
  RectTransform& left = AddRect(w, "Left", &canvas.object(), Centred({400, 400}, {-300, 0}));
  RectTransform& right = AddRect(w, "Right", &canvas.object(), Centred({200, 200}, {300, 0}));
  RectTransform& card =
      AddRect(w, "Card", &left.object(), {{0, 0}, {0, 0}, {.5f, .5f}, {50, 50}, {40, 40}});
  // Left's bottom-left corner is at (140, 160), so the card's centre starts at (190, 210).
  // Measured from Right's corner, its anchored x becomes 190 - 840 = -650.
  const Vector2 before = CentreOf(card);
  card.object().SetParent(&right.object());  // keeps its place on screen
  w.Step(kDt);
  EXPECT_NEAR(CentreOf(card).x, before.x, 1e-3f);
  EXPECT_NEAR(CentreOf(card).y, before.y, 1e-3f);
  // Right's bottom-left corner is at canvas (840, 260).
  EXPECT_NEAR(card.anchoredPosition().x, before.x - 840, 1e-3f);
  card.object().SetParent(&left.object(), /*keepWorld=*/false);
  // Needed because the first move rewrote the anchored position. From (50, 50) the second move
  // must end at (840 + 50, 260 + 50) = (890, 310).
  card.SetAnchoredPosition({50, 50});
  card.object().SetParent(&right.object(), /*keepWorld=*/false);
  w.Step(kDt);
  EXPECT_EQ(CentreOf(card), (Vector2{890, 310})) << "same anchored position in the new parent";
}

TEST(UiRectLayout, ScaleAndRotationApplyAroundThePivot) {
  World w;
  Canvas& canvas = AddCanvas(w);
  RectTransform& rt =
      AddRect(w, "R", &canvas.object(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 50}});
  // The pivot is the bottom-left corner at (100, 100), so doubling grows the rectangle right and
  // up and leaves x at 100.
  rt.object().SetLocalScale({2, 2, 1});
  Rect r = rt.ScreenRect();
  EXPECT_NEAR(r.x, 100, 1e-3f);
  EXPECT_NEAR(r.width, 200, 1e-3f);
  EXPECT_NEAR(r.height, 100, 1e-3f);
  // Back to scale 1, so that the corners below show the rotation alone.
  rt.object().SetLocalScale({1, 1, 1});
  rt.object().SetLocalEulerAngles({0, 0, 90});
  const std::array<Vector3, 4> k = rt.GetWorldCorners();
  ExpectNear(k[0], {100, 100}, "pivot stays");
  ExpectNear(k[3], {100, 200}, "the x edge now points up");
  // Turned a quarter counter-clockwise, the 100 x 50 rectangle covers x 50 to 100 and y 100 to
  // 200. That takes in (80, 150), which the unrotated one, x 100 to 200, did not.
  EXPECT_TRUE(rt.ContainsScreenPoint({80, 150}));
  EXPECT_FALSE(rt.ContainsScreenPoint({150, 120})) << "inside the unrotated rectangle only";
}

}  // namespace
}  // namespace taman
