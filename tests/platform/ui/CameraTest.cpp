/*
 * Checks how an orthographic camera maps screen pixels to world points and back, and which camera
 * counts as the main one. The expected numbers follow from one relation: the centre of the
 * viewport maps to the camera's position, its top edge lies the half height above that, and its
 * right edge the half height times the aspect to the right. Each case makes its own World, so no
 * camera, tag or screen size carries over to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestKit.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {
namespace {

using namespace uitest;

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST(UiCamera, DefaultMainCameraSpansTenUnitsHigh) {
  World w;
  Camera& cam = Camera::Main(w);
  EXPECT_EQ(&cam, &Camera::Main(w)) << "one default camera per world";
  EXPECT_NEAR(cam.aspect(), 1280.0f / 720, 1e-6f);
  EXPECT_TRUE(w.FindObjectsOfType<Camera>().empty()) << "the default is not a scene object";
  // The z that comes back is the camera's z plus the depth given: a 2D point lands on the camera's
  // own plane at -10, while the depth of 10 two lines below reaches z = 0.
  ExpectNear(cam.ScreenToWorldPoint(Vector2{640, 360}), {0, 0, -10});
  ExpectNear(cam.ScreenToWorldPoint(Vector2{0, 0}), {-5 * 1280.0f / 720, -5, -10});
  ExpectNear(cam.ScreenToWorldPoint(Vector3{1280, 720, 10}), {5 * 1280.0f / 720, 5, 0});
  // World y 5 is the top edge, hence pixel 720; the third value is the distance from the camera, 0
  // - (-10) = 10.
  ExpectNear(cam.WorldToScreenPoint({0, 5, 0}), {640, 720, 10});
}

TEST(UiCamera, ConversionsRoundTripOnAnyScreen) {
  struct Case {
    int w, h;
    Vector3 camPos;
    float size;
    // The second and third points lie outside the view, so a conversion that clamped to the screen
    // would fail here. The third also lies on the camera's plane, z = -5, and must survive a depth
    // of 0.
    Vector3 point;
  } cases[] = {
      {1280, 720, {0, 0, -10}, 5, {1.5f, -2.25f, 0}},
      {1024, 768, {3, 2, -10}, 4, {-7, 9, 3}},
      {1920, 1080, {-1, 0.5f, -5}, 7.5f, {20, -3, -5}},
  };
  for (const Case& c : cases) {
    World w;
    w.screen().SetSize(c.w, c.h);
    SceneObject& o = w.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.SetLocalPosition(c.camPos);
    Camera& cam = o.AddComponent<Camera>();
    cam.orthographicSize = c.size;
    ASSERT_EQ(&Camera::Main(w), &cam);
    EXPECT_NEAR(cam.aspect(), static_cast<float>(c.w) / static_cast<float>(c.h), 1e-6f);
    ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(c.point)), c.point);
    // The top-right pixel is size up and size × aspect right of the camera.
    ExpectNear(cam.ScreenToWorldPoint(Vector2{static_cast<float>(c.w), static_cast<float>(c.h)}),
               {c.camPos.x + c.size * cam.aspect(), c.camPos.y + c.size, c.camPos.z});
  }
}

// A board laid out 17.6 units wide for 16:9 keeps its sides on a 4:3 screen: the view grows
// taller instead, and taps land where the board is drawn. Wider screens keep the configured size.
TEST(UiCamera, AMinimumWidthStaysInViewOnNarrowerScreens) {
  struct Case {
    int w, h;
    float halfHeight;
  } cases[] = {
      {1280, 720, 5},
      {800, 600, 17.6f / 2 / (800.0f / 600)},
      {720, 720, 8.8f},
      {2560, 720, 5},
  };
  // At 1280 x 720 the view is 5 × 16/9 = 8.89 units to each side, just over the 8.8 needed, so the
  // height stays 5. At 800 x 600 it would be only 6.67, so the half height grows to 8.8 / (4/3) =
  // 6.6.
  for (const Case& c : cases) {
    World w;
    w.screen().SetSize(c.w, c.h);
    SceneObject& o = w.CreateObject("Main Camera");
    o.SetLocalPosition({1, 0, -10});
    Camera& cam = o.AddComponent<Camera>();
    cam.minimumWidth = 17.6f;
    EXPECT_NEAR(cam.halfHeight(), c.halfHeight, 1e-4f) << c.w << " x " << c.h;
    const float halfWidth = std::max(8.8f, 5 * cam.aspect());
    ExpectNear(cam.ScreenToWorldPoint(Vector2{0, 0}), {1 - halfWidth, -c.halfHeight, -10});
    ExpectNear(cam.WorldToScreenPoint({1 + halfWidth, c.halfHeight, 0}),
               {static_cast<float>(c.w), static_cast<float>(c.h), 10});
  }
}

// Each decoy misses one condition: Side is enabled but has no tag, Off has the tag but is
// disabled. Both are made first, so creation order alone would pick the wrong one.
TEST(UiCamera, MainIsTheFirstEnabledTaggedCamera) {
  World w;
  SceneObject& untagged = w.CreateObject("Side");
  untagged.AddComponent<Camera>();
  SceneObject& off = w.CreateObject("Off");
  off.SetTag("MainCamera");
  off.AddComponent<Camera>().SetEnabled(false);
  SceneObject& main = w.CreateObject("Main");
  main.SetTag("MainCamera");
  main.SetLocalPosition({4, 0, -10});
  Camera& cam = main.AddComponent<Camera>();
  EXPECT_EQ(&Camera::Main(w), &cam);
  // Hiding the object counts like disabling the component. Side is still enabled, yet the untagged
  // camera does not step in.
  main.SetActive(false);
  EXPECT_EQ(Camera::Main(w).object().position(), (Vector3{0, 0, -10})) << "back to the default";
}

TEST(UiCamera, ViewportAndFixedAspect) {
  World w;
  SceneObject& o = w.CreateObject("Left");
  o.SetLocalPosition({0, 0, -10});
  Camera& cam = o.AddComponent<Camera>();
  // The viewport is given in fractions of the screen: here the left half, 640 x 720 pixels, whose
  // centre is pixel 320 and whose right edge is pixel 640.
  cam.viewport = {0, 0, 0.5f, 1};
  EXPECT_NEAR(cam.aspect(), 640.0f / 720, 1e-6f);
  ExpectNear(cam.ScreenToWorldPoint(Vector2{320, 360}), {0, 0, -10});
  ExpectNear(cam.WorldToScreenPoint({5 * 640.0f / 720, 5, 0}), {640, 720, 10});
  // The fixed aspect replaces 640/720, so the same right edge now lies 5 × 1 units from the
  // centre, not 4.44.
  cam.SetAspect(1);
  ExpectNear(cam.ScreenToWorldPoint(Vector2{640, 720}), {5, 5, -10});
  cam.ResetAspect();
  EXPECT_NEAR(cam.aspect(), 640.0f / 720, 1e-6f);
}

}  // namespace
}  // namespace taman
