// PixelImage: a plain RGBA8 raster, the pixel store of every canvas layer. Pixels are straight
// (not premultiplied) alpha, bytes in the order R, G, B, A (SDL_PIXELFORMAT_RGBA32), rows top to
// bottom with no padding, so a front end can upload data() as it is.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Math.hpp"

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

  void Fill(Rgba p) noexcept { std::fill(pixels_.begin(), pixels_.end(), p); }
  void FillRect(IntRect r, Rgba p) noexcept;
  // Copies `src` (same size) inside `r`.
  void CopyRect(const PixelImage& src, IntRect r) noexcept;
  // A box-filtered copy scaled to fit in `width` x `height`, centred on `background`.
  [[nodiscard]] PixelImage Downscaled(int width, int height, Rgba background) const;

  bool operator==(const PixelImage& o) const noexcept;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace taman
