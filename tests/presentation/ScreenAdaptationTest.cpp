// Screen adaptation: the platform filter and the touch option act once on the first frame, the
// split-screen camera follows the screen, and the colouring camera is fitted to a UI rectangle.
#include <gtest/gtest.h>

#include "PresentationTestSupport.hpp"
#include "platform/canvas/CameraSizeHandler.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "presentation/RectToCanvasPosition.hpp"

namespace taman::presentationtest {
namespace {

TEST(UISetActiveAndroidIphoneFilter, ActsOnTheAndroidListsOnTheFirstFrame) {
  auto w = MakeWorld();
  ASSERT_TRUE(LoadFixture(*w, "platform_filter"));
  EXPECT_FALSE(FindAny(*w, "Android Shown")->activeSelf()) << "nothing happens before the frame";
  EXPECT_TRUE(w->input().simulateMouseWithTouches);
  Steps(*w, 1);

  struct Expect {
    const char* object;
    bool active;
  };
  for (const Expect& e : {Expect{"Android Shown", true}, Expect{"Android Hidden", false},
                          Expect{"Listed Twice", false},  // shown, then hidden
                          Expect{"IOS Shown", false}, Expect{"IOS Hidden", true}}) {
    SceneObject* o = FindAny(*w, e.object);
    ASSERT_NE(o, nullptr) << e.object;
    EXPECT_EQ(o->activeSelf(), e.active) << e.object;
  }
  EXPECT_FALSE(w->input().simulateMouseWithTouches) << "a tap now arrives only as a touch";

  // Once only: an object shown again later stays shown.
  FindAny(*w, "Android Hidden")->SetActive(true);
  Steps(*w, 2);
  EXPECT_TRUE(FindAny(*w, "Android Hidden")->activeSelf());
}

TEST(SplitScreenCameraAspectController, KeepsHalfTheScreensAspectEveryFrame) {
  struct Case {
    int width, height;
    float aspect;
  };
  for (const Case& c :
       {Case{2000, 1000, 1.0f}, Case{1280, 720, 640.0f / 720.0f}, Case{1000, 1000, 0.5f}}) {
    auto w = MakeWorld(c.width, c.height);
    ASSERT_TRUE(LoadFixture(*w, "split_camera"));
    Steps(*w, 1);
    Camera* cam = w->Find("Left Camera")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), c.aspect) << c.width << " x " << c.height;

    // A resized window is followed on the next frame.
    w->screen().SetSize(c.width * 2, c.height);
    Steps(*w, 1);
    EXPECT_FLOAT_EQ(cam->aspect(), c.aspect * 2) << c.width * 2 << " x " << c.height;
  }
}

class CanvasFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadFixture(*w, "canvas_fit"));
    Steps(*w, 1);
    paper = w->Find("Canvas/Paper");
    fit = paper->GetComponent<RectToCanvasPosition>();
    handler = w->Find("Canvas Camera")->GetComponent<CameraSizeHandler>();
    camera = w->Find("Canvas Camera")->GetComponent<Camera>();
  }
  void ExpectOffsets(int left, int bottom, int right, int top) const {
    EXPECT_EQ(handler->left, left);
    EXPECT_EQ(handler->bottom, bottom);
    EXPECT_EQ(handler->right, right);
    EXPECT_EQ(handler->top, top);
  }

  std::unique_ptr<World> w = MakeWorld(1280, 720);
  SceneObject* paper = nullptr;
  RectToCanvasPosition* fit = nullptr;
  CameraSizeHandler* handler = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CanvasFit, CornersAreTruncatedIntoTheHandlersOffsets) {
  const auto corners = fit->GetScreenRect(*paper->GetComponent<RectTransform>());
  const Vector2 want[4] = {{100.7f, 50.2f}, {100.7f, 650.6f}, {900.9f, 650.6f}, {900.9f, 50.2f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, want[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(corners[i].y, want[i].y, 1e-3f) << "corner " << i;
    EXPECT_EQ(corners[i].z, 0.0f) << "corner " << i;
  }
  ExpectOffsets(100, 50, 380, 70);
  // The handler has refitted the camera to what the offsets leave.
  const Rect view = camera->pixelRect();
  EXPECT_NEAR(view.x, 100, 1e-3f);
  EXPECT_NEAR(view.y, 50, 1e-3f);
  EXPECT_NEAR(view.width, 800, 1e-3f);
  EXPECT_NEAR(view.height, 600, 1e-3f);
}

TEST(RectToCanvasPosition, TruncatesTowardZeroBeforeTheSubtraction) {
  struct Case {
    Vector3 bl, tr;
    RectToCanvasPosition::Offsets want;
  };
  for (const Case& c : {Case{{100.7f, 50.2f, 0}, {900.9f, 650.6f, 0}, {100, 50, 380, 70}},
                        // A corner off the left or bottom edge: toward zero, not down.
                        Case{{-10.8f, -0.5f, 0}, {1279.99f, 719.5f, 0}, {-10, 0, 1, 1}},
                        Case{{0, 0, 0}, {1280, 720, 0}, {0, 0, 0, 0}}}) {
    const auto o = RectToCanvasPosition::OffsetsFor(c.bl, c.tr, 1280, 720);
    EXPECT_EQ(o.left, c.want.left);
    EXPECT_EQ(o.bottom, c.want.bottom);
    EXPECT_EQ(o.right, c.want.right);
    EXPECT_EQ(o.top, c.want.top);
  }
}

TEST_F(CanvasFit, RefitsEveryFrame) {
  // The rectangle moves: the next frame follows.
  paper->GetComponent<RectTransform>()->SetAnchoredPosition({200, 100});
  Steps(*w, 1);
  ExpectOffsets(200, 100, 280, 20);

  // Offsets changed from elsewhere are put back though nothing moved.
  handler->SetOffsets(0, 0, 0, 0);
  camera->viewport = {0, 0, 1, 1};
  Steps(*w, 1);
  ExpectOffsets(200, 100, 280, 20);
  EXPECT_NEAR(camera->pixelRect().x, 200, 1e-3f);
}

}  // namespace
}  // namespace taman::presentationtest
