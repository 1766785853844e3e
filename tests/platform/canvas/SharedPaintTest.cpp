// The paint a save holds and the scratch plane strokes and fills share. A save takes the canvas's
// paint without a copy: whatever the canvas does next, the save's pixels stay as they were taken
// and the canvas goes on from them. Strokes and fills keep their marks in one page-sized plane:
// each leaves it clean, so what any of them paints next is what it paints on a fresh canvas.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CanvasTestKit.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PaintingCanvas.hpp"
#include "platform/canvas/PaintingStore.hpp"

namespace taman {
namespace {

using canvastest::Draw;
using canvastest::RingSvg;

constexpr int kW = 200, kH = 160;

std::shared_ptr<const PixelImage> Ring() { return Draw(RingSvg(kW, kH, 100, 80, 50, 6), kW, kH); }

void Stroke(PaintingCanvas& c, float y, Rgba color) {
  c.BeginStroke({20, y}, *Brush::Preset("Round Brush"), 2.0f, color);
  c.StrokeTo({100, y + 10});
  c.StrokeTo({180, y});
  c.EndStroke();
}

struct Step {
  const char* name;
  std::function<bool(PaintingCanvas&)> run;
};

const Step kSteps[] = {
    {"stroke",
     [](PaintingCanvas& c) {
       return Stroke(c, 80, {200, 30, 30, 255}), true;
     }},
    {"fill inside",
     [](PaintingCanvas& c) {
       return c.Fill(100, 80, {30, 200, 30, 255});
     }},
    {"fill outside",
     [](PaintingCanvas& c) {
       return c.Fill(5, 5, {30, 30, 200, 255});
     }},
    {"see-through fill",
     [](PaintingCanvas& c) {
       return c.Fill(100, 80, {250, 200, 0, 120});
     }},
    {"clear", [](PaintingCanvas& c) { return c.Clear(); }},
    {"replace",
     [](PaintingCanvas& c) {
       return c.ReplacePaint(PixelImage(kW, kH, {9, 9, 9, 255}));
     }},
    {"undo", [](PaintingCanvas& c) { return c.Undo(); }},
    {"redo", [](PaintingCanvas& c) { return c.Undo() && c.Redo(); }},
};

TEST(SharedPaint, ASavesPixelsStayAsTakenWhateverTheCanvasDoesNext) {
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    PaintingCanvas canvas;
    canvas.Open(kW, kH, Ring());
    Stroke(canvas, 40, {10, 120, 250, 255});
    canvas.Fill(100, 80, {250, 120, 10, 255});
    const PaintingStore::Job job = PaintingStore::Job::Of(canvas);
    ASSERT_EQ(job.paint.get(), &canvas.paint()) << "taken without a copy";
    const PixelImage taken = *job.paint;
    ASSERT_TRUE(step.run(canvas));
    EXPECT_TRUE(*job.paint == taken) << "the save's pixels changed under it";
    const std::string name = step.name;
    // Undone and done again, the canvas is back at what the save holds; any other step moves it
    // away, and undoing that brings it back.
    if (name == "redo") {
      EXPECT_TRUE(canvas.paint() == taken);
      continue;
    }
    EXPECT_FALSE(canvas.paint() == taken) << "the canvas did not change";
    if (name == "undo") continue;
    ASSERT_TRUE(canvas.Undo());
    EXPECT_TRUE(canvas.paint() == taken);
  }
}

TEST(SharedPaint, AStepAfterAnyOtherPaintsAsOnAFreshCanvas) {
  const Step* next[] = {&kSteps[0], &kSteps[1], &kSteps[2], &kSteps[3]};
  for (const Step& first : kSteps)
    for (const Step* then : next) {
      SCOPED_TRACE(std::string(first.name) + " then " + then->name);
      PaintingCanvas canvas;
      canvas.Open(kW, kH, Ring());
      Stroke(canvas, 120, {120, 60, 200, 255});
      first.run(canvas);
      PaintingCanvas fresh;
      fresh.Open(kW, kH, Ring());
      ASSERT_TRUE(fresh.LoadPaint(canvas.paint()));
      const bool changed = then->run(canvas);
      EXPECT_EQ(then->run(fresh), changed);
      EXPECT_TRUE(canvas.paint() == fresh.paint());
    }
}

}  // namespace
}  // namespace taman
