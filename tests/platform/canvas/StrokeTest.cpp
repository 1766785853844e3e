#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <set>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/OutlineLevels.hpp"
#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {
namespace {

using namespace canvastest;

constexpr Rgba kBlue{20, 40, 230, 255};

// Painted pixels (alpha above `minAlpha`) in 4-connected groups.
int PaintedGroups(const PixelImage& paint, int minAlpha) {
  std::vector<std::uint8_t> seen(std::size_t(paint.width()) * paint.height(), 0);
  int groups = 0;
  for (int y = 0; y < paint.height(); ++y)
    for (int x = 0; x < paint.width(); ++x) {
      if (seen[std::size_t(y) * paint.width() + x] || paint.at(x, y).a <= minAlpha) continue;
      ++groups;
      std::queue<std::pair<int, int>> q;
      q.push({x, y});
      seen[std::size_t(y) * paint.width() + x] = 1;
      while (!q.empty()) {
        auto [cx, cy] = q.front();
        q.pop();
        const int nx[] = {cx - 1, cx + 1, cx, cx}, ny[] = {cy, cy, cy - 1, cy + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= paint.width() || ny[k] >= paint.height()) continue;
          auto& s = seen[std::size_t(ny[k]) * paint.width() + nx[k]];
          if (s || paint.at(nx[k], ny[k]).a <= minAlpha) continue;
          s = 1;
          q.push({nx[k], ny[k]});
        }
      }
    }
  return groups;
}

TEST(Stroke, FastMovementLeavesNoGaps) {
  // Each sample is hundreds of pixels from the last, as when a finger flicks across in a frame.
  const std::vector<Vector2> samples = {{40, 60}, {700, 90}, {90, 800}, {760, 1100}, {60, 1150}};
  for (const char* name : {"Round Brush", "Crayon", "Ink Tool"}) {
    SCOPED_TRACE(name);
    const Brush& brush = *Brush::Preset(name);
    PaintingCanvas canvas;
    canvas.Open(800, 1200);
    canvas.BeginStroke(samples[0], brush, 1.0f, kBlue);
    for (std::size_t i = 1; i < samples.size(); ++i) canvas.StrokeTo(samples[i]);
    canvas.EndStroke();
    EXPECT_EQ(PaintedGroups(canvas.paint(), 0), 1) << "the stroke falls apart";
    for (const Vector2& end : {samples.front(), samples.back()})
      EXPECT_GT(canvas.paint().at(int(end.x), int(end.y)).a, 0) << "it reaches its end points";
    // A straight fast piece is covered fully along its centre line (crayon grain aside).
    PaintingCanvas straight;
    straight.Open(800, 1200);
    straight.BeginStroke({50, 600}, brush, 1.0f, kBlue);
    straight.StrokeTo({750, 600});
    straight.EndStroke();
    int holes = 0;
    for (int x = 50; x <= 750; ++x)
      if (straight.paint().at(x, 600).a < (brush.grain > 0 ? 1 : 255)) ++holes;
    EXPECT_EQ(holes, 0);
  }
}

TEST(Stroke, NeverPaintsUnderTheInkedOutline) {
  auto ring = Draw(RingSvg(400, 400, 200, 200, 120, 10), 400, 400);
  ASSERT_TRUE(ring);
  PaintingCanvas canvas;
  canvas.Open(400, 400, ring);
  const Brush& brush = *Brush::Preset("Round Brush");
  // Wide strokes straight across the ring, both ways.
  canvas.BeginStroke({10, 200}, brush, 3.0f, kBlue);
  canvas.StrokeTo({390, 200});
  canvas.EndStroke();
  canvas.BeginStroke({200, 10}, brush, 3.0f, {250, 200, 0, 255});
  canvas.StrokeTo({200, 390});
  canvas.EndStroke();
  const PixelImage& shown = canvas.Composite();
  int inked = 0, under = 0, painted = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      if (canvas.paint().at(x, y).a == 255) ++painted;
      if (canvas.OutlineAt(x, y) < OutlineLevels::kSolid) continue;
      ++inked;
      if (canvas.paint().at(x, y).a != 0) ++under;
      EXPECT_EQ(shown.at(x, y), BlendOver({255, 255, 255, 255}, ring->at(x, y)));
    }
  EXPECT_GT(inked, 500);
  EXPECT_EQ(under, 0);
  EXPECT_GT(painted, 2 * 300 * 60) << "the strokes painted on both sides of the line";
}

TEST(Stroke, OverlapsOfOneStrokeDoNotDarken) {
  // A translucent colour going back over itself stays at its own alpha: a stroke is one layer.
  PaintingCanvas canvas;
  canvas.Open(300, 300);
  const Brush& brush = *Brush::Preset("Round Brush");
  canvas.BeginStroke({50, 150}, brush, 2.0f, {200, 0, 0, 128});
  for (int i = 0; i < 6; ++i) {
    canvas.StrokeTo({250, 150.0f + (i % 2)});
    canvas.StrokeTo({50, 150.0f + (i % 2)});
  }
  canvas.EndStroke();
  EXPECT_EQ(canvas.paint().at(150, 150).a, 128);
  EXPECT_EQ(canvas.paint().at(60, 152).a, 128);
  // A second stroke over the first does build up, as a second coat of paint.
  canvas.BeginStroke({150, 100}, brush, 2.0f, {200, 0, 0, 128});
  canvas.StrokeTo({150, 200});
  canvas.EndStroke();
  EXPECT_GT(canvas.paint().at(150, 150).a, 128);
}

TEST(Stroke, BrushesKeepTheirCharacter) {
  auto paintLine = [](const Brush& brush) {
    PaintingCanvas canvas;
    canvas.Open(256, 128);
    canvas.BeginStroke({20, 64}, brush, 1.0f, kBlue);
    canvas.StrokeTo({236, 64});
    canvas.EndStroke();
    return canvas.paint();
  };
  auto alphas = [](const PixelImage& paint) {
    std::set<int> seen;
    for (int y = 0; y < paint.height(); ++y)
      for (int x = 0; x < paint.width(); ++x) seen.insert(paint.at(x, y).a);
    return seen;
  };
  // The ink tool has a hard edge: every pixel is fully painted or not at all.
  EXPECT_EQ(alphas(paintLine(*Brush::Preset("Ink Tool"))), (std::set<int>{0, 255}));
  // The round brush is solid inside with a soft rim.
  const PixelImage round = paintLine(*Brush::Preset("Round Brush"));
  EXPECT_EQ(round.at(128, 64).a, 255);
  EXPECT_GT(alphas(round).size(), 3u);
  // The crayon's grain shows inside the stroke, and it is the same grain every time.
  const Brush& crayon = *Brush::Preset("Crayon");
  const PixelImage once = paintLine(crayon), again = paintLine(crayon);
  EXPECT_TRUE(once == again);
  int thin = 0;
  for (int x = 40; x < 216; ++x)
    if (once.at(x, 64).a < 200) ++thin;
  EXPECT_GT(thin, 10) << "no grain inside the crayon stroke";
  EXPECT_LT(thin, 150) << "the crayon hardly paints";
}

TEST(Stroke, ScaleWidensTheStroke) {
  const Brush& brush = *Brush::Preset("Ink Tool");
  auto width = [&](float scale) {
    PaintingCanvas canvas;
    canvas.Open(200, 200);
    canvas.BeginStroke({20, 100}, brush, scale, kBlue);
    canvas.StrokeTo({180, 100});
    canvas.EndStroke();
    int n = 0;
    for (int y = 0; y < 200; ++y) n += canvas.paint().at(100, y).a == 255;
    return n;
  };
  EXPECT_EQ(width(1), 6);
  EXPECT_EQ(width(4), 24);
}

}  // namespace
}  // namespace taman
