// ChangedTiles: the 64 x 64 tiles of a page touched since the last Take(), as a journal record
// stores them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class ChangedTiles {
 public:
  static constexpr int kTile = 64;
  void Reset(int width, int height);
  void Add(IntRect r);
  [[nodiscard]] bool empty() const noexcept { return !any_; }
  // The touched tiles as rectangles (runs of tiles along a tile row, clipped to the page), and
  // forgets them.
  [[nodiscard]] std::vector<IntRect> Take();

 private:
  int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint8_t> marked_;
  int firstRow_ = 0, lastRow_ = -1;
  bool any_ = false;
};

}  // namespace taman
