#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "CanvasTestKit.hpp"
#include "platform/World.hpp"
#include "platform/canvas/CameraSizeHandler.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PngCodec.hpp"
#include "platform/canvas/ScreenCameraController.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {
namespace {

using namespace canvastest;
constexpr float kDt = 1.0f / 60;
const std::string kAssets = TAMAN_TEST_DIR "/platform/canvas/assets";

// The camera's viewport in screen pixels, to a thousandth of a pixel.
void ExpectViewport(const Camera& cam, const Rect& want) {
  const Rect r = cam.pixelRect();
  EXPECT_NEAR(r.x, want.x, 1e-3);
  EXPECT_NEAR(r.y, want.y, 1e-3);
  EXPECT_NEAR(r.width, want.width, 1e-3);
  EXPECT_NEAR(r.height, want.height, 1e-3);
}

// Every test paints into its own folder and leaves no page selected behind it.
class ColoringCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaintingStore::Shared().SetFolder(folder.path());
    PageDescription::ClearSelected();
  }
  void TearDown() override {
    PaintingStore::Shared().Flush();
    PaintingStore::Shared().SetFolder({});
    PageDescription::ClearSelected();
  }
  static PageRef BlankPage(const std::string& name) {
    std::string error;
    PageRef page =
        PageDescription::FromJson(Json{{"name", name}, {"size", {600, 800}}}, nullptr, &error);
    EXPECT_TRUE(page) << error;
    return page;
  }
  // Where a page point of a MakeCanvas canvas shows under the default camera: the 600 x 800 page
  // fills the 720 pixel screen height, 0.9 screen pixels to a page pixel, centred.
  static Vector2 Screen(Vector2 pagePoint) {
    return {640 + (pagePoint.x - 300) * 0.9f, 360 - (pagePoint.y - 400) * 0.9f};
  }
  ScratchFolder folder;
};

TEST_F(ColoringCanvasTest, PointerDrawsWhereItIsAndThePaintingComesBack) {
  PageRef page = BlankPage("free");
  PixelImage painted;
  {
    World w;
    ColoringCanvas& canvas = MakeCanvas(w, page);
    w.Step(kDt);
    w.input().QueuePointerDown(Screen({100, 400}));
    w.Step(kDt);
    w.input().QueuePointerMove(Screen({500, 400}));
    w.Step(kDt);
    EXPECT_GT(canvas.canvas().paint().at(300, 400).a, 0) << "drawn while the pointer is held";
    w.input().QueuePointerMove(Screen({500, 100}));
    w.input().QueuePointerUp();
    w.Step(kDt);
    const PixelImage& paint = canvas.canvas().paint();
    // The corner at (500, 400) is rounded off by the smoothing; the rest lies on the path.
    for (Vector2 p : {Vector2{100, 400}, {300, 400}, {450, 362}, {500, 250}, {500, 100}})
      EXPECT_EQ(paint.at(int(p.x), int(p.y)).a, 255) << p.x << "," << p.y;
    EXPECT_EQ(paint.at(300, 200).a, 0);
    EXPECT_TRUE(canvas.HasUndo());
    // The finished stroke is saved in the background, thumbnail included.
    PaintingStore::Shared().Flush();
    std::string error;
    auto saved = PngCodec::ReadFile(page->PaintingPath(), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_TRUE(*saved == paint);
    auto thumb = PngCodec::ReadFile(page->ThumbnailPath(), &error);
    ASSERT_TRUE(thumb) << error;
    EXPECT_EQ(thumb->width(), 300);
    EXPECT_EQ(thumb->height(), 400);
    EXPECT_EQ(page->ThumbnailPath().parent_path(), folder.path());
    // A last stroke still in progress when the scene goes is saved too.
    w.input().QueuePointerDown(Screen({100, 700}));
    w.Step(kDt);
    w.input().QueuePointerMove(Screen({500, 700}));
    w.Step(kDt);
    painted = canvas.canvas().paint();
  }
  World again;
  ColoringCanvas& reopened = MakeCanvas(again, page);
  again.Step(kDt);
  const PixelImage& back = reopened.canvas().paint();
  for (int y = 0; y < 600; ++y)
    ASSERT_EQ(std::memcmp(back.row(y), painted.row(y), 600 * 4), 0) << "row " << y;
  for (int x = 100; x <= 500; x += 50) EXPECT_EQ(back.at(x, 700).a, 255) << x;
  EXPECT_FALSE(reopened.HasUndo()) << "a reopened painting starts a fresh history";
}

// What a component beside the canvas judges: each finished pointer stroke with its points and
// the brush's radius, counted; fills are no strokes; each page opened is counted.
TEST_F(ColoringCanvasTest, FinishedStrokesAreKeptWithTheirPointsAndRadiusAndCounted) {
  World w;
  LineSettings* settings = nullptr;
  ColoringCanvas& canvas = MakeCanvas(w, BlankPage("free"), &settings);
  settings->SetBrush(Brush::Preset("Ink Tool"));
  settings->SetScale(4);
  w.Step(kDt);
  EXPECT_EQ(canvas.pagesOpened(), 1u);
  EXPECT_EQ(canvas.strokesFinished(), 0u);
  w.input().QueuePointerDown(Screen({100, 400}));
  w.Step(kDt);
  for (float x : {200.0f, 300.0f, 400.0f}) {
    w.input().QueuePointerMove(Screen({x, 400}));
    w.Step(kDt);
  }
  EXPECT_EQ(canvas.strokesFinished(), 0u) << "not while the pointer is held";
  w.input().QueuePointerUp();
  w.Step(kDt);
  ASSERT_EQ(canvas.strokesFinished(), 1u);
  const ColoringCanvas::Stroke& s = canvas.lastStroke();
  ASSERT_EQ(s.points.size(), 4u);
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    EXPECT_NEAR(s.points[i].x, 100 + 100 * float(i), 0.5f);
    EXPECT_NEAR(s.points[i].y, 400, 0.5f);
  }
  EXPECT_FLOAT_EQ(s.radius, Brush::Preset("Ink Tool")->radius * 4);

  settings->SetBrush(Brush::Preset("Bucket Tool"));
  w.input().QueuePointerDown(Screen({300, 100}));
  w.Step(kDt);
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_EQ(canvas.strokesFinished(), 1u) << "a fill is no stroke";
  canvas.ShowPage(BlankPage("other"));
  EXPECT_EQ(canvas.pagesOpened(), 2u);
}

TEST_F(ColoringCanvasTest, BucketToolFillsTheTappedAreaAndUndoRedoFollow) {
  std::string error;
  auto ring = VectorPicture::Parse(RingSvg(600, 800, 300, 400, 200, 10), "ring.svg", &error);
  ASSERT_TRUE(ring) << error;
  PageRef page = PageDescription::FromJson(
      Json{{"name", "ring"}, {"outline", "ring.svg"}, {"size", {600, 800}}},
      [&](const std::string&, std::string*) { return ring; }, &error);
  ASSERT_TRUE(page) << error;
  EXPECT_TRUE(page->isColouring());
  World w;
  LineSettings* settings = nullptr;
  ColoringCanvas& canvas = MakeCanvas(w, page, &settings);
  settings->SetBrush(Brush::Preset("Bucket Tool"));
  settings->SetColor({0, 0.5f, 1, 1});
  w.Step(kDt);
  // A tap: press and release in one frame.
  w.input().QueuePointerDown(Screen({300, 400}));
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_EQ(canvas.canvas().paint().at(300, 400), (Rgba{0, 128, 255, 255}));
  EXPECT_EQ(canvas.canvas().paint().at(20, 20).a, 0) << "outside the ring stays clear";
  ASSERT_TRUE(canvas.HasUndo());
  EXPECT_FALSE(canvas.HasRedo());
  canvas.Undo();
  EXPECT_EQ(canvas.canvas().paint().at(300, 400).a, 0);
  EXPECT_FALSE(canvas.HasUndo());
  EXPECT_TRUE(canvas.HasRedo());
  canvas.Redo();
  EXPECT_EQ(canvas.canvas().paint().at(300, 400), (Rgba{0, 128, 255, 255}));
  // A press off the page paints nothing and records nothing.
  w.input().QueuePointerDown({5, 5});
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_EQ(canvas.canvas().history().undoCount(), 1u);
}

TEST_F(ColoringCanvasTest, TheSelectedPageWinsOverTheDefaultAndSwitchingKeepsBoth) {
  PageRef first = BlankPage("first"), second = BlankPage("second");
  PageDescription::Select(second);
  World w;
  ColoringCanvas& canvas = MakeCanvas(w, first);
  w.Step(kDt);
  EXPECT_EQ(canvas.page(), second);
  w.input().QueuePointerDown(Screen({300, 400}));
  w.input().QueuePointerUp();
  w.Step(kDt);
  ASSERT_GT(canvas.canvas().paint().at(300, 400).a, 0);
  const PixelImage secondPaint = canvas.canvas().paint();

  canvas.ShowPage(first);
  EXPECT_EQ(canvas.page(), first);
  EXPECT_EQ(canvas.canvas().paint().at(300, 400).a, 0);
  EXPECT_FALSE(canvas.HasUndo());
  canvas.ShowPage(nullptr);
  EXPECT_EQ(canvas.page(), first) << "none shows the scene's default page";
  canvas.ShowPage(second);
  EXPECT_TRUE(canvas.canvas().paint() == secondPaint);

  PageDescription::ClearSelected();
  World fresh;
  ColoringCanvas& other = MakeCanvas(fresh, first);
  fresh.Step(kDt);
  EXPECT_EQ(other.page(), first);
}

TEST_F(ColoringCanvasTest, CameraSizeHandlerFitsThePageIntoTheScreenMinusItsOffsets) {
  struct Case {
    int left, bottom, right, top;
    Rect viewport;                 // pixels
    Vector2 topLeft, bottomRight;  // page corners on screen
  } cases[] = {
      // 800 x 600 left: the page's height decides (600 px for 800 page px).
      {100, 50, 380, 70, {100, 50, 800, 600}, {275, 650}, {725, 50}},
      // 300 x 720 left: its width decides (300 px for 600 page px), centred vertically.
      {980, 0, 0, 0, {980, 0, 300, 720}, {980, 560}, {1280, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    World w;
    SceneObject& camObject = w.CreateObject("Camera");
    camObject.SetPosition({3, 4, -10});
    Camera& cam = camObject.AddComponent<Camera>();
    ColoringCanvas& canvas = MakeCanvas(w, BlankPage("fit"));
    canvas.object().SetPosition({-2, 1, 0});
    SceneObject& screen = w.CreateObject("Screen");
    auto& handler = screen.AddComponent<CameraSizeHandler>();
    handler.SetOffsets(c.left, c.bottom, c.right, c.top);
    auto& controller = screen.AddComponent<ScreenCameraController>();
    controller.camera = &cam;
    controller.canvas = &canvas;
    w.Step(kDt);
    ExpectViewport(cam, c.viewport);
    EXPECT_FLOAT_EQ(camObject.position().z, -10) << "the camera keeps its depth";
    const Vector3 tl = cam.WorldToScreenPoint(canvas.PageToWorld({0, 0}));
    const Vector3 br = cam.WorldToScreenPoint(canvas.PageToWorld({600, 800}));
    EXPECT_NEAR(tl.x, c.topLeft.x, 0.01);
    EXPECT_NEAR(tl.y, c.topLeft.y, 0.01);
    EXPECT_NEAR(br.x, c.bottomRight.x, 0.01);
    EXPECT_NEAR(br.y, c.bottomRight.y, 0.01);
    // The canvas reads the pointer through the controller's camera.
    Vector2 p;
    ASSERT_TRUE(canvas.ScreenToPage({(tl.x + br.x) / 2, (tl.y + br.y) / 2}, p));
    EXPECT_NEAR(p.x, 300, 0.05);
    EXPECT_NEAR(p.y, 400, 0.05);
    // A new screen size refits on the same frame's late update.
    w.screen().SetSize(2560, 1440);
    w.Step(kDt);
    EXPECT_NEAR(cam.pixelRect().width, 2560 - c.left - c.right, 1e-3);
  }
}

TEST_F(ColoringCanvasTest, OffsetsLaidOutOnAUICanvasFollowItsScale) {
  // The offsets 100/50/380/70 are the bands of a 1280 x 720 layout; the UI canvas shows that
  // layout at min(width / 1280, height / 720) pixels a unit.
  struct Case {
    int width, height;
    bool onCanvas;
    Rect viewport;  // pixels
  } cases[] = {
      {1280, 720, true, {100, 50, 800, 600}},  // the layout's own size: a unit is a pixel
      {800, 600, true, {62.5f, 31.25f, 500, 525}},
      {2560, 1440, true, {200, 100, 1600, 1200}},
      {800, 600, false, {100, 50, 320, 480}},  // no canvas: screen pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.onCanvas ? " on the canvas" : " in pixels"));
    World w;
    w.screen().SetSize(c.width, c.height);
    Camera& cam = w.CreateObject("Camera").AddComponent<Camera>();
    ColoringCanvas& canvas = MakeCanvas(w, BlankPage("fit"));
    Canvas& ui = w.CreateObject("Canvas").AddComponent<Canvas>();
    SceneObject& screen = w.CreateObject("Screen");
    auto& handler = screen.AddComponent<CameraSizeHandler>();
    handler.SetOffsets(100, 50, 380, 70);
    if (c.onCanvas) handler.uiCanvas = &ui;
    auto& controller = screen.AddComponent<ScreenCameraController>();
    controller.camera = &cam;
    controller.canvas = &canvas;
    w.Step(kDt);
    ExpectViewport(cam, c.viewport);
    // The page still fills the viewport's height (600 x 800, taller than any of these views).
    const Vector3 tl = cam.WorldToScreenPoint(canvas.PageToWorld({0, 0}));
    const Vector3 br = cam.WorldToScreenPoint(canvas.PageToWorld({600, 800}));
    const Rect r = cam.pixelRect();
    EXPECT_NEAR(tl.y - br.y, std::min(r.height, r.width * 4 / 3), 0.01);
  }
}

TEST_F(ColoringCanvasTest, SceneFileBuildsAScreenThatPaintsButNotThroughItsButtons) {
  World w(kAssets);
  ASSERT_TRUE(w.scenes().LoadFile(kAssets + "/scenes/colouring.json", "colouring"))
      << w.scenes().lastError();
  w.Step(kDt);
  auto* canvas = w.Find("Page")->GetComponent<ColoringCanvas>();
  auto* settings = w.Find("Settings")->GetComponent<LineSettings>();
  ASSERT_TRUE(canvas && settings);
  ASSERT_TRUE(canvas->page());
  EXPECT_EQ(canvas->page()->name, "ring");
  EXPECT_EQ(settings->currentBrush()->name, "Chalk");
  EXPECT_EQ(settings->name, "Mewarna Line");
  // Page pixels map to the screen as the handler fitted them: x 275..725, y 650..50.
  auto screen = [](float px, float py) { return Vector2{275 + px * 0.75f, 650 - py * 0.75f}; };
  // Over the button: nothing is painted.
  w.input().QueuePointerDown({350, 350});
  w.Step(kDt);
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_FALSE(canvas->HasUndo());
  // Off the camera's viewport (the toolbar on the left): nothing either.
  w.input().QueuePointerDown({50, 300});
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_FALSE(canvas->HasUndo());
  w.input().QueuePointerDown(screen(300, 700));
  w.Step(kDt);
  w.input().QueuePointerMove(screen(500, 700));
  w.input().QueuePointerUp();
  w.Step(kDt);
  EXPECT_TRUE(canvas->HasUndo());
  EXPECT_GT(canvas->canvas().paint().at(400, 700).a, 0);
  // The button switches to the writing page and its guide.
  w.Find("Canvas/Alif")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(canvas->page()->name, "alif");
  EXPECT_FALSE(canvas->page()->isColouring());
  ASSERT_TRUE(canvas->canvas().guide());
  EXPECT_FALSE(canvas->canvas().outline());
}

}  // namespace
}  // namespace taman

namespace taman {
namespace {

// Going to the background writes a stroke still in progress, before the app can be ended.
TEST_F(ColoringCanvasTest, GoingToTheBackgroundSavesTheStrokeInProgress) {
  PageRef page = BlankPage("background");
  World w;
  ColoringCanvas& canvas = MakeCanvas(w, page);
  w.Step(kDt);
  w.input().QueuePointerDown(Screen({100, 300}));
  w.Step(kDt);
  w.input().QueuePointerMove(Screen({500, 300}));
  w.Step(kDt);
  ASSERT_FALSE(std::filesystem::exists(page->PaintingPath())) << "nothing saved mid-stroke yet";
  w.NotifyApplicationPause(true);
  std::string error;
  auto saved = PngCodec::ReadFile(page->PaintingPath(), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->at(300, 300).a, 255);
  EXPECT_TRUE(*saved == canvas.canvas().paint());
}

}  // namespace
}  // namespace taman
