/*
 * Checks page descriptions, brushes and tracing guides from both ends: JSON must turn into the
 * right objects or be refused with a telling message, and guides must look right once drawn. The
 * guide drawing tests turn a TracingGuide into SVG text, rasterise it with Draw and sample pixels
 * at places worked out from the stroke's points and the guide's own sizes. The painting folder and
 * the selected page are state shared by the process, so the tests that set them put them back at
 * the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"

namespace taman {
namespace {

using namespace canvastest;
const std::string kAssets = TAMAN_TEST_DIR "/platform/canvas/assets";

TEST(PageDescription, PageFilesLoadTheirPicturesAndNameTheirFiles) {
  std::string error;
  auto ring = PageDescription::Load(kAssets + "/pages/ring.json", &error);
  ASSERT_TRUE(ring) << error;
  EXPECT_TRUE(ring->isColouring());
  ASSERT_TRUE(ring->outline && ring->outlineIcon);
  EXPECT_EQ(ring->outline->width(), 600);
  EXPECT_EQ(ring->width, 600);
  EXPECT_EQ(ring->height, 800);

  ScratchFolder folder;
  PaintingStore::Shared().SetFolder(folder.path());
  EXPECT_EQ(ring->ThumbnailPath(), folder.path() / "ring-thumb.png");
  EXPECT_EQ(ring->PaintingPath(), folder.path() / "ring.png");
  // No picture loader is needed because the description names no outline.
  auto placed = PageDescription::FromJson(Json{{"name", "../../etc"}, {"thumbnail", "t.png"}},
                                          nullptr, &error);
  ASSERT_TRUE(placed) << error;
  EXPECT_EQ(placed->ThumbnailPath(), folder.path() / "t.png");
  EXPECT_EQ(placed->PaintingPath().parent_path(), folder.path())
      << "a name cannot leave the folder";
  PaintingStore::Shared().SetFolder({});

  auto alif = PageDescription::Load(kAssets + "/pages/alif.json", &error);
  ASSERT_TRUE(alif) << error;
  EXPECT_FALSE(alif->isColouring());
  EXPECT_TRUE(alif->guide.rightToLeft);
  ASSERT_EQ(alif->guide.strokes.size(), 1u);
}

TEST(PageDescription, DescriptionsThatDoNotFitAreRefusedSayingWhy) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"kind": "blank"})", "needs a \"name\""},
      {R"({"name": "a", "kind": "colouring"})", "needs an \"outline\""},
      {R"({"name": "a", "kind": "blank", "outline": "x.svg"})", "no outline"},
      {R"({"name": "a", "size": [10, 2000]})", "'size'"},
      {R"({"name": "a", "colour": "red"})", "unknown page setting 'colour'"},
      {R"({"name": "a", "guide": {"strokes": [[[1, 2, 3]]]}})", "a point is [x, y]"},
      {R"({"name": "a", "outline": "missing.svg"})", "missing.svg"},
      {R"({"name": "a", "guide": {"letterScale": -2}})", "\"letterScale\" is a positive"},
      {R"({"name": "a", "guide": {"letterOffset": [1]}})", "\"letterOffset\" is [x, y]"},
      {R"({"name": "a", "guide": {"againstScript": [0]}})", "stroke numbers from 1"},
      {R"([1, 2])", "JSON object"},
  };
  // This loader fails for every path and reports it, so the missing.svg case shows that the
  // loader's own message reaches the caller.
  auto pictures = [](const std::string& path, std::string* e) -> VectorPictureRef {
    *e = "no picture " + path;
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(PageDescription::FromJson(Json::parse(c.json), pictures, &error));
    // says is only a fragment of the message, so the wording around it may change freely.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(PageDescription, SelectedPageIsOnePerProcess) {
  std::string error;
  PageRef page = PageDescription::FromJson(Json{{"name", "x"}}, nullptr, &error);
  PageDescription::Select(page);
  EXPECT_EQ(PageDescription::Selected(), page);
  PageDescription::ClearSelected();
  EXPECT_EQ(PageDescription::Selected(), nullptr);
}

TEST(Brush, FilesAndPresetsGiveNamedBrushes) {
  std::string error;
  auto chalk = Brush::Load(kAssets + "/brushes/chalk.json", &error);
  ASSERT_TRUE(chalk) << error;
  EXPECT_EQ(chalk->name, "Chalk");
  EXPECT_EQ(chalk->kind, Brush::Kind::Crayon);
  EXPECT_FLOAT_EQ(chalk->grain, 0.7f);
  for (const char* name : {"Round Brush", "Crayon", "Ink Tool", "Bucket Tool"}) {
    ASSERT_TRUE(Brush::Preset(name)) << name;
    EXPECT_EQ(Brush::Preset(name)->name, name);
  }
  EXPECT_TRUE(Brush::Preset("Bucket Tool")->isFill());
  EXPECT_FALSE(Brush::Preset("Eraser"));
  // In turn these lack a name, use an unknown kind, give a negative radius and carry a key that
  // brushes do not have.
  for (const char* bad : {R"({"kind": "round"})", R"({"name": "b", "kind": "spray"})",
                          R"({"name": "b", "radius": -1})", R"({"name": "b", "size": 3})"}) {
    EXPECT_FALSE(Brush::FromJson(Json::parse(bad), &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(TracingGuide, DrawsDottedNumberedStrokesUnderThePaint) {
  constexpr int kW = 1200, kH = 800;
  TracingGuide guide;
  guide.rightToLeft = true;
  guide.strokes = {{{1100, 400}, {100, 400}}};  // written right to left
  auto layer = Draw(guide.ToSvg(kW, kH), kW, kH);
  ASSERT_TRUE(layer);
  // Dots every dotSpacing pixels along the stroke, clear gaps between them (away from the
  // start badge and arrow).
  int dots = 0, gaps = 0;
  // Starting five spacings in steps over the badge and arrow at x = 1100, and stopping above 110
  // keeps clear of the stroke's end. Each step tests a dot and then the point halfway back to the
  // previous one, which must be fully transparent.
  for (float x = 1100 - 5 * guide.dotSpacing; x > 110; x -= guide.dotSpacing) {
    dots += layer->at(int(x), 400).a > 128;
    gaps += layer->at(int(x + guide.dotSpacing / 2), 400).a == 0;
  }
  EXPECT_GE(dots, 10);
  EXPECT_EQ(gaps, dots);
  // The number sits on the right of the start point, where a right-to-left hand comes from.
  auto inkNear = [&](int cx, int cy) {
    int n = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
      for (int x = cx - 8; x <= cx + 8; ++x) n += layer->at(x, y).a > 0;
    return n;
  };
  const Vector2 number = guide.NumberPlaces(kW, kH).at(0);
  EXPECT_GT(number.x, 1100 + guide.badgeRadius());
  EXPECT_GT(inkNear(int(number.x), int(number.y)), 10);
  // 2 * 1100 - number.x mirrors the number across the start point, so the opposite of a number at
  // 1140 would be looked for at 1060.
  EXPECT_EQ(inkNear(int(2 * 1100 - number.x), int(number.y)), 0) << "nothing on the left";

  // A child's stroke over the guide covers it on screen; the guide layer itself is untouched.
  PaintingCanvas canvas;
  canvas.Open(kW, kH, nullptr, layer);
  // A copy, so that the layer can be compared after the stroke has been painted.
  const PageLayer guideBefore = *canvas.guide();
  canvas.BeginStroke({1120, 400}, *Brush::Preset("Ink Tool"), 2.0f, {10, 10, 10, 255});
  canvas.StrokeTo({80, 400});
  canvas.EndStroke();
  EXPECT_TRUE(*canvas.guide() == guideBefore);
  EXPECT_EQ(canvas.Composite().at(300, 400), (Rgba{10, 10, 10, 255}));
  EXPECT_EQ(canvas.Composite().at(300, 300), (Rgba{255, 255, 255, 255}));
}

TEST(TracingGuide, TheArrowShowsBeyondTheStartBadgeOnADenselySampledStroke) {
  // Shipped strokes have a point every few pixels, much closer than the badge is wide.
  constexpr int kW = 800, kH = 600;
  struct Case {
    const char* what;
    float step;  // between the stroke's points
  };
  // A step of 500 gives just the points 100 and 600, while 14 gives 36 points. The badge radius is
  // at least 14, so an arrow set between the first two close points would be hidden under it.
  for (const Case& c : {Case{"two points", 500}, Case{"a point every 14 pixels", 14}}) {
    SCOPED_TRACE(c.what);
    TracingGuide guide;
    std::vector<Vector2> stroke;
    for (float x = 100; x <= 600; x += c.step) stroke.push_back({x, 300});  // left to right
    guide.strokes = {stroke};
    auto layer = Draw(guide.ToSvg(kW, kH), kW, kH);
    ASSERT_TRUE(layer);
    const float badge = std::max(14.0f, guide.dotRadius * 3.2f);
    // Off the dotted line by more than a dot and beyond the badge, on both sides of the line:
    // only the arrowhead's wings are there, and only ahead of the start.
    const float off = guide.dotRadius + 3;
    ASSERT_LT(off, badge * 0.45f) << "inside the wings";
    int ahead = 0, behind = 0;
    // With the smallest badge radius, 14, the probes run from about 10 to 56 pixels from the
    // start, at the same distances ahead and behind.
    for (float along = badge * 0.7f; along < badge * 4; along += 1) {
      for (float side : {-off, off}) {
        ahead += layer->at(int(100 + along), int(300 + side)).a > 128;
        behind += layer->at(int(100 - along), int(300 + side)).a > 128;
      }
    }
    EXPECT_GT(ahead, 10) << "an arrowhead clear of the badge";
    EXPECT_EQ(behind, 0) << "nothing points back";
  }
}

// Ink bounds of an image (alpha above 8).
struct Bounds {
  // The start values are inside out, so the first inked pixel sets all four sides. An image
  // without ink keeps right at -1, which the test below uses to detect it.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Bounds InkBounds(const PixelImage& image) {
  Bounds b;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y).a > 8)
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
  return b;
}

TEST(TracingGuide, TheLetterIsScaledAboutThePageCentreAndMoved) {
  constexpr int kW = 600, kH = 800;
  TracingGuide guide;
  guide.letter = "I";
  // Drawn before the scale and offset are set, as the mapping below assumes that this one is at
  // scale 1 with no offset.
  auto plain = Draw(guide.LetterSvg(kW, kH), kW, kH);
  guide.letterScale = 1.5f;
  guide.letterOffset = {40, -60};
  auto fitted = Draw(guide.LetterSvg(kW, kH), kW, kH);
  ASSERT_TRUE(plain && fitted);
  const Bounds a = InkBounds(*plain), b = InkBounds(*fitted);
  ASSERT_GE(a.right, 0);
  ASSERT_GE(b.right, 0);
  // p -> offset + centre + scale * (p - centre), to the pixel.
  auto mapX = [&](float x) { return 40 + kW / 2.0f + 1.5f * (x - kW / 2.0f); };
  auto mapY = [&](float y) { return -60 + kH / 2.0f + 1.5f * (y - kH / 2.0f); };
  EXPECT_NEAR(b.left, mapX(float(a.left)), 2);
  EXPECT_NEAR(b.right, mapX(float(a.right)), 2);
  EXPECT_NEAR(b.top, mapY(float(a.top)), 2);
  EXPECT_NEAR(b.bottom, mapY(float(a.bottom)), 2);
}

TEST(TracingGuide, DoneStrokesTurnGreenAndShowOverTheInkOnTheirOwn) {
  constexpr int kW = 800, kH = 600;
  TracingGuide guide;
  guide.strokes = {{{100, 200}, {700, 200}}, {{100, 400}, {700, 400}}};
  // Only the first stroke has an entry; a stroke past the end of the list counts as not done.
  guide.done = {true};
  auto layer = Draw(guide.ToSvg(kW, kH), kW, kH);
  auto over = Draw(guide.DoneSvg(kW, kH), kW, kH);
  ASSERT_TRUE(layer && over);
  // The brightest green along each line, away from the badges and arrows.
  auto greenest = [](const PixelImage& image, int y) {
    int best = -1000;
    for (int x = 300; x < 650; ++x) {
      const Rgba c = image.at(x, y);
      if (c.a > 128) best = std::max(best, int(c.g) - int(c.b));
    }
    return best;
  };
  EXPECT_GT(greenest(*layer, 200), 80) << "the done stroke is green";
  EXPECT_LT(greenest(*layer, 400), 0) << "the other keeps the guide's blue";
  EXPECT_GT(greenest(*over, 200), 80);
  EXPECT_EQ(greenest(*over, 400), -1000) << "only done strokes lie over the ink";
}

TEST(TracingGuide, NumbersOfStrokesFromOnePointStandApart) {
  TracingGuide guide;
  guide.strokes = {{{400, 300}, {400, 600}}, {{400, 300}, {600, 500}}, {{400, 300}, {200, 500}}};
  const std::vector<Vector2> places = guide.NumberPlaces(800, 800);
  ASSERT_EQ(places.size(), 3u);
  // j stops before i, so each of the three pairs is measured once and no number is compared with
  // itself.
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GE((places[i] - places[j]).Length(), guide.numberSize() * 0.9f) << i << " " << j;
  // None on a stroke: the three strokes go down, so the numbers go above.
  for (const Vector2& p : places) EXPECT_LT(p.y, 300 + guide.numberSize() * 0.5f);
}

}  // namespace
}  // namespace taman
