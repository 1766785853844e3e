/*
 * Keeps one flag per tile and the span of tile rows touched. Add sets the flags a rectangle
 * overlaps; Take scans only that span, joins neighbouring flags into runs and clears them as it
 * goes. Reset must come first, as it sizes the grid.
 */
#include "platform/canvas/ChangedTiles.hpp"

#include <algorithm>

namespace taman {

void ChangedTiles::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounds up so a partial tile at the edge counts: a width of 100 gives (100 + 63) / 64 = 2.
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  marked_.assign(std::size_t(tilesX_) * tilesY_, 0);
  any_ = false;
  firstRow_ = tilesY_;
  lastRow_ = -1;
}

void ChangedTiles::Add(IntRect r) {
  r = r.Intersected({0, 0, width_, height_});
  if (r.empty()) return;
  // right() and bottom() lie one past the rectangle, hence the -1: x 0 with width 64 touches tile
  // 0 only.
  const int tx0 = r.x / kTile, tx1 = (r.right() - 1) / kTile;
  const int ty0 = r.y / kTile, ty1 = (r.bottom() - 1) / kTile;
  for (int ty = ty0; ty <= ty1; ++ty)
    std::fill_n(marked_.begin() + std::ptrdiff_t(ty) * tilesX_ + tx0, tx1 - tx0 + 1, 1);
  firstRow_ = std::min(firstRow_, ty0);
  lastRow_ = std::max(lastRow_, ty1);
  any_ = true;
}

std::vector<IntRect> ChangedTiles::Take() {
  std::vector<IntRect> out;
  if (!any_) return out;
  for (int ty = firstRow_; ty <= lastRow_; ++ty) {
    std::uint8_t* row = marked_.data() + std::size_t(ty) * tilesX_;
    for (int tx = 0; tx < tilesX_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesX_ && row[end]) row[end++] = 0;
      const IntRect r{tx * kTile, ty * kTile, (end - tx) * kTile, kTile};
      // Edge tiles can reach past the page: on a page 100 wide, a run of two tiles is 128 wide and
      // is cut to 100.
      out.push_back(r.Intersected({0, 0, width_, height_}));
      tx = end;
    }
  }
  any_ = false;
  // An empty span, first after last, lets the next Add set both ends through min and max.
  firstRow_ = tilesY_;
  lastRow_ = -1;
  return out;
}

}  // namespace taman
