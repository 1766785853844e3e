/*
 * Rectangle arithmetic, colour conversion and whole-row pixel work. Filling and copying clip
 * through Intersected before they form row pointers, so rectangles reaching past an image are cut
 * to fit.
 */
#include "platform/canvas/PixelImage.hpp"

#include <cmath>

namespace taman {

IntRect IntRect::United(const IntRect& o) const noexcept {
  // An empty rectangle adds nothing, not even its position.
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
}

IntRect IntRect::Intersected(const IntRect& o) const noexcept {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
  // Rectangles that only touch share no pixels: x 0..4 and 4..6 give x0 = x1 = 4, so the result is
  // empty.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rgba Rgba::FromColor(const Color& c) noexcept {
  auto to8 = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

PixelImage::PixelImage(int width, int height, Rgba fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_)) {
  // The store starts zeroed, so a zero fill leaves its pages untouched.
  if (fill.word() != 0) FillPixels(pixels_.data(), pixels_.size(), fill);
}

void PixelImage::FillRect(IntRect r, Rgba p) noexcept {
  r = r.Intersected(bounds());
  for (int y = r.y; y < r.bottom(); ++y) std::fill(row(y) + r.x, row(y) + r.right(), p);
}

void PixelImage::CopyRect(const PixelImage& src, IntRect r) noexcept {
  r = r.Intersected(bounds()).Intersected(src.bounds());
  for (int y = r.y; y < r.bottom(); ++y)
    std::memcpy(row(y) + r.x, src.row(y) + r.x, std::size_t(r.w) * 4);
}

bool PixelImage::operator==(const PixelImage& o) const noexcept {
  // Sizes come first: 2x3 and 3x2 hold equally many pixels, and memcmp needs equal lengths.
  return width_ == o.width_ && height_ == o.height_ &&
         (pixels_.empty() ||
          std::memcmp(pixels_.data(), o.pixels_.data(), pixels_.size() * 4) == 0);
}

}  // namespace taman
