/*
 * Keeps undo and redo steps for a layer as compressed tiles. While a step is open, Preserve or
 * PreserveFlat stores each tile once, before it is painted; CommitStep drops the tiles that came
 * out the same and files the rest, and CancelStep puts them all back. Undo and Redo swap a step's
 * stored pixels with the layer's, so one copy serves both directions. Steps before cursor_ can be
 * undone and those from it on redone. A tile belongs to the open step when its tileSerial_ equals
 * serial_.
 */
#include "platform/canvas/UndoHistory.hpp"

#include <cstring>

namespace taman {

namespace {

// The top bit of a header word marks a run; the other 31 bits are the pixel count.
constexpr std::uint32_t kRunFlag = 0x80000000u;
// A run token takes two words, and splitting a literal costs another header. A B B C is 5 words as
// one literal but would be 6 with B B as a run.
constexpr std::size_t kMinRun = 3;  // shorter repeats stay in literals

// Whether the eight pixels at p all have the word v (two at a time, which vectorises).
inline bool EightAre(const void* p, std::uint64_t vv) noexcept {
  std::uint64_t w[4];
  std::memcpy(w, p, sizeof w);
  return ((w[0] ^ vv) | (w[1] ^ vv) | (w[2] ^ vv) | (w[3] ^ vv)) == 0;
}

// Both halves are equal, so the byte order of the machine does not matter to the comparison.
inline std::uint64_t Twice(std::uint32_t v) noexcept { return v | std::uint64_t(v) << 32; }

// Needs i < n, since p[i] is read at once; the result is at least 1.
inline std::size_t RunLength(const std::uint32_t* p, std::size_t i, std::size_t n) noexcept {
  std::size_t j = i + 1;
  // Flat paint makes long runs: look at eight pixels with one branch.
  const std::uint32_t v = p[i];
  const std::uint64_t vv = Twice(v);
  while (j + 8 <= n && EightAre(p + j, vv)) j += 8;
  while (j < n && p[j] == p[i]) ++j;
  return j - i;
}

}  // namespace

void UndoHistory::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounds up so a partly filled last column gets its own tile: if tiles were 64 wide, a width of
  // 130 would give 3 columns.
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  steps_.clear();
  cursor_ = 0;
  bytes_ = 0;
  open_ = false;
  tileSerial_.assign(std::size_t(tilesX_) * tilesY_, 0);
  slot_.assign(tileSerial_.size(), 0);
  place_.assign(tileSerial_.size(), 0);
  serial_ = 1;
  preserved_.clear();
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<Rgba>().swap(pool_);
}

void UndoHistory::SetOptions(Options options) {
  options_ = options;
  EnforceBudget();
}

// Drops the finished steps only; a step being recorded stays open and can still be committed.
void UndoHistory::Clear() {
  steps_.clear();
  cursor_ = 0;
  bytes_ = 0;
}

// Tiles at the right and bottom edges are cut to the page, so callers must use the width and
// height returned here rather than kTile.
IntRect UndoHistory::TileRect(int index) const noexcept {
  const int tx = index % tilesX_, ty = index / tilesX_;
  return IntRect{tx * kTile, ty * kTile, kTile, kTile}.Intersected({0, 0, width_, height_});
}

void UndoHistory::BeginStep(bool keepPixels) {
  if (open_) return;
  open_ = true;
  keepPixels_ = keepPixels;
  // A new serial unmarks all tiles at once, without walking tileSerial_.
  ++serial_;
  preserved_.clear();
  pool_.clear();
}

// Must run before the region's pixels change, because it reads the old ones from the layer.
// Regions may overlap or repeat: the first call for a tile stores it and later ones skip it.
void UndoHistory::Preserve(const PixelImage& layer, IntRect region) {
  if (!open_) return;
  region = region.Intersected({0, 0, width_, height_});
  if (region.empty()) return;
  const int tx0 = region.x / kTile, tx1 = (region.right() - 1) / kTile;
  const int ty0 = region.y / kTile, ty1 = (region.bottom() - 1) / kTile;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      const int index = TileIndex(tx, ty);
      if (tileSerial_[index] == serial_) continue;
      tileSerial_[index] = serial_;
      const IntRect r = TileRect(index);
      place_[index] = int(preserved_.size());
      preserved_.push_back({index, Encode(layer, r)});
      if (!keepPixels_) continue;
      slot_[index] = int(pool_.size() / (kTile * kTile));
      pool_.resize(pool_.size() + kTile * kTile);
      // Taken after the resize, which may move the pool. Rows are kTile apart in the copy even for
      // a cut edge tile.
      Rgba* copy = pool_.data() + std::size_t(slot_[index]) * kTile * kTile;
      for (int y = 0; y < r.h; ++y)
        std::memcpy(static_cast<void*>(copy + std::size_t(y) * kTile), layer.row(r.y + y) + r.x,
                    std::size_t(r.w) * sizeof(Rgba));
    }
}

void UndoHistory::PreserveFlat(const PixelImage& layer, IntRect tile, Rgba before, Rgba after) {
  if (!open_ || tile.empty()) return;
  const bool whole = tile.x % kTile == 0 && tile.y % kTile == 0 && tile.x < width_ &&
                     tile.y < height_ &&
                     TileRect(TileIndex(tile.x / kTile, tile.y / kTile)) == tile;
  // Only a whole tile can be described by one colour, and raw copies need the real pixels, so
  // other cases go the ordinary way. That way reads the layer, so this call too must come before
  // painting.
  if (!whole || keepPixels_) return Preserve(layer, tile);
  const int index = TileIndex(tile.x / kTile, tile.y / kTile);
  if (tileSerial_[index] == serial_) return;
  tileSerial_[index] = serial_;
  place_[index] = int(preserved_.size());
  // These two words are what EncodeScratch makes of a flat tile. The new side's size, 2, and
  // whether it is the same are filled in as well, which spares CommitStep from encoding the tile.
  const std::uint32_t run = kRunFlag | std::uint32_t(tile.w * tile.h);
  preserved_.push_back({index, {run, before.word()}, 2, before == after});
}

// Compares tiles with their old pixels ahead of CommitStep. Call it only when the tiles are final
// for this step: the answer is kept, and a tile found unchanged is dropped at commit even if
// painted afterwards.
void UndoHistory::Settle(const PixelImage& layer, IntRect region) {
  if (!open_) return;
  region = region.Intersected({0, 0, width_, height_});
  if (region.empty()) return;
  for (int ty = region.y / kTile; ty <= (region.bottom() - 1) / kTile; ++ty)
    for (int tx = region.x / kTile; tx <= (region.right() - 1) / kTile; ++tx) {
      const int index = TileIndex(tx, ty);
      if (tileSerial_[index] != serial_) continue;
      Tile& tile = preserved_[std::size_t(place_[index])];
      if (tile.newWords >= 0) continue;  // told already
      EncodeScratch(layer, TileRect(index));
      tile.same = encoded_ == tile.data;
      tile.newWords = std::int32_t(encoded_.size());
    }
}

std::vector<std::uint32_t> UndoHistory::Encode(const PixelImage& layer, IntRect r) {
  EncodeScratch(layer, r);
  return std::vector<std::uint32_t>(encoded_.begin(), encoded_.end());
}

void UndoHistory::EncodeScratch(const PixelImage& layer, IntRect r) {
  // The tile's pixels in one run, then tokens: a header word (run flag, count) followed by one
  // pixel for a run or `count` pixels for a literal.
  const std::size_t n = std::size_t(r.w) * r.h;
  encoded_.clear();
  // A tile of one colour (most of a filled area) is one run, found without copying it.
  const std::uint32_t first = layer.row(r.y)[r.x].word();
  const std::uint64_t twice = Twice(first);
  bool flat = true;
  for (int y = 0; y < r.h && flat; ++y) {
    const Rgba* row = layer.row(r.y + y) + r.x;
    int x = 0;
    for (; x + 8 <= r.w && flat; x += 8) flat = EightAre(row + x, twice);
    for (; x < r.w && flat; ++x) flat = row[x].word() == first;
  }
  if (flat) {
    encoded_.push_back(kRunFlag | std::uint32_t(n));
    encoded_.push_back(first);
    return;
  }
  // Rows are joined without gaps so that a run can continue from the end of one row into the next.
  scratch_.resize(n);
  for (int y = 0; y < r.h; ++y)
    std::memcpy(scratch_.data() + std::size_t(y) * r.w, layer.row(r.y + y) + r.x,
                std::size_t(r.w) * 4);
  const std::uint32_t* p = scratch_.data();
  std::size_t i = 0;
  while (i < n) {
    std::size_t run = RunLength(p, i, n);
    if (run >= kMinRun) {
      encoded_.push_back(kRunFlag | std::uint32_t(run));
      encoded_.push_back(p[i]);
      i += run;
      continue;
    }
    const std::size_t start = i;
    // Short runs are gathered into one literal until a long run or the end. A B B C C C C becomes
    // header 3 with A B B, then a run of 4 with C: six words for seven pixels.
    while (i < n && run < kMinRun) {
      i += run;
      if (i < n) run = RunLength(p, i, n);
    }
    encoded_.push_back(std::uint32_t(i - start));
    encoded_.insert(encoded_.end(), p + start, p + i);
  }
}

void UndoHistory::Decode(const std::vector<std::uint32_t>& data, PixelImage& layer, IntRect r) {
  const std::size_t n = std::size_t(r.w) * r.h;
  scratch_.resize(n);
  std::uint32_t* out = scratch_.data();
  std::size_t k = 0, o = 0;
  while (k < data.size() && o < n) {
    const std::uint32_t header = data[k++];
    // Cut to the room left in the tile, so that a count can never write past the scratch buffer.
    const std::size_t count = std::min<std::size_t>(header & ~kRunFlag, n - o);
    if (header & kRunFlag) {
      std::fill(out + o, out + o + count, data[k++]);
    } else {
      std::memcpy(out + o, data.data() + k, count * 4);
      k += header & ~kRunFlag;
    }
    o += count;
  }
  for (int y = 0; y < r.h; ++y)
    std::memcpy(static_cast<void*>(layer.row(r.y + y) + r.x), out + std::size_t(y) * r.w,
                std::size_t(r.w) * 4);
}

IntRect UndoHistory::CommitStep(const PixelImage& layer) {
  if (!open_) return {};
  open_ = false;
  // Moves on from the step's serial, so its tile marks no longer match.
  ++serial_;
  Step step;
  IntRect changed;
  for (Tile& tile : preserved_) {
    const IntRect r = TileRect(tile.index);
    // One encoder for both sides: equal encodings are equal pixels.
    if (tile.newWords < 0) {
      EncodeScratch(layer, r);
      tile.same = encoded_ == tile.data;
      tile.newWords = std::int32_t(encoded_.size());
    }
    if (tile.same) continue;
    // Undo and redo swap the two sides of a tile, so the step is charged for the larger one.
    step.bytes += sizeof(Tile) + std::max(std::size_t(tile.newWords), tile.data.size()) * 4;
    step.tiles.push_back(std::move(tile));
    changed = changed.United(r);
  }
  EndRecording();
  // A step that changed nothing leaves the history alone, including what could be redone.
  if (step.tiles.empty()) return {};
  // A new step replaces whatever could have been redone.
  while (steps_.size() > cursor_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  step.bytes += sizeof(Step);
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  cursor_ = steps_.size();
  // The cursor is already at the end, so the oldest steps go first. A step larger than the whole
  // budget is itself dropped.
  EnforceBudget();
  return changed;
}

// Puts back every preserved tile and adds no step, so redo stays available. The returned area
// covers all those tiles, changed or not.
IntRect UndoHistory::CancelStep(PixelImage& layer) {
  if (!open_) return {};
  open_ = false;
  ++serial_;
  IntRect restored;
  for (const Tile& tile : preserved_) {
    const IntRect r = TileRect(tile.index);
    Decode(tile.data, layer, r);
    restored = restored.United(r);
  }
  EndRecording();
  return restored;
}

void UndoHistory::EndRecording() {
  preserved_.clear();
  pool_.clear();
  // A long scribble's copies are let go; a few tiles' worth stays for the next stroke.
  if (pool_.capacity() > kKeptPoolTiles * kTile * kTile) std::vector<Rgba>().swap(pool_);
  if (preserved_.capacity() > kKeptPoolTiles) std::vector<Tile>().swap(preserved_);
}

IntRect UndoHistory::Swap(Step& step, PixelImage& layer) {
  IntRect changed;
  for (Tile& t : step.tiles) {
    const IntRect r = TileRect(t.index);
    // The current pixels must be encoded before Decode overwrites them; they become the stored
    // side for the opposite move.
    std::vector<std::uint32_t> current = Encode(layer, r);
    Decode(t.data, layer, r);
    t.data = std::move(current);
    changed = changed.United(r);
  }
  return changed;
}

// The layer must hold what the last commit, undo or redo left in it, because whole tiles are
// exchanged. Nothing happens while a step is open.
IntRect UndoHistory::Undo(PixelImage& layer) {
  if (open_ || cursor_ == 0) return {};
  --cursor_;
  return Swap(steps_[cursor_], layer);
}

IntRect UndoHistory::Redo(PixelImage& layer) {
  if (open_ || cursor_ >= steps_.size()) return {};
  const IntRect changed = Swap(steps_[cursor_], layer);
  ++cursor_;
  return changed;
}

// Drops the oldest undoable steps first, then the redo steps farthest ahead, so the rest remain an
// unbroken chain. With 5 steps, the cursor at 2 and room for 2, both undoable steps go, then the
// last redo step. A negative maxSteps counts as zero and keeps none.
void UndoHistory::EnforceBudget() {
  while (!steps_.empty() && (steps_.size() > std::size_t(std::max(options_.maxSteps, 0)) ||
                             bytes_ > options_.byteBudget)) {
    if (cursor_ > 0) {
      bytes_ -= steps_.front().bytes;
      steps_.erase(steps_.begin());
      --cursor_;
    } else {
      bytes_ -= steps_.back().bytes;
      steps_.pop_back();
    }
  }
}

}  // namespace taman
