#include "platform/canvas/PaintingCanvas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace taman {

PaintingCanvas::PaintingCanvas() { Open(0, 0); }

void PaintingCanvas::Open(int width, int height, std::shared_ptr<const PageLayer> outline,
                          std::shared_ptr<const PageLayer> guide) {
  auto fits = [&](const std::shared_ptr<const PageLayer>& layer) {
    return layer && layer->width() == width && layer->height() == height;
  };
  paint_ = std::make_shared<PixelImage>(width, height);
  outline_ = fits(outline) && outline->coverage() ? std::move(outline) : nullptr;
  guide_ = fits(guide) ? std::move(guide) : nullptr;
  std::vector<std::uint8_t>().swap(scratch_);
  history_.Reset(width, height);
  stroke_.Reset(width, height);
  fill_.Reset(width, height);
  unjournalled_.Reset(width, height);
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

PixelImage& PaintingCanvas::Writable() {
  if (paint_.use_count() > 1)
    paint_ = std::make_shared<PixelImage>(*paint_);
  else
    // The count fell to one when the save let go (a release): its reads of the pixels are over
    // before the writes that follow.
    std::atomic_thread_fence(std::memory_order_acquire);
  return *paint_;
}

std::uint8_t* PaintingCanvas::Scratch() {
  const std::size_t size = std::size_t(width()) * std::size_t(height());
  if (scratch_.size() != size) scratch_.assign(size, 0);
  return scratch_.data();
}

StrokePainter::Target PaintingCanvas::Target() {
  return {Writable(), OutlineAlpha(), history_, Scratch()};
}

void PaintingCanvas::Changed(IntRect r) {
  if (r.empty()) return;
  ++version_;
  compositeDirty_ = compositeDirty_.United(r);
  displayDirty_ = displayDirty_.United(r);
}

void PaintingCanvas::BeginStroke(Vector2 p, const Brush& brush, float scale, Rgba color) {
  if (stroking()) EndStroke();
  if (paint_->empty()) return;
  history_.BeginStep(/*keepPixels=*/true);
  PaintChanged(stroke_.Begin(Target(), p, brush, scale, color));
}

void PaintingCanvas::StrokeTo(Vector2 p) {
  if (stroking()) PaintChanged(stroke_.MoveTo(Target(), p));
}

void PaintingCanvas::EndStroke() {
  if (!stroking()) return;
  PaintChanged(stroke_.End(Target()));
  history_.CommitStep(*paint_);
}

bool PaintingCanvas::Fill(int x, int y, Rgba color, int tolerance) {
  if (stroking()) EndStroke();
  if (paint_->empty()) return false;
  history_.BeginStep();
  PixelImage& paint = Writable();
  fill_.Run(paint, OutlineAlpha(), history_, Scratch(), x, y, color, tolerance);
  const IntRect changed = history_.CommitStep(paint);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Clear() {
  if (stroking()) EndStroke();
  history_.BeginStep();
  PixelImage& paint = Writable();
  history_.Preserve(paint, paint.bounds());
  paint.Fill({});
  const IntRect changed = history_.CommitStep(paint);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::ReplacePaint(const PixelImage& replacement) {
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
  if (stroking()) EndStroke();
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
    Compose(composite_, *paint_, guide_.get(), outline_.get(), paper_, compositeDirty_);
    compositeDirty_ = {};
  }
  return composite_;
}

void PaintingCanvas::ComposeInto(Rgba* out, std::size_t stride, IntRect r) const {
  if (r.Intersected(paint_->bounds()) != r || r.empty()) return;
  ComposeRows(out, stride, *paint_, guide_.get(), outline_.get(), paper_, r);
}

void PaintingCanvas::Compose(PixelImage& out, const PixelImage& paint, const PageLayer* guide,
                             const PageLayer* outline, Rgba paper, IntRect r) {
  r = r.Intersected(out.bounds()).Intersected(paint.bounds());
  if (r.empty()) return;
  ComposeRows(out.row(r.y) + r.x, std::size_t(out.width()), paint, guide, outline, paper, r);
}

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

}  // namespace

void PaintingCanvas::ComposeRows(Rgba* out, std::size_t stride, const PixelImage& paint,
                                 const PageLayer* guide, const PageLayer* outline, Rgba paper,
                                 IntRect r) {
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
  for (int y = r.y; y < r.bottom(); ++y) {
    Rgba* o = out + std::size_t(y - r.y) * stride;  // o[0] is page pixel (r.x, y)
    const int ox = r.x;
    const Rgba* p = paint.row(y);
    const LayerRow g(guide, y, gr), l(outline, y, lr);
    const int right = r.right();
    for (int x = r.x; x < right;) {
      // Most of a page is opaque paint under no line, or bare paper: copied in runs, eight
      // pixels at a time first.
      int e = x;
      while (e + 8 <= right && Eight(p + e).Opaque() && l.ClearEight(e)) e += 8;
      while (e < right && p[e].a == 255 && l.alpha(e) == 0) ++e;
      if (e > x) {
        std::memcpy(static_cast<void*>(o + (x - ox)), p + x,
                    sizeof(Rgba) * static_cast<std::size_t>(e - x));
        x = e;
        continue;
      }
      while (e + 8 <= right && Eight(p + e).Clear() && l.ClearEight(e) && g.ClearEight(e)) e += 8;
      while (e < right && p[e].a == 0 && l.alpha(e) == 0 && g.alpha(e) == 0) ++e;
      if (e > x) {
        FillPixels(o + (x - ox), std::size_t(e - x), bare);
        x = e;
        continue;
      }
      // A line's inked core covers whatever is beneath it.
      if (l.oneColour()) {
        while (e + 8 <= right && l.SolidEight(e)) e += 8;
        while (e < right && l.coverage[e] == 255) ++e;
        if (e > x) {
          FillPixels(o + (x - ox), std::size_t(e - x), l.colour);
          x = e;
          continue;
        }
      }
      const Rgba gp = g.any() ? g.at(x) : Rgba{}, lp = l.any() ? l.at(x) : Rgba{};
      o[x - ox] = ComposePixel(paper, g.any() ? &gp : nullptr, p[x], l.any() ? &lp : nullptr);
      ++x;
    }
  }
}

}  // namespace taman
