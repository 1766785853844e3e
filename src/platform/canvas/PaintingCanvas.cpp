/*
 * Holds one page's paint and runs every edit through the same path. An edit ends any stroke still
 * open, opens a history step, gets the paint through Writable(), changes it and commits the step.
 * The changed area then goes to PaintChanged(), which notes it for the journal, flags its tiles as
 * painted and passes it to Changed() for the version and the dirty rectangles. Composing reads the
 * layers and those tile flags, so a paint change that skipped PaintChanged() could be missing from
 * the picture.
 */
#include "platform/canvas/PaintingCanvas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace taman {

// Opens an empty page so that paint_ is never null: width(), height() and most methods dereference
// it unchecked.
PaintingCanvas::PaintingCanvas() { Open(0, 0); }

void PaintingCanvas::Open(int width, int height, std::shared_ptr<const PageLayer> outline,
                          std::shared_ptr<const PageLayer> guide) {
  auto fits = [&](const std::shared_ptr<const PageLayer>& layer) {
    return layer && layer->width() == width && layer->height() == height;
  };
  paint_ = std::make_shared<PixelImage>(width, height);
  // An outline without a coverage plane is dropped like one of the wrong size, since OutlineAt()
  // reads the plane with no check of its own.
  outline_ = fits(outline) && outline->coverage() ? std::move(outline) : nullptr;
  guide_ = fits(guide) ? std::move(guide) : nullptr;
  // Swapping with an empty vector gives the memory back, which clear() would not; Scratch() makes
  // the plane again when it is needed.
  std::vector<std::uint8_t>().swap(scratch_);
  history_.Reset(width, height);
  stroke_.Reset(width, height);
  fill_.Reset(width, height);
  unjournalled_.Reset(width, height);
  ResetPainted(false);
  // The 0 x 0 image makes the next Composite() build a full picture for the new page.
  composite_ = PixelImage();
  Changed(paint_->bounds());
}

void PaintingCanvas::Open(int width, int height, const std::shared_ptr<const PixelImage>& outline,
                          const std::shared_ptr<const PixelImage>& guide) {
  Open(width, height, outline ? PageLayer::Of(*outline, /*coverage=*/true) : nullptr,
       guide ? PageLayer::Of(*guide) : nullptr);
}

bool PaintingCanvas::LoadPaint(PixelImage paint) {
  if (paint.width() != width() || paint.height() != height()) return false;
  if (stroking()) EndStroke();
  paint_ = std::make_shared<PixelImage>(std::move(paint));
  history_.Reset(width(), height());
  unjournalled_.Reset(width(), height());
  // The loaded pixels are not examined, so every tile is flagged as possibly painted. Changed() is
  // called directly below because PaintChanged() would list the whole page for the journal.
  ResetPainted(true);
  Changed(paint_->bounds());
  return true;
}

void PaintingCanvas::SetPaperColor(Rgba paper) {
  paper_ = {paper.r, paper.g, paper.b, 255};
  Changed(paint_->bounds());
}

void PaintingCanvas::SetGuide(std::shared_ptr<const PageLayer> guide) {
  const bool fits = guide && guide->width() == width() && guide->height() == height();
  guide_ = fits ? std::move(guide) : nullptr;
  Changed(paint_->bounds());
}

// Call this before each change and don't keep the reference across calls: a save may take the
// paint between two moves of a stroke, and the next call then swaps in a copy.
PixelImage& PaintingCanvas::Writable() {
  if (paint_.use_count() > 1)
    paint_ = std::make_shared<PixelImage>(*paint_);
  else
    // The count fell to one when the save let go (a release): its reads of the pixels are over
    // before the writes that follow.
    std::atomic_thread_fence(std::memory_order_acquire);
  return *paint_;
}

// The plane is zeroed only when its size changes, so whoever uses it must leave it all zero for
// the next stroke or fill.
std::uint8_t* PaintingCanvas::Scratch() {
  const std::size_t size = std::size_t(width()) * std::size_t(height());
  if (scratch_.size() != size) scratch_.assign(size, 0);
  return scratch_.data();
}

StrokePainter::Target PaintingCanvas::Target() {
  return {Writable(), OutlineAlpha(), history_, Scratch()};
}

void PaintingCanvas::ResetPainted(bool all) {
  const int across = (width() + PageLayer::kTile - 1) / PageLayer::kTile;
  const int down = (height() + PageLayer::kTile - 1) / PageLayer::kTile;
  painted_.assign(std::size_t(across) * std::size_t(down), all ? 1 : 0);
}

// Has no range check, so the tile must lie within the page. Undo leaves flags set, so a tile that
// is empty again may still count as painted; that costs time but not correctness.
bool PaintingCanvas::TileBare(int tx, int ty) const noexcept {
  const int across = (width() + PageLayer::kTile - 1) / PageLayer::kTile;
  return !painted_[std::size_t(ty) * std::size_t(across) + std::size_t(tx)] &&
         !(outline_ && outline_->TileDrawn(tx, ty)) && !(guide_ && guide_->TileDrawn(tx, ty));
}

void PaintingCanvas::PaintChanged(IntRect r) {
  unjournalled_.Add(r);
  const IntRect in = r.Intersected(paint_->bounds());
  const int across = (width() + PageLayer::kTile - 1) / PageLayer::kTile;
  if (!in.empty())
    for (int ty = in.y / PageLayer::kTile; ty <= (in.bottom() - 1) / PageLayer::kTile; ++ty)
      for (int tx = in.x / PageLayer::kTile; tx <= (in.right() - 1) / PageLayer::kTile; ++tx)
        painted_[std::size_t(ty) * std::size_t(across) + std::size_t(tx)] = 1;
  Changed(r);
}

void PaintingCanvas::Changed(IntRect r) {
  if (r.empty()) return;
  ++version_;
  // Two rectangles are kept because Composite() and TakeDirtyRect() each empty their own, at
  // different times.
  compositeDirty_ = compositeDirty_.United(r);
  displayDirty_ = displayDirty_.United(r);
}

void PaintingCanvas::BeginStroke(Vector2 p, const Brush& brush, float scale, Rgba color) {
  if (stroking()) EndStroke();
  if (paint_->empty()) return;
  // The step stays open until EndStroke() commits it, which is why the other edits end a stroke
  // before they begin a step.
  history_.BeginStep(/*keepPixels=*/true);
  PaintChanged(stroke_.Begin(Target(), p, brush, scale, color));
}

void PaintingCanvas::StrokeTo(Vector2 p) {
  if (stroking()) PaintChanged(stroke_.MoveTo(Target(), p));
}

void PaintingCanvas::EndStroke() {
  if (!stroking()) return;
  // The stroke's last pixels must be in the paint before the step is committed. The area
  // CommitStep() returns is not needed, as each part of the stroke has already reported its own.
  PaintChanged(stroke_.End(Target()));
  history_.CommitStep(*paint_);
}

bool PaintingCanvas::Fill(int x, int y, Rgba color, int tolerance) {
  if (stroking()) EndStroke();
  if (paint_->empty()) return false;
  history_.BeginStep();
  PixelImage& paint = Writable();
  fill_.Run(paint, OutlineAlpha(), history_, Scratch(), x, y, color, tolerance);
  // The committed step tells what really changed; an empty area makes the result false.
  const IntRect changed = history_.CommitStep(paint);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Clear() {
  if (stroking()) EndStroke();
  history_.BeginStep();
  PixelImage& paint = Writable();
  // The old pixels must reach the history before they are overwritten, or the step could not be
  // undone.
  history_.Preserve(paint, paint.bounds());
  paint.Fill({});
  const IntRect changed = history_.CommitStep(paint);
  // This flags the cleared tiles as painted, so the reset has to come after it.
  PaintChanged(changed);
  ResetPainted(false);  // nothing is painted now
  return !changed.empty();
}

bool PaintingCanvas::ReplacePaint(const PixelImage& replacement) {
  // A picture of the wrong size is refused before anything else, so a stroke in progress carries
  // on.
  if (replacement.width() != width() || replacement.height() != height()) return false;
  if (stroking()) EndStroke();
  history_.BeginStep();
  PixelImage& paint = Writable();
  history_.Preserve(paint, paint.bounds());
  paint.CopyRect(replacement, paint.bounds());
  const IntRect changed = history_.CommitStep(paint);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Undo() {
  // Ending the stroke first makes it a step of its own, so undoing in the middle of a stroke takes
  // back that stroke if it changed anything.
  if (stroking()) EndStroke();
  // Checked before Writable() so that having nothing to undo never copies a paint that a save
  // holds.
  if (!history_.HasUndo()) return false;
  const IntRect changed = history_.Undo(Writable());
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Redo() {
  if (stroking()) EndStroke();
  if (!history_.HasRedo()) return false;
  const IntRect changed = history_.Redo(Writable());
  PaintChanged(changed);
  return !changed.empty();
}

const PixelImage& PaintingCanvas::Composite() {
  if (composite_.width() != width() || composite_.height() != height()) {
    composite_ = PixelImage(width(), height());
    compositeDirty_ = paint_->bounds();
  }
  if (!compositeDirty_.empty()) {
    // Clipped because the dirty area is gathered unclipped and may reach past the page.
    const IntRect r = compositeDirty_.Intersected(paint_->bounds());
    if (!r.empty())
      ComposeRows(composite_.row(r.y) + r.x, std::size_t(composite_.width()), *paint_, guide_.get(),
                  outline_.get(), paper_, r, painted_.data());
    compositeDirty_ = {};
  }
  return composite_;
}

void PaintingCanvas::ComposeInto(Rgba* out, std::size_t stride, IntRect r) const {
  // An area that is empty or reaches outside the page is refused whole, leaving the caller's
  // buffer untouched.
  if (r.Intersected(paint_->bounds()) != r || r.empty()) return;
  ComposeRows(out, stride, *paint_, guide_.get(), outline_.get(), paper_, r, painted_.data());
}

void PaintingCanvas::Compose(PixelImage& out, const PixelImage& paint, const PageLayer* guide,
                             const PageLayer* outline, Rgba paper, IntRect r) {
  // Unlike ComposeInto(), this clips the area to both images. It passes no painted flags, so the
  // paint is read in every tile.
  r = r.Intersected(out.bounds()).Intersected(paint.bounds());
  if (r.empty()) return;
  ComposeRows(out.row(r.y) + r.x, std::size_t(out.width()), paint, guide, outline, paper, r);
}

}  // namespace taman
