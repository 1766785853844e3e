// PaintingCanvas: the pixels of one open page and everything that changes them, with no tie to
// the scene (the ColoringCanvas component drives it from pointer input). Four layers make the
// picture, bottom to top: paper colour, tracing guide, the child's paint, outline. Only the paint
// layer changes; the outline decides where fills stop and keeps strokes from its inked pixels.
// The paint is shared with a save that takes it (sharedPaint) and copied only if it is about to
// change while the save still holds it.
//
// Coordinates are page pixels, x right and y down. Every change bumps version() and widens the
// dirty rectangle, which a renderer takes with TakeDirtyRect() to upload only what changed;
// ComposeInto() writes the finished picture (opaque RGBA, see PixelImage) into a buffer of the
// caller's; Composite() keeps one of its own, brought up to date lazily.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.hpp"
#include "platform/canvas/Brush.hpp"
#include "platform/canvas/ChangedTiles.hpp"
#include "platform/canvas/FloodFill.hpp"
#include "platform/canvas/PageLayer.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/canvas/StrokePainter.hpp"
#include "platform/canvas/UndoHistory.hpp"

namespace taman {

class PaintingCanvas {
 public:
  PaintingCanvas();
  // A fresh page of this size: empty paint, no history. Either layer may be null; a layer of
  // another size than the page is ignored. The outline must keep its coverage plane.
  void Open(int width, int height, std::shared_ptr<const PageLayer> outline = nullptr,
            std::shared_ptr<const PageLayer> guide = nullptr);
  // The same from pictures of the layers.
  void Open(int width, int height, const std::shared_ptr<const PixelImage>& outline,
            const std::shared_ptr<const PixelImage>& guide = nullptr);
  // Replaces the paint (a reopened painting, same size as the page); forgets the history.
  bool LoadPaint(PixelImage paint);
  void SetPaperColor(Rgba paper);
  // Replaces the guide layer (null, or one of another size: none); the paint is kept.
  void SetGuide(std::shared_ptr<const PageLayer> guide);
  void SetHistoryOptions(UndoHistory::Options options) { history_.SetOptions(options); }

  // Strokes: Begin, any number of StrokeTo, End. End records one undo step.
  void BeginStroke(Vector2 p, const Brush& brush, float scale, Rgba color);
  void StrokeTo(Vector2 p);
  void EndStroke();
  [[nodiscard]] bool stroking() const noexcept { return stroke_.active(); }
  // One undo step; false when nothing changed (the seed is on a line, outside, or the area
  // already has the colour).
  bool Fill(int x, int y, Rgba color, int tolerance = 40);
  // Paints everything transparent again, as one undo step.
  bool Clear();
  // Puts `paint` (a painting of this page kept elsewhere) in place of the paint, as one undo
  // step; false when it is of another size or changes nothing.
  bool ReplacePaint(const PixelImage& paint);

  bool Undo();
  bool Redo();
  [[nodiscard]] bool HasUndo() const noexcept { return history_.HasUndo(); }
  [[nodiscard]] bool HasRedo() const noexcept { return history_.HasRedo(); }
  [[nodiscard]] const UndoHistory& history() const noexcept { return history_; }

  [[nodiscard]] int width() const noexcept { return paint_->width(); }
  [[nodiscard]] int height() const noexcept { return paint_->height(); }
  [[nodiscard]] const PixelImage& paint() const noexcept { return *paint_; }
  // The paint as it is now, for a save to read while the canvas goes on (it never changes).
  [[nodiscard]] std::shared_ptr<const PixelImage> sharedPaint() const noexcept { return paint_; }
  [[nodiscard]] const std::shared_ptr<const PageLayer>& outline() const noexcept {
    return outline_;
  }
  [[nodiscard]] const std::shared_ptr<const PageLayer>& guide() const noexcept { return guide_; }
  [[nodiscard]] Rgba paperColor() const noexcept { return paper_; }
  // Whether PageLayer::kTile tile (tx, ty) is bare paper: never painted, and no layer draws in it.
  [[nodiscard]] bool TileBare(int tx, int ty) const noexcept;
  // Outline coverage at a pixel (0 without an outline).
  [[nodiscard]] std::uint8_t OutlineAt(int x, int y) const noexcept {
    return outline_ ? outline_->coverageRow(y)[x] : 0;
  }

  // The finished picture, kept in a page-sized image made on first use (a front end that has a
  // buffer of its own composes into it with ComposeInto instead).
  [[nodiscard]] const PixelImage& Composite();
  // The finished picture of `r` into `out` (pixel r.x, r.y), rows `stride` pixels apart.
  void ComposeInto(Rgba* out, std::size_t stride, IntRect r) const;
  [[nodiscard]] std::uint64_t version() const noexcept { return version_; }
  // The area changed since the last call (the whole page after Open).
  IntRect TakeDirtyRect() noexcept { return std::exchange(displayDirty_, {}); }
  // The paint's tiles changed since the last call (none after Open or LoadPaint), for a journal.
  [[nodiscard]] std::vector<IntRect> TakeUnjournalled() { return unjournalled_.Take(); }

  // One pixel of the finished picture from its layers (guide and outline may be null).
  [[nodiscard]] static Rgba ComposePixel(Rgba paper, const Rgba* guide, Rgba paint,
                                         const Rgba* outline) noexcept {
    Rgba c{paper.r, paper.g, paper.b, 255};
    if (guide && guide->a) c = BlendOver(c, *guide);
    if (paint.a) c = BlendOver(c, paint);
    if (outline && outline->a) c = BlendOver(c, *outline);
    return c;
  }
  // The four layers of `r` composed into `out` (all images the same size; layers may be null).
  static void Compose(PixelImage& out, const PixelImage& paint, const PageLayer* guide,
                      const PageLayer* outline, Rgba paper, IntRect r);
  // The same into rows of any buffer: `out` is pixel (r.x, r.y), rows `stride` pixels apart; r
  // must lie inside the layers. `painted`, if given, flags each PageLayer::kTile tile of the
  // paint that may hold anything; the others are not read.
  static void ComposeRows(Rgba* out, std::size_t stride, const PixelImage& paint,
                          const PageLayer* guide, const PageLayer* outline, Rgba paper, IntRect r,
                          const std::uint8_t* painted = nullptr);

 private:
  void Changed(IntRect r);
  void PaintChanged(IntRect r);
  // Forgets which tiles were painted (all of them with `all`).
  void ResetPainted(bool all);
  [[nodiscard]] StrokePainter::Target Target();
  // The paint about to change: a copy of it first while a save still reads it.
  PixelImage& Writable();
  [[nodiscard]] const std::uint8_t* OutlineAlpha() const noexcept {
    return outline_ ? outline_->coverage() : nullptr;
  }
  // The zero plane strokes and fills share, made on first use.
  std::uint8_t* Scratch();

  std::shared_ptr<PixelImage> paint_;
  std::shared_ptr<const PageLayer> outline_;
  std::shared_ptr<const PageLayer> guide_;
  std::vector<std::uint8_t> scratch_;
  Rgba paper_{255, 255, 255, 255};
  UndoHistory history_;
  StrokePainter stroke_;
  FloodFill fill_;
  PixelImage composite_;
  IntRect compositeDirty_;
  IntRect displayDirty_;
  ChangedTiles unjournalled_;
  std::vector<std::uint8_t> painted_;  // a flag a tile that may hold paint
  std::uint64_t version_ = 0;
};

}  // namespace taman
