// FloodFill: the bucket tool. From the tapped pixel it takes the 4-connected area of the paint
// layer that has about the seed's colour (within a tolerance, compared premultiplied so every
// transparent pixel counts as the same) and is not part of an outline line, and paints it.
//
// No halo is left at antialiased edges: the pixels just outside the area that are only partly
// covered by a line or by earlier paint get the fill colour beneath them (their own colour drawn
// over the fill), two rings deep, never under a line's inked core.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class UndoHistory;

class FloodFill {
 public:
  void Reset(int width, int height);
  // Fills around (x, y); the history's step must be open. `marks` is a page-sized plane of
  // zeros, left all zero again. Returns the area that changed (empty when the seed is on a line
  // or outside the layer).
  IntRect Run(PixelImage& paint, const std::uint8_t* outlineAlpha, UndoHistory& history,
              std::uint8_t* marks, int x, int y, Rgba color, int tolerance);
  // Pixels painted by the last Run (the area, without the edge rings).
  [[nodiscard]] std::size_t lastAreaPixels() const noexcept { return areaPixels_; }

 private:
  struct Segment {
    int y, xl, xr, dy;
  };
  void TouchTile(int x, int y) noexcept;

  int width_ = 0, height_ = 0, tilesX_ = 0;
  std::vector<Segment> stack_;
  std::vector<std::uint32_t> edge_;        // pixel indices next to the area that are not in it
  std::vector<std::uint32_t> rim_;         // the partly covered ones among them
  std::vector<std::uint32_t> ring_;        // every pixel marked 2
  std::vector<std::uint32_t> ringByBand_;  // the same, by band of tile rows
  std::vector<std::uint32_t> ringStart_;   // where each band starts in ringByBand_
  std::vector<Segment> runs_;              // the area's rows, dy unused
  std::vector<std::uint8_t> tileMarked_;
  std::vector<std::uint32_t> tileArea_;    // area pixels in each touched tile
  std::vector<std::uint8_t> tileInexact_;  // 1: some of a tile's area is only near the seed
  std::vector<int> tiles_;
  std::size_t areaPixels_ = 0;
};

}  // namespace taman
