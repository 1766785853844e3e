// UndoHistory: the undo and redo steps of one canvas layer, kept as the changed parts of each step
// rather than copies of the whole canvas. The layer is cut into 64 x 64 tiles; while a step is
// open, each tile is copied the first time it is about to change; when the step ends, only the
// tiles that really differ are kept, run-length encoded (paint is mostly flat colour, so a full
// page of one colour costs a few kilobytes). Undo and redo swap a step's tiles with the layer's,
// so each step holds whichever side of itself is not on the canvas.
//
// Memory is bounded: past `maxSteps` or `byteBudget` bytes of encoded tiles, the oldest steps go
// (the farthest redo steps when nothing is left to undo). A step is charged for the larger side
// of each of its tiles, so undoing and redoing never grow the history past its budget. The open
// step keeps each tile's old side encoded as soon as it is preserved, so a full-page fill needs
// no page-sized copy; a step that reads the old pixels while it paints (a stroke) also keeps a
// plain copy of just the tiles it touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/PixelImage.hpp"

namespace taman {

class UndoHistory {
 public:
  static constexpr int kTile = 64;
  struct Options {
    int maxSteps = 50;
    std::size_t byteBudget = std::size_t(32) << 20;
  };

  UndoHistory() = default;
  explicit UndoHistory(Options options) : options_(options) {}
  // Forgets every step and fits the tile grid to a layer of this size.
  void Reset(int width, int height);
  void SetOptions(Options options);
  [[nodiscard]] const Options& options() const noexcept { return options_; }

  // Recording. Preserve() must be called for a region before its pixels change. With
  // `keepPixels`, BeforeRow() gives the old pixels of the preserved tiles while the step is open.
  void BeginStep(bool keepPixels = false);
  [[nodiscard]] bool stepOpen() const noexcept { return open_; }
  void Preserve(const PixelImage& layer, IntRect region);
  // Preserve() for one whole tile (its rectangle within the layer) that the caller knows is all
  // `before` now and will be all `after` when the step ends: nothing is read (other regions,
  // or a step that keeps pixels, are preserved as usual).
  void PreserveFlat(const PixelImage& layer, IntRect tile, Rgba before, Rgba after);
  // The preserved tiles inside `region` will not change again in this step: their new side is
  // looked at now, while the caller has it in cache, instead of when the step ends.
  void Settle(const PixelImage& layer, IntRect region);
  [[nodiscard]] bool IsPreserved(int x, int y) const noexcept {
    return tileSerial_[TileIndex(x / kTile, y / kTile)] == serial_;
  }
  // The old pixels of row y of tile column tx, kTile of them (only for preserved tiles of a step
  // begun with keepPixels).
  [[nodiscard]] const Rgba* BeforeRow(int tx, int y) const noexcept {
    const int slot = slot_[TileIndex(tx, y / kTile)];
    return pool_.data() + (std::size_t(slot) * kTile + std::size_t(y % kTile)) * kTile;
  }
  // Ends the step and returns the area that changed; a step that changed nothing is not kept
  // (and the returned rectangle is empty).
  IntRect CommitStep(const PixelImage& layer);
  // Ends the step by putting the preserved tiles back.
  IntRect CancelStep(PixelImage& layer);

  // Apply one step back or forward; the changed area, empty when there was nothing to do.
  IntRect Undo(PixelImage& layer);
  IntRect Redo(PixelImage& layer);
  [[nodiscard]] bool HasUndo() const noexcept { return cursor_ > 0; }
  [[nodiscard]] bool HasRedo() const noexcept { return cursor_ < steps_.size(); }
  [[nodiscard]] std::size_t undoCount() const noexcept { return cursor_; }
  [[nodiscard]] std::size_t redoCount() const noexcept { return steps_.size() - cursor_; }
  void Clear();

  // Bytes held by the kept steps (encoded tiles and their bookkeeping).
  [[nodiscard]] std::size_t bytes() const noexcept { return bytes_; }
  // Bytes held for recording beside the kept steps: the open step's plain tile copies.
  [[nodiscard]] std::size_t workingBytes() const noexcept {
    return pool_.capacity() * sizeof(Rgba);
  }

 private:
  struct Tile {
    int index;
    std::vector<std::uint32_t> data;  // run-length encoded pixels
    // Told by Settle() before the step ends: the new side's encoded size, and whether it is
    // the same as the old (-1: not told, looked at when the step ends).
    std::int32_t newWords = -1;
    bool same = false;
  };
  struct Step {
    std::vector<Tile> tiles;
    std::size_t bytes = 0;  // charged: the larger side of each tile
  };

  [[nodiscard]] int TileIndex(int tx, int ty) const noexcept { return ty * tilesX_ + tx; }
  [[nodiscard]] IntRect TileRect(int index) const noexcept;
  [[nodiscard]] std::vector<std::uint32_t> Encode(const PixelImage& layer, IntRect r);
  void EncodeScratch(const PixelImage& layer, IntRect r);  // into encoded_
  void Decode(const std::vector<std::uint32_t>& data, PixelImage& layer, IntRect r);
  IntRect Swap(Step& step, PixelImage& layer);
  void EnforceBudget();
  void EndRecording();
  static constexpr std::size_t kKeptPoolTiles = 64;

  Options options_;
  int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<Step> steps_;
  std::size_t cursor_ = 0;  // steps_[0, cursor_) can be undone
  std::size_t bytes_ = 0;

  bool open_ = false;
  bool keepPixels_ = false;
  std::uint32_t serial_ = 1;
  std::vector<std::uint32_t> tileSerial_;  // == serial_ when preserved in the open step
  std::vector<Tile> preserved_;            // the open step's tiles, their old side encoded
  std::vector<int> place_;                 // a preserved tile's place in preserved_
  std::vector<int> slot_;                  // a preserved tile's place in pool_ (keepPixels)
  std::vector<Rgba> pool_;                 // plain copies of the open step's tiles
  std::vector<std::uint32_t> scratch_;
  std::vector<std::uint32_t> encoded_;
};

}  // namespace taman
