// StrokePainter: lays one stroke of a brush on the paint layer as the pointer moves. The path is
// smoothed (quadratic curves through the midpoints of the samples) and swept as a chain of
// capsules, so a fast movement with samples far apart still leaves an unbroken line. Each pixel
// keeps the highest coverage the stroke has given it and is recomputed from its colour before
// the stroke, so overlapping pieces of one stroke never darken their joints. Paint never lands
// under inked outline pixels.
#pragma once

#include <cstdint>
#include "platform/Math.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman {

class UndoHistory;

class StrokePainter {
 public:
  // What a stroke paints on: the paint layer, the outline's alpha (may be null), the history
  // that keeps each touched tile's previous pixels (its step must be open), and a page-sized
  // plane of zeros the stroke keeps its coverage in (left all zero again by End).
  struct Target {
    PixelImage& paint;
    const std::uint8_t* outlineAlpha;
    UndoHistory& history;
    std::uint8_t* scratch;
  };

  void Reset(int width, int height);
  // Positions are in page pixels (x right, y down). Each call returns the area it changed.
  IntRect Begin(Target t, Vector2 p, const Brush& brush, float scale, Rgba color);
  IntRect MoveTo(Target t, Vector2 p);
  IntRect End(Target t);
  [[nodiscard]] bool active() const noexcept { return active_; }
  [[nodiscard]] float radius() const noexcept { return radius_; }

 private:
  IntRect Curve(Target t, Vector2 from, Vector2 control, Vector2 to);
  IntRect Capsule(Target t, Vector2 a, Vector2 b);

  int width_ = 0, height_ = 0;
  IntRect touched_;  // where the stroke's highest coverage per pixel (the scratch) is not zero
  bool active_ = false;
  Brush brush_;
  float radius_ = 0;
  Rgba color_;
  Vector2 last_, lastMid_;
};

}  // namespace taman
