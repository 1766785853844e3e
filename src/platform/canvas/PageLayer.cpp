/*
 * Packs an RGBA picture into one of two compact forms and can unpack it again. The constructor
 * first scans the pixels to choose: one colour needs just a coverage plane, while several colours
 * go into a pool of 64 x 64 tiles. Both forms also fill a grid of drawn flags, which TileDrawn()
 * reads. ToImage() and the comparison go through at(), so neither depends on the form chosen.
 */
#include "platform/canvas/PageLayer.hpp"

#include <algorithm>
#include <cstring>

namespace taman {

PageLayer::PageLayer(const PixelImage& image, bool coverage)
    : width_(image.width()), height_(image.height()) {
  const std::size_t n = std::size_t(width_) * std::size_t(height_);
  const Rgba* p = image.data();
  // One colour when every pixel is either nothing at all or that colour at some coverage, so
  // at() can make each pixel again exactly.
  bool one = true, found = false;
  std::uint32_t rgb = 0;
  constexpr std::uint32_t kRgb = std::bit_cast<std::uint32_t>(Rgba{255, 255, 255, 0});
  for (std::size_t i = 0; i < n && one; ++i) {
    const std::uint32_t w = p[i].word();
    if (w == 0) continue;
    if (!found) rgb = w & kRgb, found = true;
    // A pixel with alpha 0 but something in its other channels also rules out the one-colour form:
    // at() gives plain zero where coverage is 0, so those channels would be lost.
    one = p[i].a != 0 && (w & kRgb) == rgb;
  }
  if (one || coverage) {
    coverage_.resize(n);
    for (std::size_t i = 0; i < n; ++i) coverage_[i] = p[i].a;
  }
  // Rounded up so that a partial last tile counts: a width of 1200 gives 1263 / 64 = 19 tiles, the
  // last 48 pixels wide.
  const int across = (width_ + kTile - 1) / kTile, down = (height_ + kTile - 1) / kTile;
  drawn_.assign(std::size_t(across) * std::size_t(down), 0);
  if (one) {
    // A picture with nothing drawn ends up here too, as black with zero coverage everywhere.
    colour_ = Rgba::FromWord(rgb | std::bit_cast<std::uint32_t>(Rgba{0, 0, 0, 255}));
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* row = coverageRow(y);
      std::uint8_t* flags = drawn_.data() + std::size_t(y / kTile) * std::size_t(across);
      for (int tx = 0; tx < across; ++tx) {
        const int x0 = tx * kTile, x1 = std::min(x0 + kTile, width_);
        std::uint8_t any = 0;
        for (int x = x0; x < x1; ++x) any |= row[x];
        if (any) flags[tx] = 1;
      }
    }
    return;
  }
  tilesX_ = (width_ + kTile - 1) / kTile;
  const int tilesY = (height_ + kTile - 1) / kTile;
  tiles_.assign(std::size_t(tilesX_) * std::size_t(tilesY), -1);
  for (int ty = 0; ty < tilesY; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) {
      const IntRect r = IntRect{tx * kTile, ty * kTile, kTile, kTile}.Intersected(bounds());
      bool drawn = false;
      for (int y = r.y; y < r.bottom() && !drawn; ++y)
        for (int x = r.x; x < r.right() && !drawn; ++x) drawn = image.at(x, y).word() != 0;
      if (!drawn) continue;
      drawn_[std::size_t(ty) * std::size_t(across) + std::size_t(tx)] = 1;
      // The tile's place is kept as a slot number because the resize below may move the pool.
      const std::size_t slot = pool_.size() / (kTile * kTile);
      tiles_[std::size_t(ty) * std::size_t(tilesX_) + std::size_t(tx)] = std::int32_t(slot);
      pool_.resize(pool_.size() + kTile * kTile);
      for (int y = r.y; y < r.bottom(); ++y)
        std::memcpy(
            static_cast<void*>(pool_.data() + (slot * kTile + std::size_t(y - r.y)) * kTile),
            image.row(y) + r.x, std::size_t(r.w) * sizeof(Rgba));
    }
}

PixelImage PageLayer::ToImage() const {
  PixelImage out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    Rgba* row = out.row(y);
    for (int x = 0; x < width_; ++x) row[x] = at(x, y);
  }
  return out;
}

bool PageLayer::operator==(const PageLayer& o) const noexcept {
  if (width_ != o.width_ || height_ != o.height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (at(x, y) != o.at(x, y)) return false;
  return true;
}

}  // namespace taman
