// PageLayer: a drawn layer of a page (its outline or its tracing guide), kept read-only beside
// the paint. A layer drawn in one colour (a page's outline is black lines) is kept as that colour
// and an 8-bit coverage plane, a quarter of its RGBA pixels; a layer of several colours (a tracing
// guide) keeps the pixels of its 64 x 64 tiles that have anything drawn, and a coverage plane too
// when asked for one (the fill and the strokes read the outline's). Either way at() gives back
// every pixel of the picture it was made from.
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
  static constexpr int kTile = 64;
  // One colour: colour() with coverage(); else TileRow().
  [[nodiscard]] bool oneColour() const noexcept { return tiles_.empty(); }
  [[nodiscard]] Rgba colour() const noexcept { return colour_; }
  // Null when the layer keeps none.
  [[nodiscard]] const std::uint8_t* coverage() const noexcept {
    return coverage_.empty() ? nullptr : coverage_.data();
  }
  [[nodiscard]] const std::uint8_t* coverageRow(int y) const noexcept {
    return coverage_.data() + std::size_t(y) * std::size_t(width_);
  }
  [[nodiscard]] int tilesX() const noexcept { return tilesX_; }
  // Several colours: row y of tile column tx (kTile pixels from x = tx * kTile), null where the
  // tile has nothing drawn.
  [[nodiscard]] const Rgba* TileRow(int tx, int y) const noexcept {
    const std::int32_t t = tiles_[std::size_t(y / kTile) * std::size_t(tilesX_) + std::size_t(tx)];
    return t < 0 ? nullptr
                 : pool_.data() + (std::size_t(t) * kTile + std::size_t(y % kTile)) * kTile;
  }
  [[nodiscard]] Rgba at(int x, int y) const noexcept {
    if (!oneColour()) {
      const Rgba* row = TileRow(x / kTile, y);
      return row ? row[x % kTile] : Rgba{};
    }
    const std::uint8_t a = coverageRow(y)[x];
    return a ? Rgba{colour_.r, colour_.g, colour_.b, a} : Rgba{};
  }
  // Whether tile (tx, ty) of the kTile grid has anything drawn.
  [[nodiscard]] bool TileDrawn(int tx, int ty) const noexcept {
    return drawn_[std::size_t(ty) * std::size_t((width_ + kTile - 1) / kTile) + std::size_t(tx)];
  }
  [[nodiscard]] std::size_t byteSize() const noexcept {
    return pool_.size() * sizeof(Rgba) + tiles_.size() * sizeof(std::int32_t) + coverage_.size() +
           drawn_.size();
  }
  [[nodiscard]] PixelImage ToImage() const;
  bool operator==(const PageLayer& o) const noexcept;

 private:
  int width_ = 0, height_ = 0, tilesX_ = 0;
  Rgba colour_{};
  std::vector<std::int32_t> tiles_;  // a tile's place in pool_, -1 when it has nothing drawn
  std::vector<Rgba> pool_;
  std::vector<std::uint8_t> coverage_;
  std::vector<std::uint8_t> drawn_;  // a flag a tile
};

}  // namespace taman
