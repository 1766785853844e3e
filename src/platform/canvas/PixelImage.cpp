#include "platform/canvas/PixelImage.hpp"

#include <cmath>

namespace taman {

IntRect IntRect::United(const IntRect& o) const noexcept {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  return {x0, y0, std::max(right(), o.right()) - x0, std::max(bottom(), o.bottom()) - y0};
}

IntRect IntRect::Intersected(const IntRect& o) const noexcept {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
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
      pixels_(std::size_t(width_) * height_, fill) {}

void PixelImage::FillRect(IntRect r, Rgba p) noexcept {
  r = r.Intersected(bounds());
  for (int y = r.y; y < r.bottom(); ++y) std::fill(row(y) + r.x, row(y) + r.right(), p);
}

void PixelImage::CopyRect(const PixelImage& src, IntRect r) noexcept {
  r = r.Intersected(bounds()).Intersected(src.bounds());
  for (int y = r.y; y < r.bottom(); ++y)
    std::memcpy(row(y) + r.x, src.row(y) + r.x, std::size_t(r.w) * 4);
}

PixelImage PixelImage::Downscaled(int width, int height, Rgba background) const {
  PixelImage out(width, height, background);
  if (empty() || width <= 0 || height <= 0) return out;
  const double scale = std::min(double(width) / width_, double(height) / height_);
  const int dw = std::clamp(int(std::lround(width_ * scale)), 1, width);
  const int dh = std::clamp(int(std::lround(height_ * scale)), 1, height);
  const int ox = (width - dw) / 2, oy = (height - dh) / 2;
  for (int dy = 0; dy < dh; ++dy) {
    const int sy0 = int(std::int64_t(dy) * height_ / dh);
    const int sy1 = std::max(sy0 + 1, int(std::int64_t(dy + 1) * height_ / dh));
    for (int dx = 0; dx < dw; ++dx) {
      const int sx0 = int(std::int64_t(dx) * width_ / dw);
      const int sx1 = std::max(sx0 + 1, int(std::int64_t(dx + 1) * width_ / dw));
      // Averaged with alpha as weight, so transparent pixels lend no colour.
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        const Rgba* s = row(sy);
        for (int sx = sx0; sx < sx1; ++sx) {
          r += s[sx].r * s[sx].a;
          g += s[sx].g * s[sx].a;
          b += s[sx].b * s[sx].a;
          a += s[sx].a;
        }
      }
      const std::uint64_t n = std::uint64_t(sx1 - sx0) * (sy1 - sy0);
      Rgba p{};
      if (a > 0)
        p = {std::uint8_t((r + a / 2) / a), std::uint8_t((g + a / 2) / a),
             std::uint8_t((b + a / 2) / a), std::uint8_t((a + n / 2) / n)};
      out.set(ox + dx, oy + dy, BlendOver(background, p));
    }
  }
  return out;
}

bool PixelImage::operator==(const PixelImage& o) const noexcept {
  return width_ == o.width_ && height_ == o.height_ &&
         std::memcmp(pixels_.data(), o.pixels_.data(), pixels_.size() * 4) == 0;
}

}  // namespace taman
