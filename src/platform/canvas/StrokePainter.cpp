/*
 * Paints a brush stroke as a chain of round-ended segments. Begin lays a dab, MoveTo adds curves
 * between the midpoints of successive points, and End draws the last half segment and clears the
 * stroke's coverage; all three draw through Capsule. The scratch buffer holds the strongest
 * coverage each pixel has had in this stroke, and colour is blended over the pixels from before
 * it, so overlapping segments do not build up. Reset must come first, as its width is the row
 * stride of the scratch and outline buffers.
 */
#include "platform/canvas/StrokePainter.hpp"

#include <cmath>
#include <cstring>

#include "platform/canvas/OutlineLevels.hpp"
#include "platform/canvas/UndoHistory.hpp"

namespace taman {

void StrokePainter::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  touched_ = {};
  active_ = false;
}

IntRect StrokePainter::Begin(Target t, Vector2 p, const Brush& brush, float scale, Rgba color) {
  active_ = true;
  brush_ = brush;
  radius_ = std::max(0.5f, brush.radius * scale);
  color_ = color;
  last_ = lastMid_ = p;
  return Capsule(t, p, p);
}

IntRect StrokePainter::MoveTo(Target t, Vector2 p) {
  // Skipped points leave last_ alone, so slow movement adds up until it reaches a quarter pixel.
  if (!active_ || (p - last_).Length() < 0.25f) return {};
  // Each curve ends halfway to p, where the next one starts in the same direction, so the joins
  // are smooth; the paint trails p by half a step until End.
  const Vector2 mid = (last_ + p) * 0.5f;
  const IntRect changed = Curve(t, lastMid_, last_, mid);
  lastMid_ = mid;
  last_ = p;
  return changed;
}

IntRect StrokePainter::End(Target t) {
  if (!active_) return {};
  const IntRect changed = Capsule(t, lastMid_, last_);
  // Runs after the last Capsule, which may still widen touched_; coverage left behind would block
  // paint of the next stroke.
  for (int y = touched_.y; y < touched_.bottom(); ++y)
    std::memset(t.scratch + std::size_t(y) * width_ + touched_.x, 0, std::size_t(touched_.w));
  touched_ = {};
  active_ = false;
  return changed;
}

IntRect StrokePainter::Curve(Target t, Vector2 from, Vector2 control, Vector2 to) {
  // Chords of a quadratic curve stray from it by |from - 2 control + to| / (8 n^2): a quarter
  // pixel at most.
  const Vector2 bend = from - control * 2.0f + to;
  // A bend of length 50 gives sqrt(25) = 5 chords, off by 50 / (8 * 25) = 0.25 pixel.
  const int n = std::clamp(int(std::ceil(std::sqrt(bend.Length() / 2.0f))), 1, 64);
  IntRect changed;
  Vector2 prev = from;
  for (int i = 1; i <= n; ++i) {
    const float s = float(i) / float(n), u = 1 - s;
    const Vector2 q = from * (u * u) + control * (2 * u * s) + to * (s * s);
    changed = changed.United(Capsule(t, prev, q));
    prev = q;
  }
  return changed;
}

IntRect StrokePainter::Capsule(Target t, Vector2 a, Vector2 b) {
  const float half = brush_.softness * 0.5f;
  const float outer = radius_ + half;
  const float inner = std::max(0.0f, radius_ - half);
  const int x0 = int(std::floor(std::min(a.x, b.x) - outer));
  const int y0 = int(std::floor(std::min(a.y, b.y) - outer));
  const int x1 = int(std::ceil(std::max(a.x, b.x) + outer));
  const int y1 = int(std::ceil(std::max(a.y, b.y) + outer));
  const IntRect box = IntRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}.Intersected(t.paint.bounds());
  if (box.empty()) return {};
  // Must come before the first write to the box, since BeforeRow below reads the old pixels from
  // the history.
  t.history.Preserve(t.paint, box);
  touched_ = touched_.United(box);

  const Vector2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // With a == b the factor is 0, so s stays 0 and the shape is a disc round a.
  const float inv = len2 > 0 ? 1.0f / len2 : 0.0f;
  const float outer2 = outer * outer, inner2 = inner * inner;
  const unsigned opacity = unsigned(std::lround(std::clamp(brush_.opacity, 0.0f, 1.0f) * 255));
  const bool grain = brush_.grain > 0;
  int cx0 = box.right(), cy0 = box.bottom(), cx1 = -1, cy1 = -1;
  for (int y = box.y; y < box.bottom(); ++y) {
    const float wy = y + 0.5f - a.y;
    std::uint8_t* cov = t.scratch + std::size_t(y) * width_;
    const std::uint8_t* ink = t.outlineAlpha ? t.outlineAlpha + std::size_t(y) * width_ : nullptr;
    Rgba* out = t.paint.row(y);
    constexpr int kTile = UndoHistory::kTile;
    const Rgba* under = nullptr;  // the old pixels of x's tile row, from the tile's left edge
    int tileX = 0;
    for (int x = box.x; x < box.right(); ++x) {
      if (!under || x % kTile == 0) {
        under = t.history.BeforeRow(x / kTile, y);
        tileX = x / kTile * kTile;
      }
      const float wx = x + 0.5f - a.x;
      const float s = std::clamp((wx * ab.x + wy * ab.y) * inv, 0.0f, 1.0f);
      const float dx = wx - s * ab.x, dy = wy - s * ab.y;
      const float d2 = dx * dx + dy * dy;
      if (d2 > outer2) continue;
      const std::uint8_t c =
          d2 <= inner2 ? 255
                       : std::uint8_t(std::lround(brush_.Coverage(std::sqrt(d2), radius_) * 255));
      if (c <= cov[x]) continue;
      if (ink && ink[x] >= OutlineLevels::kSolid) continue;
      cov[x] = c;
      // Opacity 0.5 is held as 128, so full coverage gives (255 * 128 + 127) / 255 = 128; the 127
      // rounds to nearest.
      unsigned amount = (c * opacity + 127) / 255;
      if (grain) amount = (amount * brush_.GrainAt(x, y) + 127) / 255;
      out[x] = BlendOver(under[x - tileX], color_, amount);
      cx0 = std::min(cx0, x);
      cx1 = std::max(cx1, x);
      cy0 = std::min(cy0, y);
      cy1 = std::max(cy1, y);
    }
  }
  if (cx1 < 0) return {};
  return {cx0, cy0, cx1 - cx0 + 1, cy1 - cy0 + 1};
}

}  // namespace taman
