// PageScaler: a canvas's finished picture at the size it is shown, so no page-sized copy of it
// is held and nothing is stretched in a frame. Each shown pixel is sampled as SDL's linear
// stretch samples it: its centre mapped back to the page in 16.16 fixed point, the four page
// pixels around it weighed in 1/128ths each way. The picture is that of SDL's linear stretch of
// the whole composed page, within rounding (a channel at most 2 away, in a few pixels).
//
// Only the page rows and columns the samples read are composed, a row at a time, so a shown
// rectangle costs about what its samples cover.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class PaintingCanvas;

class PageScaler {
 public:
  // A page of pageW x pageH shown at shownW x shownH (any of them not positive: nothing).
  void Reset(int pageW, int pageH, int shownW, int shownH);
  [[nodiscard]] int shownWidth() const noexcept { return int(x_.index.size()); }
  [[nodiscard]] int shownHeight() const noexcept { return int(y_.index.size()); }
  [[nodiscard]] IntRect shownBounds() const noexcept { return {0, 0, shownWidth(), shownHeight()}; }

  // The shown pixels whose samples read any page pixel of `page`.
  [[nodiscard]] IntRect ShownArea(IntRect page) const;
  // The shown pixels of `area` into `out` (shown pixel area.x, area.y), rows `stride` words
  // apart, as ARGB8888 words (alpha 255). The canvas must be of the page's size.
  void Draw(const PaintingCanvas& canvas, IntRect area, std::uint32_t* out, std::size_t stride);

 private:
  struct Axis {
    std::vector<int> index;          // the first page pixel a shown pixel reads
    std::vector<std::uint8_t> frac;  // the second's weight, 0..128
    int page = 0;                    // page pixels along the axis
    void Reset(int pageSize, int shownSize);
    [[nodiscard]] int Second(int i) const noexcept {
      return frac[std::size_t(i)] ? std::min(index[std::size_t(i)] + 1, page - 1)
                                  : index[std::size_t(i)];
    }
    // The shown range [first, last) whose samples read page pixels in [from, to).
    void Range(int from, int to, int& first, int& last) const;
  };
  // Page row y composed over the draw's columns, in one of two buffers (not in slot `keep`).
  int Row(const PaintingCanvas& canvas, int y, int keep);

  Axis x_, y_;
  std::vector<Rgba> rows_[2];
  int rowY_[2] = {-1, -1};
  int x0_ = 0, x1_ = 0;  // the page columns the draw's rows hold
  struct Span {
    int tile, from, to;
  };
  std::vector<Span> spans_;
};

}  // namespace taman
