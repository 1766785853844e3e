// PageLayer: a drawn layer of a page (its outline or its tracing guide), kept read-only beside
// the paint. A layer drawn in one colour (a page's outline is black lines) is kept as that colour
// and an 8-bit coverage plane, a quarter of its RGBA pixels; a layer of several colours keeps its
// pixels, and a coverage plane too when asked for one (the fill and the strokes read the
// outline's). Either way at() gives back every pixel of the picture it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class PageLayer {
 public:
  PageLayer() = default;
  // `coverage`: keep the coverage plane even when the layer has several colours.
  explicit PageLayer(const PixelImage& image, bool coverage = false);
  [[nodiscard]] static std::shared_ptr<const PageLayer> Of(const PixelImage& image,
                                                           bool coverage = false) {
    return std::make_shared<const PageLayer>(image, coverage);
  }

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] IntRect bounds() const noexcept { return {0, 0, width_, height_}; }
  // One colour: colour() with coverage(); else pixelRow().
  [[nodiscard]] bool oneColour() const noexcept { return pixels_.empty(); }
  [[nodiscard]] Rgba colour() const noexcept { return colour_; }
  // Null when the layer keeps none.
  [[nodiscard]] const std::uint8_t* coverage() const noexcept {
    return coverage_.empty() ? nullptr : coverage_.data();
  }
  [[nodiscard]] const std::uint8_t* coverageRow(int y) const noexcept {
    return coverage_.data() + std::size_t(y) * std::size_t(width_);
  }
  [[nodiscard]] const Rgba* pixelRow(int y) const noexcept {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }
  [[nodiscard]] Rgba at(int x, int y) const noexcept {
    if (!oneColour()) return pixelRow(y)[x];
    const std::uint8_t a = coverageRow(y)[x];
    return a ? Rgba{colour_.r, colour_.g, colour_.b, a} : Rgba{};
  }
  [[nodiscard]] std::size_t byteSize() const noexcept {
    return pixels_.size() * sizeof(Rgba) + coverage_.size();
  }
  [[nodiscard]] PixelImage ToImage() const;
  bool operator==(const PageLayer& o) const noexcept;

 private:
  int width_ = 0, height_ = 0;
  Rgba colour_{};
  std::vector<Rgba> pixels_;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace taman
