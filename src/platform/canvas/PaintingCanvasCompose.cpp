#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {

namespace {

constexpr std::uint32_t kAlpha = std::bit_cast<std::uint32_t>(Rgba{0, 0, 0, 255});

constexpr std::uint64_t kAlphas = std::uint64_t(kAlpha) << 32 | kAlpha;

// The four words of eight pixels, read two pixels a word.
struct Eight {
  std::uint64_t w[4];
  explicit Eight(const Rgba* p) noexcept { std::memcpy(w, p, sizeof w); }
  // Every pixel opaque.
  [[nodiscard]] bool Opaque() const noexcept {
    return (w[0] & w[1] & w[2] & w[3] & kAlphas) == kAlphas;
  }
  // No pixel with any alpha.
  [[nodiscard]] bool Clear() const noexcept { return ((w[0] | w[1] | w[2] | w[3]) & kAlphas) == 0; }
};

// One row of a layer: its coverage where it keeps one (the quicker test of where it is clear),
// its tiles' rows when it has several colours, else its one colour; none of them for no layer.
struct LayerRow {
  static constexpr int kTile = PageLayer::kTile;
  const std::uint8_t* coverage = nullptr;
  const Rgba* const* tiles = nullptr;  // each tile's row, null where it has nothing drawn
  Rgba colour{};

  // `rows` holds a pointer for each tile column of the layer.
  LayerRow(const PageLayer* layer, int y, const Rgba** rows) noexcept {
    if (!layer) return;
    if (layer->coverage()) coverage = layer->coverageRow(y);
    if (!layer->oneColour()) {
      for (int tx = 0; tx < layer->tilesX(); ++tx) rows[tx] = layer->TileRow(tx, y);
      tiles = rows;
    }
    colour = layer->colour();
  }
  [[nodiscard]] bool any() const noexcept { return tiles || coverage; }
  [[nodiscard]] bool oneColour() const noexcept { return coverage && !tiles; }
  [[nodiscard]] const Rgba* Pixel(int x) const noexcept {
    const Rgba* row = tiles[x / kTile];
    return row ? row + x % kTile : nullptr;
  }
  [[nodiscard]] std::uint8_t alpha(int x) const noexcept {
    if (coverage) return coverage[x];
    if (!tiles) return 0;
    const Rgba* p = Pixel(x);
    return p ? p->a : 0;
  }
  [[nodiscard]] Rgba at(int x) const noexcept {
    if (!tiles) return Rgba{colour.r, colour.g, colour.b, coverage[x]};
    const Rgba* p = Pixel(x);
    return p ? *p : Rgba{};
  }
  // Nothing of the layer over the eight pixels from x.
  [[nodiscard]] bool ClearEight(int x) const noexcept {
    if (coverage) {
      std::uint64_t v;
      std::memcpy(&v, coverage + x, 8);
      return v == 0;
    }
    if (!tiles) return true;
    if (x % kTile <= kTile - 8) {
      const Rgba* row = tiles[x / kTile];
      return !row || Eight(row + x % kTile).Clear();
    }
    for (int k = 0; k < 8; ++k)
      if (alpha(x + k)) return false;
    return true;
  }
  // Full coverage over the eight pixels from x (coverage kept).
  [[nodiscard]] bool SolidEight(int x) const noexcept {
    std::uint64_t v;
    std::memcpy(&v, coverage + x, 8);
    return v == ~std::uint64_t(0);
  }
};

// Paint read where none was ever painted, up to this many pixels at a time.
constexpr int kNothingPixels = 16 * PageLayer::kTile;
const Rgba kNothing[kNothingPixels + PageLayer::kTile] = {};

}  // namespace

void PaintingCanvas::ComposeRows(Rgba* out, std::size_t stride, const PixelImage& paint,
                                 const PageLayer* guide, const PageLayer* outline, Rgba paper,
                                 IntRect r, const std::uint8_t* painted) {
  const Rgba bare{paper.r, paper.g, paper.b, 255};
  // Room for a row pointer per tile column of each layer (pages up to 16384 wide on the stack).
  constexpr int kColumns = 256;
  const Rgba* guideRows[kColumns];
  const Rgba* lineRows[kColumns];
  std::vector<const Rgba*> wide;
  const Rgba** gr = guideRows;
  const Rgba** lr = lineRows;
  if (std::max(guide ? guide->tilesX() : 0, outline ? outline->tilesX() : 0) > kColumns) {
    wide.resize(2 * std::size_t((paint.width() + PageLayer::kTile - 1) / PageLayer::kTile));
    gr = wide.data();
    lr = wide.data() + wide.size() / 2;
  }
  const int across = (paint.width() + PageLayer::kTile - 1) / PageLayer::kTile;
  for (int y = r.y; y < r.bottom(); ++y) {
    Rgba* o = out + std::size_t(y - r.y) * stride;  // o[0] is page pixel (r.x, y)
    const int ox = r.x;
    const LayerRow g(guide, y, gr), l(outline, y, lr);
    // Pixels [from, to) of the row, their paint `p` (p[0] is pixel `from`).
    const auto run = [&](int from, int to, const Rgba* p) {
      for (int x = from; x < to;) {
        // Most of a page is opaque paint under no line, or bare paper: copied in runs, eight
        // pixels at a time first.
        int e = x;
        while (e + 8 <= to && Eight(p + (e - from)).Opaque() && l.ClearEight(e)) e += 8;
        while (e < to && p[e - from].a == 255 && l.alpha(e) == 0) ++e;
        if (e > x) {
          std::memcpy(static_cast<void*>(o + (x - ox)), p + (x - from),
                      sizeof(Rgba) * static_cast<std::size_t>(e - x));
          x = e;
          continue;
        }
        while (e + 8 <= to && Eight(p + (e - from)).Clear() && l.ClearEight(e) && g.ClearEight(e))
          e += 8;
        while (e < to && p[e - from].a == 0 && l.alpha(e) == 0 && g.alpha(e) == 0) ++e;
        if (e > x) {
          FillPixels(o + (x - ox), std::size_t(e - x), bare);
          x = e;
          continue;
        }
        // A line's inked core covers whatever is beneath it.
        if (l.oneColour()) {
          while (e + 8 <= to && l.SolidEight(e)) e += 8;
          while (e < to && l.coverage[e] == 255) ++e;
          if (e > x) {
            FillPixels(o + (x - ox), std::size_t(e - x), l.colour);
            x = e;
            continue;
          }
        }
        const Rgba gp = g.any() ? g.at(x) : Rgba{}, lp = l.any() ? l.at(x) : Rgba{};
        o[x - ox] =
            ComposePixel(paper, g.any() ? &gp : nullptr, p[x - from], l.any() ? &lp : nullptr);
        ++x;
      }
    };
    if (!painted) {
      run(r.x, r.right(), paint.row(y) + r.x);
      continue;
    }
    // Tiles never painted are read as nothing, leaving the paint's pages untouched; where no
    // layer has anything drawn either, they are bare paper.
    const int ty = y / PageLayer::kTile;
    const std::uint8_t* flags = painted + std::size_t(ty) * std::size_t(across);
    const auto kind = [&](int tx) {
      if (flags[tx]) return 0;
      const bool drawn =
          (outline && outline->TileDrawn(tx, ty)) || (guide && guide->TileDrawn(tx, ty));
      return drawn ? 1 : 2;
    };
    for (int x = r.x; x < r.right();) {
      const int tx = x / PageLayer::kTile, k = kind(tx);
      int end = std::min(r.right(), (tx + 1) * PageLayer::kTile);
      while (end < r.right() && kind(end / PageLayer::kTile) == k &&
             (k != 1 || end - x < kNothingPixels))
        end = std::min(r.right(), end + PageLayer::kTile);
      if (k == 0)
        run(x, end, paint.row(y) + x);
      else if (k == 2)
        FillPixels(o + (x - ox), std::size_t(end - x), bare);
      else
        run(x, end, kNothing);
      x = end;
    }
  }
}

}  // namespace taman
