/*
 * Drives PaintingCanvas::Fill over outlines and painted strokes, then reads the result back pixel
 * by pixel. The ring tests use the distance from a known circle to tell which pixels must be
 * filled, which must stay empty and which lie in a soft edge; red in the composite betrays white
 * paper, since neither the lines nor the fill have any. The last test computes the whole expected
 * paint layer with ReferenceFill instead, which works from the paint as it was and so needs a copy
 * taken before Fill changes the canvas.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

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
        // The dividing radius is the middle of the line, so its near half, where paper could show
        // through, is tested too. The far half, where soft ink rightly mixes with paper, is
        // skipped below.
        const bool filledSide = c.inside ? d < kRadius : d > kRadius;
        // The margin of 2 beyond the half width of 4 keeps soft pixels out of the strict checks.
        // For the inside seed, paint beyond 126 is a leak and anything nearer than 114 must be
        // exactly the fill colour; for the outside seed the limits swap.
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
  // Truncates to (320, 199), on the circle's rightmost side. The assertion below makes sure that
  // it is fully inked, so the refusal is due to the ink.
  const int lineX = int(kCx + kRadius), lineY = int(kCy);
  ASSERT_EQ(canvas.OutlineAt(lineX, lineY), 255);
  EXPECT_FALSE(canvas.Fill(lineX, lineY, kGreen));
  EXPECT_FALSE(canvas.Fill(-1, 10, kGreen));
  EXPECT_FALSE(canvas.Fill(10, kSize, kGreen));
  // A refused fill must not leave an undo step, or Undo would appear to do nothing.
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
  // Going on for 0.2 radians, about 20 pixels, paints over the place where the stroke began, so
  // that the ring has no thin spot there for the fill to leak through.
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
      // Outside the stroke's centre line the blue fades into unfilled paper, so red is expected
      // there and only the inner half can be tested.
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
    // The halves differ by 20 in red alone and are both opaque, so a tolerance of 40 joins them
    // and one of 5 stops the fill at x = 32.
    start.FillRect({32, 0, 32, 32}, {120, 100, 100, 255});
    ASSERT_TRUE(canvas.LoadPaint(start));
    ASSERT_TRUE(canvas.Fill(3, 3, kGreen, c.tolerance));
    EXPECT_EQ(canvas.paint().at(10, 10), kGreen);
    EXPECT_EQ(canvas.paint().at(50, 10) == kGreen, c.rightHalfFilled);
  }
}

TEST(FloodFill, DoesNotSlipThroughTheCornerOfADiagonalLine) {
  auto line = std::make_shared<PixelImage>(64, 64);
  // Neighbouring pixels of this line touch only at their corners. A fill that took diagonal steps
  // could go from (11, 10) to (10, 11), between the inked pixels (10, 10) and (11, 11).
  for (int i = 0; i < 64; ++i) line->set(i, i, {0, 0, 0, 255});
  PaintingCanvas canvas;
  canvas.Open(64, 64, line);
  ASSERT_TRUE(canvas.Fill(50, 10, kGreen));
  EXPECT_EQ(canvas.paint().at(60, 2), kGreen);
  EXPECT_EQ(canvas.paint().at(10, 50).a, 0) << "filled across the diagonal";
}

// The fill's rules written the plain way: a breadth-first area of 4-connected open pixels, then
// the pixels next to it that are not inked through, then the partly covered ones around those.
PixelImage ReferenceFill(const PixelImage& before, const PaintingCanvas& canvas, int sx, int sy,
                         Rgba color, int tolerance) {
  PixelImage out = before;
  const int w = before.width(), h = before.height();
  auto ink = [&](int x, int y) { return canvas.OutlineAt(x, y); };
  // Colours are compared after multiplying by alpha, so the stored colour of nearly clear pixels
  // hardly counts. Pure red at alpha 10 becomes {10, 0, 0, 10}, within a tolerance of 40 of a
  // clear pixel.
  auto premul = [](Rgba p) {
    return std::array<int, 4>{p.r * p.a / 255, p.g * p.a / 255, p.b * p.a / 255, p.a};
  };
  const Rgba seed = before.at(sx, sy);
  const auto s = premul(seed);
  auto open = [&](int x, int y) {
    if (ink(x, y) >= 128) return false;
    const Rgba p = before.at(x, y);
    if (p == seed) return true;
    const auto q = premul(p);
    for (int k = 0; k < 4; ++k)
      if (std::abs(q[k] - s[k]) > tolerance) return false;
    return true;
  };
  // 0 is untouched, 1 is the connected area and 2 is an edge pixel, which gets the colour blended
  // with what it holds.
  std::vector<std::uint8_t> mark(std::size_t(w) * h, 0);
  auto at = [&](int x, int y) -> std::uint8_t& { return mark[std::size_t(y) * w + x]; };
  std::vector<std::pair<int, int>> queue{{sx, sy}}, edge;
  at(sx, sy) = 1;
  for (std::size_t k = 0; k < queue.size(); ++k) {
    // The pair is copied, and the queue is walked by index, because push_back below may move the
    // storage.
    const auto [x, y] = queue[k];
    const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
    for (int d = 0; d < 4; ++d) {
      if (nx[d] < 0 || ny[d] < 0 || nx[d] >= w || ny[d] >= h || at(nx[d], ny[d])) continue;
      if (open(nx[d], ny[d])) {
        at(nx[d], ny[d]) = 1;
        queue.push_back({nx[d], ny[d]});
      } else {
        // A closed pixel is not marked here, so it can be listed once for each area pixel beside
        // it; the check on at() in the later loop drops the repeats.
        edge.push_back({nx[d], ny[d]});
      }
    }
  }
  auto partial = [&](int x, int y) {
    if (ink(x, y) >= 128) return ink(x, y) < 255;
    return before.at(x, y).a >= 128 && before.at(x, y).a < 255;
  };
  std::vector<std::pair<int, int>> rim;
  for (const auto& [x, y] : edge) {
    if (at(x, y) || ink(x, y) == 255) continue;
    at(x, y) = 2;
    // A pixel with fainter paint, say alpha 60, is not partial but still joins the rim, so that
    // the partial pixels around it are reached.
    if (partial(x, y) || (before.at(x, y).a > 0 && before.at(x, y).a < 255)) rim.push_back({x, y});
  }
  // Pixels marked in this pass are not added to rim, so the colour spreads one pixel further,
  // diagonals included, and no more.
  for (const auto& [x, y] : rim)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && !at(nx, ny) && partial(nx, ny))
          at(nx, ny) = 2;
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba old = before.at(x, y);
      // An opaque colour replaces the area outright. Edge pixels give BlendOver its arguments the
      // other way round from the area, with the old paint second.
      if (at(x, y) == 1) out.set(x, y, color.a == 255 ? color : BlendOver(old, color));
      if (at(x, y) == 2) out.set(x, y, BlendOver(color, old));
    }
  return out;
}

TEST(FloodFill, PaintsExactlyThePixelsThePlainRulesGive) {
  // A page with holes: a frame, a face whose eyes and mouth are islands, and thin antialiased
  // lines; seeds in the background (around the holes), inside the face and inside an eye.
  const auto page = Draw(
      "<svg xmlns='http://www.w3.org/2000/svg' width='301' height='403'><g fill='none' "
      "stroke='#222' stroke-width='5'><rect x='10.5' y='10.5' width='280' height='380' rx='20'/>"
      "<circle cx='150.3' cy='140.7' r='90'/><circle cx='120' cy='120' r='14'/>"
      "<circle cx='180.5' cy='120.5' r='14'/><path d='M110 175 Q150 205 190 175'/>"
      "<path d='M40 380 L95 260 L205 260 L260 380' stroke-width='1.5'/></g></svg>",
      301, 403);
  ASSERT_TRUE(page);
  struct Case {
    const char* name;
    int x, y;
    Rgba color;
    int tolerance;
    bool painted;  // soft strokes and an earlier fill on the page first
  } cases[] = {
      {"background around the holes", 20, 200, {30, 120, 220, 255}, 40, false},
      {"inside the face", 150, 80, {240, 200, 40, 255}, 40, false},
      {"inside an eye", 120, 120, {10, 10, 10, 255}, 40, false},
      {"over soft strokes, opaque", 20, 200, {200, 40, 40, 255}, 40, true},
      {"over soft strokes, see-through", 150, 240, {20, 180, 90, 140}, 40, true},
      {"an earlier fill, no tolerance", 150, 80, {90, 60, 200, 255}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintingCanvas canvas;
    canvas.Open(301, 403, page);
    if (c.painted) {
      ASSERT_TRUE(canvas.Fill(150, 80, {240, 200, 40, 255}));
      for (int i = 0; i < 3; ++i) {
        canvas.BeginStroke({30.0f + i * 90, 60}, *Brush::Preset(i % 2 ? "Crayon" : "Round Brush"),
                           1.5f, {std::uint8_t(60 * i), 90, 160, 255});
        for (int k = 1; k < 12; ++k)
          canvas.StrokeTo({30.0f + i * 90 + 20 * std::sin(k * 0.8f), 60.0f + k * 25});
        canvas.EndStroke();
      }
    }
    const PixelImage before = canvas.paint();
    const PixelImage expected = ReferenceFill(before, canvas, c.x, c.y, c.color, c.tolerance);
    ASSERT_TRUE(canvas.Fill(c.x, c.y, c.color, c.tolerance));
    int different = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        different += !(canvas.paint().at(x, y) == expected.at(x, y));
    EXPECT_EQ(different, 0);
    ASSERT_TRUE(canvas.Undo());
    // Undo has to bring back every one of the 301 * 403 = 121303 pixels, the blended edges as well
    // as the area.
    int restored = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        restored += canvas.paint().at(x, y) == before.at(x, y);
    EXPECT_EQ(restored, before.width() * before.height());
  }
}

}  // namespace
}  // namespace taman
