// PixelImage: a plain RGBA8 raster, the pixel store of every canvas layer. Pixels are straight
// (not premultiplied) alpha, bytes in the order R, G, B, A (SDL_PIXELFORMAT_RGBA32), rows top to
// bottom with no padding, so a front end can upload data() as it is.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Math.hpp"
#include "platform/canvas/PixelStore.hpp"

namespace taman {

// A rectangle of whole pixels; empty when w or h is not positive.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  [[nodiscard]] constexpr bool empty() const noexcept { return w <= 0 || h <= 0; }
  [[nodiscard]] constexpr int right() const noexcept { return x + w; }
  [[nodiscard]] constexpr int bottom() const noexcept { return y + h; }
  constexpr bool operator==(const IntRect&) const = default;
  [[nodiscard]] IntRect United(const IntRect& o) const noexcept;
  [[nodiscard]] IntRect Intersected(const IntRect& o) const noexcept;
};

// One pixel as four bytes R, G, B, A, read and written as a 32-bit word in memory order.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
  [[nodiscard]] static Rgba FromColor(const Color& c) noexcept;
  [[nodiscard]] std::uint32_t word() const noexcept { return std::bit_cast<std::uint32_t>(*this); }
  [[nodiscard]] static Rgba FromWord(std::uint32_t w) noexcept { return std::bit_cast<Rgba>(w); }
};
static_assert(sizeof(Rgba) == 4);

// `top` drawn over `bottom` with coverage `alpha` (0..255) applied to top's own alpha.
[[nodiscard]] inline Rgba BlendOver(Rgba bottom, Rgba top, unsigned alpha = 255) noexcept {
  const unsigned t = (top.a * alpha + 127) / 255;
  if (t == 0) return bottom;
  if (t == 255) return {top.r, top.g, top.b, 255};
  const unsigned rest = 255 - t;
  if (bottom.a == 255) {
    auto mix = [&](unsigned tc, unsigned bc) {
      return static_cast<std::uint8_t>((tc * t + bc * rest + 127) / 255);
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
  }
  // Weights in units of 1/(255*255).
  const unsigned wt = t * 255, wb = bottom.a * rest;
  const unsigned den = wt + wb;
  if (den == 0) return {};
  auto mix = [&](unsigned tc, unsigned bc) {
    return static_cast<std::uint8_t>((tc * wt + bc * wb + den / 2) / den);
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
          static_cast<std::uint8_t>((den + 127) / 255)};
}

// `n` pixels from `p` set to `p`'s colour; sixteen bytes a store where it can (std::fill of the
// four-byte struct goes a byte at a time).
inline void FillPixels(Rgba* to, std::size_t n, Rgba p) noexcept {
  const std::uint32_t word = p.word();
  const std::uint64_t pair = word | std::uint64_t(word) << 32;
  const std::uint64_t quad[2] = {pair, pair};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(static_cast<void*>(to + i), quad, 16);
    std::memcpy(static_cast<void*>(to + i + 4), quad, 16);
  }
  for (; i < n; ++i) std::memcpy(static_cast<void*>(to + i), &word, 4);
}

class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height, Rgba fill = {});

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] bool empty() const noexcept { return pixels_.empty(); }
  [[nodiscard]] IntRect bounds() const noexcept { return {0, 0, width_, height_}; }
  [[nodiscard]] std::size_t byteSize() const noexcept { return pixels_.size() * 4; }

  [[nodiscard]] Rgba* data() noexcept { return pixels_.data(); }
  [[nodiscard]] const Rgba* data() const noexcept { return pixels_.data(); }
  [[nodiscard]] Rgba* row(int y) noexcept { return pixels_.data() + std::size_t(y) * width_; }
  [[nodiscard]] const Rgba* row(int y) const noexcept {
    return pixels_.data() + std::size_t(y) * width_;
  }
  [[nodiscard]] Rgba at(int x, int y) const noexcept { return row(y)[x]; }
  void set(int x, int y, Rgba p) noexcept { row(y)[x] = p; }

  void Fill(Rgba p) noexcept {
    if (p.word() == 0)
      pixels_.Zero();
    else
      FillPixels(pixels_.data(), pixels_.size(), p);
  }
  void FillRect(IntRect r, Rgba p) noexcept;
  // Copies `src` (same size) inside `r`.
  void CopyRect(const PixelImage& src, IntRect r) noexcept;
  // A box-filtered copy scaled to fit in `width` x `height`, centred on `background`.
  [[nodiscard]] PixelImage Downscaled(int width, int height, Rgba background) const {
    return Downscale(width_, height_, width, height, background,
                     [this](int x, int y) { return at(x, y); });
  }
  // The same for a picture of srcWidth x srcHeight whose pixels `source(x, y)` makes on the fly
  // (a composition of layers, without building it at full size first).
  template <class Source>
  [[nodiscard]] static PixelImage Downscale(int srcWidth, int srcHeight, int width, int height,
                                            Rgba background, Source&& source);

  bool operator==(const PixelImage& o) const noexcept;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelStore pixels_;  // zeroed: pages never written cost no memory
};

template <class Source>
PixelImage PixelImage::Downscale(int srcWidth, int srcHeight, int width, int height,
                                 Rgba background, Source&& source) {
  PixelImage out(width, height, background);
  if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return out;
  const double scale = std::min(double(width) / srcWidth, double(height) / srcHeight);
  const int dw = std::clamp(int(std::lround(srcWidth * scale)), 1, width);
  const int dh = std::clamp(int(std::lround(srcHeight * scale)), 1, height);
  const int ox = (width - dw) / 2, oy = (height - dh) / 2;
  for (int dy = 0; dy < dh; ++dy) {
    const int sy0 = int(std::int64_t(dy) * srcHeight / dh);
    const int sy1 = std::max(sy0 + 1, int(std::int64_t(dy + 1) * srcHeight / dh));
    for (int dx = 0; dx < dw; ++dx) {
      const int sx0 = int(std::int64_t(dx) * srcWidth / dw);
      const int sx1 = std::max(sx0 + 1, int(std::int64_t(dx + 1) * srcWidth / dw));
      // Averaged with alpha as weight, so transparent pixels lend no colour.
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const Rgba p = source(sx, sy);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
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

}  // namespace taman
