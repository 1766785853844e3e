#include "platform/canvas/PageScaler.hpp"

#include <algorithm>

#include "platform/canvas/PageLayer.hpp"
#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {

namespace {

constexpr int kFixed = 16;     // fraction bits of a sample's position
constexpr int kPrecision = 7;  // bits of a sample's weight
constexpr unsigned kOne = 1u << kPrecision;

[[nodiscard]] inline std::uint32_t Argb(std::uint32_t rgbaWord) noexcept {
  const Rgba c = Rgba::FromWord(rgbaWord);
  return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// Red and blue of a pixel word, each in a 32-bit half, with room for two weighings.
[[nodiscard]] inline std::uint64_t RedBlue(std::uint32_t w) noexcept {
  const Rgba c = Rgba::FromWord(w);
  return std::uint64_t(c.r) | std::uint64_t(c.b) << 32;
}

// The four pixels around a sample weighed down the columns by fy and along the row by fx
// (0..kOne, on the second of each pair), rounded down once at the end as SDL's stretch rounds
// them; as an opaque ARGB8888 word.
[[nodiscard]] inline std::uint32_t Sample(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10,
                                          std::uint32_t p11, unsigned fx, unsigned fy) noexcept {
  const unsigned gx = kOne - fx, gy = kOne - fy;
  const std::uint64_t rb = ((RedBlue(p00) * gy + RedBlue(p10) * fy) * gx +
                            (RedBlue(p01) * gy + RedBlue(p11) * fy) * fx) >>
                           (2 * kPrecision);
  const auto green = [](std::uint32_t w) { return unsigned(Rgba::FromWord(w).g); };
  const unsigned g =
      ((green(p00) * gy + green(p10) * fy) * gx + (green(p01) * gy + green(p11) * fy) * fx) >>
      (2 * kPrecision);
  return 0xFF000000u | std::uint32_t(rb & 0xFF) << 16 | (g & 0xFF) << 8 |
         std::uint32_t(rb >> 32 & 0xFF);
}

}  // namespace

void PageScaler::Axis::Reset(int pageSize, int shownSize) {
  page = std::max(pageSize, 0);
  const int n = page > 0 ? std::max(shownSize, 0) : 0;
  index.assign(std::size_t(n), 0);
  frac.assign(std::size_t(n), 0);
  if (n == 0) return;
  // The centre of shown pixel i lies at (i + 0.5) * page / shown - 0.5 page pixels.
  const std::int64_t step = (std::int64_t(page) << kFixed) / n;
  const std::int64_t start = (std::int64_t(1) << (kFixed - 1)) * page / n - (1 << (kFixed - 1));
  for (int i = 0; i < n; ++i) {
    const std::int64_t at = start + step * i;
    if (at < 0) continue;  // before the first pixel's centre: the first pixel
    const int k = int(at >> kFixed);
    if (k > page - 2) {  // past the last pixel's centre: the last pixel
      index[std::size_t(i)] = page - 1;
      continue;
    }
    index[std::size_t(i)] = k;
    frac[std::size_t(i)] = std::uint8_t((at >> (kFixed - kPrecision)) & (kOne - 1));
  }
}

void PageScaler::Axis::Range(int from, int to, int& first, int& last) const {
  const int n = int(index.size());
  int lo = 0, hi = n;
  while (lo < hi) {  // the first shown pixel whose second sample is at or after `from`
    const int mid = (lo + hi) / 2;
    if (Second(mid) < from)
      lo = mid + 1;
    else
      hi = mid;
  }
  first = lo;
  hi = n;
  while (lo < hi) {  // the first whose first sample is at or after `to`
    const int mid = (lo + hi) / 2;
    if (index[std::size_t(mid)] < to)
      lo = mid + 1;
    else
      hi = mid;
  }
  last = lo;
}

void PageScaler::Reset(int pageW, int pageH, int shownW, int shownH) {
  const bool none = pageW <= 0 || pageH <= 0 || shownW <= 0 || shownH <= 0;
  x_.Reset(none ? 0 : pageW, shownW);
  y_.Reset(none ? 0 : pageH, shownH);
}

IntRect PageScaler::ShownArea(IntRect page) const {
  page = page.Intersected({0, 0, x_.page, y_.page});
  if (page.empty()) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  x_.Range(page.x, page.right(), x0, x1);
  y_.Range(page.y, page.bottom(), y0, y1);
  return IntRect{x0, y0, x1 - x0, y1 - y0}.Intersected(shownBounds());
}

int PageScaler::Row(const PaintingCanvas& canvas, int y, int keep) {
  for (int s = 0; s < 2; ++s)
    if (rowY_[s] == y) return s;
  // Rows are asked for top to bottom: the one further up goes.
  const int slot = keep >= 0 ? 1 - keep : (rowY_[0] <= rowY_[1] ? 0 : 1);
  canvas.ComposeInto(rows_[slot].data(), rows_[slot].size(), {x0_, y, x1_ - x0_, 1});
  rowY_[slot] = y;
  return slot;
}

void PageScaler::Draw(const PaintingCanvas& canvas, IntRect area, std::uint32_t* out,
                      std::size_t stride) {
  area = area.Intersected(shownBounds());
  if (area.empty() || canvas.width() != x_.page || canvas.height() != y_.page) return;
  x0_ = x_.index[std::size_t(area.x)];
  x1_ = x_.Second(area.right() - 1) + 1;
  for (int s = 0; s < 2; ++s) {
    rows_[s].resize(std::size_t(x1_ - x0_));
    rowY_[s] = -1;
  }
  const int* ix = x_.index.data();
  const std::uint8_t* fx = x_.frac.data();
  // The shown columns in runs by the page tile column both their samples fall in (-1: two).
  constexpr int kTile = PageLayer::kTile;
  spans_.clear();
  for (int dx = area.x; dx < area.right(); ++dx) {
    const int t = ix[dx] / kTile == x_.Second(dx) / kTile ? ix[dx] / kTile : -1;
    if (spans_.empty() || spans_.back().tile != t)
      spans_.push_back({t, dx, dx + 1});
    else
      spans_.back().to = dx + 1;
  }
  const Rgba paper = canvas.paperColor();
  const std::uint32_t paperWord = Argb(Rgba{paper.r, paper.g, paper.b, 255}.word());
  for (int dy = area.y; dy < area.bottom(); ++dy) {
    const unsigned fy = y_.frac[std::size_t(dy)];
    const int top = y_.index[std::size_t(dy)], bottom = fy ? y_.Second(dy) : top;
    const int a = Row(canvas, top, -1);
    const int b = fy ? Row(canvas, bottom, a) : a;
    const Rgba* r0 = rows_[a].data();
    const Rgba* r1 = rows_[b].data();
    std::uint32_t* o = out + std::size_t(dy - area.y) * stride;  // shown pixel area.x
    for (const Span& span : spans_) {
      // Samples all on bare paper are paper.
      if (span.tile >= 0 && canvas.TileBare(span.tile, top / kTile) &&
          canvas.TileBare(span.tile, bottom / kTile)) {
        std::fill(o + (span.from - area.x), o + (span.to - area.x), paperWord);
        continue;
      }
      for (int dx = span.from; dx < span.to; ++dx) {
        const int sx = ix[dx] - x0_;
        const unsigned f = fx[dx];
        const int s2 = f ? sx + 1 : sx;
        const std::uint32_t p00 = r0[sx].word(), p01 = r0[s2].word(), p10 = r1[sx].word(),
                            p11 = r1[s2].word();
        // Most samples fall where the page is one colour.
        o[dx - area.x] = ((p00 ^ p01) | (p00 ^ p10) | (p00 ^ p11)) == 0
                             ? Argb(p00)
                             : Sample(p00, p01, p10, p11, f, fy);
      }
    }
  }
}

}  // namespace taman
