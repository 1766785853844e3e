#include <gtest/gtest.h>

#include <random>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {
namespace {

using namespace canvastest;

constexpr int kW = 1200, kH = 1600;

// One step of a child's session: fills of whole areas and strokes of every brush.
void PaintStep(PaintingCanvas& canvas, std::mt19937& rng, int step) {
  std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), c(0, 255);
  const Rgba color{std::uint8_t(c(rng)), std::uint8_t(c(rng)), std::uint8_t(c(rng)), 255};
  if (step % 3 == 0) {
    canvas.Fill(x(rng), y(rng), color);
    return;
  }
  static const char* brushes[] = {"Round Brush", "Crayon", "Ink Tool"};
  canvas.BeginStroke({float(x(rng)), float(y(rng))}, *Brush::Preset(brushes[step % 3]), 2.0f,
                     color);
  for (int i = 0; i < 6; ++i) canvas.StrokeTo({float(x(rng)), float(y(rng))});
  canvas.EndStroke();
}

TEST(UndoHistory, UndoAndRedoRestoreExactPixelsOverManySteps) {
  auto ring = Draw(RingSvg(kW, kH, 600, 800, 400, 12), kW, kH);
  ASSERT_TRUE(ring);
  PaintingCanvas canvas;
  canvas.Open(kW, kH, ring);
  std::mt19937 rng(7);
  constexpr int kSteps = 36;
  std::vector<PixelImage> after{canvas.paint()};
  for (int i = 0; i < kSteps; ++i) {
    PaintStep(canvas, rng, i);
    if (!(canvas.paint() == after.back())) after.push_back(canvas.paint());
  }
  const std::size_t steps = after.size() - 1;
  ASSERT_GE(steps, 30u);
  EXPECT_EQ(canvas.history().undoCount(), steps) << "a step is kept exactly when it changed";
  EXPECT_LE(canvas.history().bytes(), canvas.history().options().byteBudget);

  for (std::size_t i = steps; i > 0; --i) {
    ASSERT_TRUE(canvas.HasUndo());
    ASSERT_TRUE(canvas.Undo());
    ASSERT_TRUE(canvas.paint() == after[i - 1]) << "undo to step " << i - 1;
  }
  EXPECT_FALSE(canvas.HasUndo());
  EXPECT_FALSE(canvas.Undo());
  for (std::size_t i = 1; i <= steps; ++i) {
    ASSERT_TRUE(canvas.HasRedo());
    ASSERT_TRUE(canvas.Redo());
    ASSERT_TRUE(canvas.paint() == after[i]) << "redo to step " << i;
  }
  EXPECT_FALSE(canvas.HasRedo());
}

TEST(UndoHistory, FullPageStepsStayFarBelowTheBudget) {
  PaintingCanvas canvas;
  canvas.Open(kW, kH);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(canvas.Fill(0, 0, {std::uint8_t(i * 6), 80, 200, 255}));
  EXPECT_EQ(canvas.history().undoCount(), 40u);
  // A whole page of one colour is a few runs per tile, not 7.7 MB.
  EXPECT_LT(canvas.history().bytes(), std::size_t(1) << 20);
  // Fills keep no plain copy of the page while they record.
  EXPECT_EQ(canvas.history().workingBytes(), 0u);
  // A stroke across the whole page copies the tiles it crosses and lets the copies go after.
  canvas.BeginStroke({0, 0}, *Brush::Preset("Round Brush"), 3.0f, {200, 0, 0, 255});
  canvas.StrokeTo({float(kW), float(kH)});
  canvas.StrokeTo({0, float(kH)});
  canvas.EndStroke();
  EXPECT_EQ(canvas.history().undoCount(), 41u);
  EXPECT_LE(canvas.history().workingBytes(), std::size_t(64) * 64 * 64 * 4);
}

TEST(UndoHistory, OldestStepsGiveWayToTheBudgetAndTheStepLimit) {
  struct Case {
    const char* name;
    UndoHistory::Options options;
  } cases[] = {
      {"step limit", {5, std::size_t(64) << 20}},
      {"byte budget", {50, std::size_t(300) << 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintingCanvas canvas;
    canvas.Open(512, 512);
    canvas.SetHistoryOptions(c.options);
    std::mt19937 rng(3);
    std::vector<PixelImage> after{canvas.paint()};
    // Crayon strokes: grainy pixels are the costly case for run-length tiles.
    for (int i = 0; i < 20; ++i) {
      canvas.BeginStroke({10, 20.0f + i * 24}, *Brush::Preset("Crayon"), 1.5f,
                         {std::uint8_t(rng() % 256), 90, 90, 255});
      canvas.StrokeTo({500, 20.0f + i * 24});
      canvas.EndStroke();
      after.push_back(canvas.paint());
      EXPECT_LE(canvas.history().bytes(), c.options.byteBudget);
      EXPECT_LE(canvas.history().undoCount(), std::size_t(c.options.maxSteps));
    }
    const std::size_t kept = canvas.history().undoCount();
    EXPECT_GT(kept, 1u);
    EXPECT_LT(kept, 20u);
    // The steps that remain are the newest ones, and they still undo exactly.
    for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(canvas.Undo());
    EXPECT_FALSE(canvas.HasUndo());
    EXPECT_TRUE(canvas.paint() == after[20 - kept]);
  }
}

// Fills over whole tiles of one colour are recorded without reading them; a tile that only looks
// flat (a pixel near the seed's colour, a page edge that cuts the tile) must still come back
// exactly.
TEST(UndoHistory, FillsOverFlatTilesUndoAndRedoExactly) {
  struct Case {
    const char* name;
    int w, h;
    Rgba base, odd, color;  // the page's paint, one pixel of it at (70, 70), the fill
  } cases[] = {
      {"blank page, opaque fill", 256, 192, {}, {}, {200, 40, 40, 255}},
      {"a near-seed pixel inside a tile",
       256,
       192,
       {90, 90, 90, 255},
       {95, 92, 90, 255},
       {10, 200, 40, 255}},
      {"see-through fill over paint",
       256,
       192,
       {90, 90, 90, 255},
       {90, 90, 90, 255},
       {10, 200, 40, 120}},
      {"page edges that cut tiles",
       201,
       133,
       {90, 90, 90, 255},
       {91, 90, 90, 255},
       {10, 20, 240, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintingCanvas canvas;
    canvas.Open(c.w, c.h);
    PixelImage paint(c.w, c.h, c.base);
    paint.set(70, 70, c.odd);
    ASSERT_TRUE(canvas.LoadPaint(paint));
    ASSERT_TRUE(canvas.Fill(5, 5, c.color));
    const PixelImage after = canvas.paint();
    // Every pixel took the fill (the odd one is within the tolerance).
    const Rgba filled = BlendOver(c.base, c.color);
    EXPECT_EQ(after.at(c.w - 1, c.h - 1), filled);
    EXPECT_EQ(after.at(70, 70), BlendOver(c.odd, c.color));
    ASSERT_TRUE(canvas.Undo());
    EXPECT_TRUE(canvas.paint() == paint);
    ASSERT_TRUE(canvas.Redo());
    EXPECT_TRUE(canvas.paint() == after);
    // Filling again with the colour it has changes nothing and is no step.
    if (c.color.a == 255) {
      EXPECT_FALSE(canvas.Fill(5, 5, after.at(5, 5)));
    }
  }
}

TEST(UndoHistory, ANewStepAfterUndoDropsTheRedoSteps) {
  PaintingCanvas canvas;
  canvas.Open(256, 256);
  const Brush& brush = *Brush::Preset("Round Brush");
  for (int i = 0; i < 3; ++i) {
    canvas.BeginStroke({20, 40.0f + i * 60}, brush, 1.0f, {0, 0, 0, 255});
    canvas.StrokeTo({230, 40.0f + i * 60});
    canvas.EndStroke();
  }
  ASSERT_TRUE(canvas.Undo());
  ASSERT_TRUE(canvas.Undo());
  EXPECT_TRUE(canvas.HasRedo());
  ASSERT_TRUE(canvas.Fill(128, 128, {0, 200, 0, 255}));
  EXPECT_FALSE(canvas.HasRedo());
  EXPECT_EQ(canvas.history().undoCount(), 2u);
  // A stroke that paints nothing (all of it off the page) is no step at all.
  canvas.BeginStroke({-500, -500}, brush, 1.0f, {0, 0, 0, 255});
  canvas.StrokeTo({-400, -450});
  canvas.EndStroke();
  EXPECT_EQ(canvas.history().undoCount(), 2u);
}

}  // namespace
}  // namespace taman
