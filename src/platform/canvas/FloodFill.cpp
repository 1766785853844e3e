#include "platform/canvas/FloodFill.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/canvas/OutlineLevels.hpp"
#include "platform/canvas/UndoHistory.hpp"

namespace taman {

namespace {

constexpr int kTile = UndoHistory::kTile;
constexpr std::uint64_t kAllArea = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
static_assert(OutlineLevels::kWall == 128, "the eight-wide wall test looks at the top bit");

std::uint64_t Load64(const std::uint8_t* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Premultiplied channels, so that colour differences under low alpha count for little.
struct Premul {
  int r, g, b, a;
  explicit Premul(Rgba p) : r(p.r * p.a / 255), g(p.g * p.a / 255), b(p.b * p.a / 255), a(p.a) {}
};

}  // namespace

void FloodFill::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  tilesX_ = (width + kTile - 1) / kTile;
  tileMarked_.assign(std::size_t(tilesX_) * ((height + kTile - 1) / kTile), 0);
  tileArea_.assign(tileMarked_.size(), 0);
  tileInexact_.assign(tileMarked_.size(), 0);
  tiles_.clear();
}

void FloodFill::TouchTile(int x, int y) noexcept {
  const int index = (y / kTile) * tilesX_ + x / kTile;
  if (!tileMarked_[index]) {
    tileMarked_[index] = 1;
    tiles_.push_back(index);
  }
}

IntRect FloodFill::Run(PixelImage& paint, const std::uint8_t* outlineAlpha, UndoHistory& history,
                       std::uint8_t* marks, int sx, int sy, Rgba color, int tolerance) {
  areaPixels_ = 0;
  if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) return {};
  const int w = width_;
  Rgba* px = paint.data();
  const std::uint8_t* ink = outlineAlpha;
  if (ink && ink[std::size_t(sy) * w + sx] >= OutlineLevels::kWall) return {};

  const Rgba seed = px[std::size_t(sy) * w + sx];
  const std::uint32_t seedWord = seed.word();
  const std::uint64_t seedPair = seedWord | std::uint64_t(seedWord) << 32;
  const Premul s(seed);
  // marks: 1 area, 2 edge beneath paint or line rim.
  auto similar = [&](std::size_t i) __attribute__((always_inline)) {
    const Rgba p = px[i];
    if (p.word() == seedWord) return true;
    const Premul q(p);
    const bool near = std::abs(q.a - s.a) <= tolerance && std::abs(q.r - s.r) <= tolerance &&
                      std::abs(q.g - s.g) <= tolerance && std::abs(q.b - s.b) <= tolerance;
    if (near) {
      const std::size_t x = i % std::size_t(w), y = i / std::size_t(w);
      tileInexact_[(y / kTile) * tilesX_ + x / kTile] = 1;
    }
    return near;
  };
  auto open = [&](std::size_t i) __attribute__((always_inline)) {
    return (!ink || ink[i] < OutlineLevels::kWall) && similar(i);
  };

  // Span fill: a segment says "row y - dy is filled over [xl, xr], look at row y there". Each
  // run found is filled, continues onward, and looks back only where it overhangs its parent,
  // so most pixels are tested once. Every pixel that stops a run is an edge candidate.
  edge_.clear();
  stack_.clear();
  runs_.clear();
  auto test = [&](std::size_t i) __attribute__((always_inline)) {
    if (marks[i]) return false;
    if (open(i)) return true;
    edge_.push_back(std::uint32_t(i));
    return false;
  };
  // Runs go on eight pixels at a time while all eight are unmarked, below a wall and exactly the
  // seed's colour: the same pixels the one-by-one test takes, with no edge among them.
  auto SkipOpen = [&](std::size_t base, int r, int width) __attribute__((always_inline)) {
    while (r + 8 <= width - 1) {
      const std::size_t i = base + r + 1;
      if (Load64(marks + i) != 0 || (ink && (Load64(ink + i) & kHighBits) != 0)) break;
      std::uint64_t p[4];  // two pixels a word: four compares for eight pixels
      std::memcpy(p, px + i, sizeof p);
      if (((p[0] ^ seedPair) | (p[1] ^ seedPair) | (p[2] ^ seedPair) | (p[3] ^ seedPair)) != 0)
        break;
      r += 8;
    }
    return r;
  };
  auto push = [&](int y, int xl, int xr, int dy) {
    if (y >= 0 && y < height_ && xl <= xr) stack_.push_back({y, xl, xr, dy});
  };
  int bx0 = sx, bx1 = sx, by0 = sy, by1 = sy;
  auto fillRun = [&](int y, int l, int r) {
    std::memset(marks + std::size_t(y) * w + l, 1, std::size_t(r - l + 1));
    runs_.push_back({y, l, r, 0});
    areaPixels_ += std::size_t(r - l + 1);
    for (int tx = l / kTile; tx <= r / kTile; ++tx) {
      TouchTile(tx * kTile, y);
      const int from = std::max(l, tx * kTile), to = std::min(r, tx * kTile + kTile - 1);
      tileArea_[(y / kTile) * tilesX_ + tx] += std::uint32_t(to - from + 1);
    }
    bx0 = std::min(bx0, l), bx1 = std::max(bx1, r), by0 = std::min(by0, y), by1 = std::max(by1, y);
  };
  {
    const std::size_t base = std::size_t(sy) * w;
    int l = sx, r = sx;
    while (l > 0 && test(base + l - 1)) --l;
    r = SkipOpen(base, r, w);
    while (r < w - 1 && test(base + r + 1)) ++r;
    fillRun(sy, l, r);
    push(sy + 1, l, r, 1);
    push(sy - 1, l, r, -1);
  }
  while (!stack_.empty()) {
    const Segment seg = stack_.back();
    stack_.pop_back();
    const int y = seg.y;
    const std::size_t base = std::size_t(y) * w;
    int x = seg.xl;
    while (x <= seg.xr) {
      // Most of a segment is often already filled: step over that eight at a time.
      while (x + 8 <= seg.xr + 1 && Load64(marks + base + x) == kAllArea) x += 8;
      while (x <= seg.xr && !test(base + x)) ++x;
      if (x > seg.xr) break;
      int l = x, r = x;
      if (x == seg.xl)
        while (l > 0 && test(base + l - 1)) --l;
      r = SkipOpen(base, r, w);
      while (r < w - 1 && test(base + r + 1)) ++r;
      fillRun(y, l, r);
      push(y + seg.dy, l, r, seg.dy);
      push(y - seg.dy, l, seg.xl - 1, -seg.dy);
      push(y - seg.dy, seg.xr + 1, r, -seg.dy);
      x = r + 2;
    }
  }

  // Edge rings: the fill goes beneath the neighbours that are only partly covered (by a line's
  // soft rim or a stroke's soft edge), and beneath the partly covered pixels next to those.
  auto partial = [&](std::size_t i) {
    const std::uint8_t line = ink ? ink[i] : 0;
    if (line >= OutlineLevels::kWall) return line < 255;
    return px[i].a >= 128 && px[i].a < 255;
  };
  auto mark = [&](std::size_t i) {
    marks[i] = 2;
    ring_.push_back(std::uint32_t(i));
    const int x = int(i % w), y = int(i / w);
    TouchTile(x, y);
    bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
  };
  rim_.clear();
  ring_.clear();
  for (std::uint32_t i : edge_) {
    if (marks[i] || (ink && ink[i] == 255)) continue;
    mark(i);
    if (partial(i) || (px[i].a > 0 && px[i].a < 255)) rim_.push_back(i);
  }
  for (std::uint32_t i : rim_) {
    const int x = int(i % w), y = int(i / w);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= height_) continue;
        const std::size_t j = std::size_t(ny) * w + nx;
        if (!marks[j] && partial(j)) mark(j);
      }
  }

  // A band of tiles at a time, so its pixels are read from memory once: keep the band's touched
  // tiles for undo, write its runs and rings, and let the history look at the new tiles while
  // they are in cache.
  const Rgba solid{color.r, color.g, color.b, color.a};
  const bool opaque = color.a == 255;
  auto byRow = [](const Segment& a, const Segment& b) { return a.y < b.y; };
  std::sort(runs_.begin(), runs_.end(), byRow);
  // The rings by band, counted then placed (there can be tens of thousands of them).
  const int bands = (height_ + kTile - 1) / kTile;
  const std::size_t bandPixels = std::size_t(kTile) * w;
  ringStart_.assign(std::size_t(bands) + 1, 0);
  for (std::uint32_t i : ring_) ++ringStart_[i / bandPixels + 1];
  for (int b = 0; b < bands; ++b) ringStart_[std::size_t(b) + 1] += ringStart_[std::size_t(b)];
  ringByBand_.resize(ring_.size());
  {
    std::vector<std::uint32_t> at(ringStart_.begin(), ringStart_.end() - 1);
    for (std::uint32_t i : ring_) ringByBand_[at[i / bandPixels]++] = i;
  }
  std::sort(tiles_.begin(), tiles_.end());
  std::size_t nextRun = 0, nextTile = 0;
  for (int band = 0; band < bands && nextTile < tiles_.size(); ++band) {
    const std::size_t firstTile = nextTile;
    for (; nextTile < tiles_.size() && tiles_[nextTile] / tilesX_ == band; ++nextTile) {
      const int index = tiles_[nextTile];
      const IntRect tile =
          IntRect{(index % tilesX_) * kTile, band * kTile, kTile, kTile}.Intersected(
              paint.bounds());
      // A tile wholly inside the area, all of it exactly the seed's colour, is one colour
      // before and after: the history is told so and need not read it.
      if (tileArea_[index] == std::uint32_t(tile.w * tile.h) && !tileInexact_[index])
        history.PreserveFlat(paint, tile, seed, opaque ? solid : BlendOver(seed, solid));
      else
        history.Preserve(paint, tile);
      tileMarked_[index] = 0;
      tileArea_[index] = 0;
      tileInexact_[index] = 0;
    }
    if (firstTile == nextTile) continue;
    for (; nextRun < runs_.size() && runs_[nextRun].y / kTile == band; ++nextRun) {
      // The bounds in locals: the stores below could alias the run list otherwise, which keeps
      // the loop from being vectorised.
      const Segment& run = runs_[nextRun];
      const int xl = run.xl, xr = run.xr;
      const std::size_t base = std::size_t(run.y) * w;
      Rgba* row = px + base;
      if (opaque)
        FillPixels(row + xl, std::size_t(xr - xl + 1), solid);
      else
        for (int x = xl; x <= xr; ++x) row[x] = BlendOver(row[x], solid);
      std::memset(marks + base + xl, 0, std::size_t(xr - xl + 1));
    }
    for (std::size_t k = ringStart_[std::size_t(band)]; k < ringStart_[std::size_t(band) + 1];
         ++k) {
      const std::uint32_t i = ringByBand_[k];
      px[i] = BlendOver(solid, px[i]);
      marks[i] = 0;
    }
    for (std::size_t k = firstTile; k < nextTile; ++k) {
      const int index = tiles_[k];
      history.Settle(paint, IntRect{(index % tilesX_) * kTile, band * kTile, kTile, kTile});
    }
  }
  tiles_.clear();
  return {bx0, by0, bx1 - bx0 + 1, by1 - by0 + 1};
}

}  // namespace taman
