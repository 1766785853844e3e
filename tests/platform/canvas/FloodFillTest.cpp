#include <gtest/gtest.h>

#include <cmath>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {
namespace {

using namespace canvastest;

constexpr int kSize = 400;
constexpr float kCx = 200.3f, kCy = 199.6f, kRadius = 120, kLine = 8;
constexpr Rgba kGreen{0, 200, 0, 255};

// A black ring drawn by librsvg: its edges are antialiased on both sides.
std::shared_ptr<const PixelImage> Ring() {
  return Draw(
      "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'><circle cx='200.3' "
      "cy='199.6' r='120' fill='none' stroke='#000' stroke-width='8'/></svg>",
      kSize, kSize);
}

TEST(FloodFill, StaysOnItsSideOfTheOutlineAndLeavesNoHalo) {
  struct Case {
    const char* name;
    int seedX, seedY;
    bool inside;
  } cases[] = {{"inside", 200, 200, true}, {"outside", 5, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintingCanvas canvas;
    auto ring = Ring();
    ASSERT_TRUE(ring);
    canvas.Open(kSize, kSize, ring);
    ASSERT_TRUE(canvas.Fill(c.seedX, c.seedY, kGreen));
    const PixelImage& shown = canvas.Composite();
    int antialiased = 0, halo = 0, leaked = 0, unfilled = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float d = Distance(float(x), float(y), kCx, kCy);
        const bool filledSide = c.inside ? d < kRadius : d > kRadius;
        const bool farSide = c.inside ? d > kRadius + kLine / 2 + 2 : d < kRadius - kLine / 2 - 2;
        const bool clear = c.inside ? d < kRadius - kLine / 2 - 2 : d > kRadius + kLine / 2 + 2;
        if (farSide && canvas.paint().at(x, y).a != 0) ++leaked;
        if (clear && !(canvas.paint().at(x, y) == kGreen)) ++unfilled;
        if (!filledSide) continue;
        const std::uint8_t line = canvas.OutlineAt(x, y);
        if (line > 0 && line < 255) ++antialiased;
        // Shown colour = black line + green fill + white paper: any red is paper showing through.
        if (shown.at(x, y).r > 2) ++halo;
      }
    EXPECT_GT(antialiased, 100) << "the fixture must have soft edges to test against";
    EXPECT_EQ(halo, 0) << "paper shows between the fill and the line";
    EXPECT_EQ(leaked, 0) << "the fill crossed the line";
    EXPECT_EQ(unfilled, 0);
  }
}

TEST(FloodFill, TapOnTheLineOrOffThePageChangesNothing) {
  PaintingCanvas canvas;
  canvas.Open(kSize, kSize, Ring());
  const int lineX = int(kCx + kRadius), lineY = int(kCy);
  ASSERT_EQ(canvas.OutlineAt(lineX, lineY), 255);
  EXPECT_FALSE(canvas.Fill(lineX, lineY, kGreen));
  EXPECT_FALSE(canvas.Fill(-1, 10, kGreen));
  EXPECT_FALSE(canvas.Fill(10, kSize, kGreen));
  EXPECT_FALSE(canvas.HasUndo());
  EXPECT_TRUE(canvas.Fill(200, 200, kGreen));
  EXPECT_FALSE(canvas.Fill(200, 200, kGreen)) << "the area already has the colour";
  EXPECT_EQ(canvas.history().undoCount(), 1u);
}

TEST(FloodFill, StopsAtPaintedEdgesWithoutHalo) {
  PaintingCanvas canvas;
  canvas.Open(kSize, kSize);
  // A closed ring painted with the round brush (soft edge), in blue.
  const Brush& brush = *Brush::Preset("Round Brush");
  const float r = 100;
  canvas.BeginStroke({200 + r, 200}, brush, 1.0f, {0, 0, 255, 255});
  for (int i = 1; i <= 64; ++i) {
    const float a = float(i) / 64 * 2 * 3.14159265f;
    canvas.StrokeTo({200 + r * std::cos(a), 200 + r * std::sin(a)});
  }
  canvas.StrokeTo({200 + r * std::cos(0.2f), 200 + r * std::sin(0.2f)});
  canvas.EndStroke();
  ASSERT_TRUE(canvas.Fill(200, 200, kGreen));
  const PixelImage& shown = canvas.Composite();
  int soft = 0, halo = 0, leaked = 0, unfilled = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float d = Distance(float(x), float(y), 200, 200);
      const Rgba p = canvas.paint().at(x, y);
      if (d > r + brush.radius + 4 && p.a != 0) ++leaked;
      if (d < r - brush.radius - 4 && !(p == kGreen)) ++unfilled;
      if (d >= r) continue;
      if (d > r - brush.radius - 2 && p.b > 0 && p.b < 255) ++soft;
      if (shown.at(x, y).r > 2) ++halo;  // blue + green + white paper: red is paper
    }
  EXPECT_GT(soft, 50) << "the stroke's inner edge is blended into the fill";
  EXPECT_EQ(halo, 0);
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(unfilled, 0);
}

TEST(FloodFill, ToleranceDecidesWhichNearColoursJoin) {
  struct Case {
    int tolerance;
    bool rightHalfFilled;
  } cases[] = {{40, true}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tolerance);
    PaintingCanvas canvas;
    canvas.Open(64, 32);
    PixelImage start(64, 32, {100, 100, 100, 255});
    start.FillRect({32, 0, 32, 32}, {120, 100, 100, 255});
    ASSERT_TRUE(canvas.LoadPaint(start));
    ASSERT_TRUE(canvas.Fill(3, 3, kGreen, c.tolerance));
    EXPECT_EQ(canvas.paint().at(10, 10), kGreen);
    EXPECT_EQ(canvas.paint().at(50, 10) == kGreen, c.rightHalfFilled);
  }
}

TEST(FloodFill, DoesNotSlipThroughTheCornerOfADiagonalLine) {
  auto line = std::make_shared<PixelImage>(64, 64);
  for (int i = 0; i < 64; ++i) line->set(i, i, {0, 0, 0, 255});
  PaintingCanvas canvas;
  canvas.Open(64, 64, line);
  ASSERT_TRUE(canvas.Fill(50, 10, kGreen));
  EXPECT_EQ(canvas.paint().at(60, 2), kGreen);
  EXPECT_EQ(canvas.paint().at(10, 50).a, 0) << "filled across the diagonal";
}

}  // namespace
}  // namespace taman
