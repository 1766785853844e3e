#include "platform/canvas/PaintingCanvas.hpp"

#include <algorithm>
#include <cstring>

namespace taman {

PaintingCanvas::PaintingCanvas() { Open(0, 0); }

void PaintingCanvas::Open(int width, int height, std::shared_ptr<const PixelImage> outline,
                          std::shared_ptr<const PixelImage> guide) {
  auto fits = [&](const std::shared_ptr<const PixelImage>& layer) {
    return layer && layer->width() == width && layer->height() == height;
  };
  paint_ = PixelImage(width, height);
  outline_ = fits(outline) ? std::move(outline) : nullptr;
  guide_ = fits(guide) ? std::move(guide) : nullptr;
  outlineAlpha_.clear();
  if (outline_) {
    outlineAlpha_.resize(std::size_t(width) * height);
    const Rgba* p = outline_->data();
    for (std::size_t i = 0; i < outlineAlpha_.size(); ++i) outlineAlpha_[i] = p[i].a;
  }
  history_.Reset(width, height);
  stroke_.Reset(width, height);
  fill_.Reset(width, height);
  unjournalled_.Reset(width, height);
  composite_ = PixelImage();
  Changed(paint_.bounds());
}

bool PaintingCanvas::LoadPaint(PixelImage paint) {
  if (paint.width() != width() || paint.height() != height()) return false;
  if (stroking()) EndStroke();
  paint_ = std::move(paint);
  history_.Reset(width(), height());
  unjournalled_.Reset(width(), height());
  Changed(paint_.bounds());
  return true;
}

void PaintingCanvas::SetPaperColor(Rgba paper) {
  paper_ = {paper.r, paper.g, paper.b, 255};
  Changed(paint_.bounds());
}

void PaintingCanvas::SetGuide(std::shared_ptr<const PixelImage> guide) {
  const bool fits = guide && guide->width() == width() && guide->height() == height();
  guide_ = fits ? std::move(guide) : nullptr;
  Changed(paint_.bounds());
}

StrokePainter::Target PaintingCanvas::Target() {
  return {paint_, outlineAlpha_.empty() ? nullptr : outlineAlpha_.data(), history_};
}

void PaintingCanvas::Changed(IntRect r) {
  if (r.empty()) return;
  ++version_;
  compositeDirty_ = compositeDirty_.United(r);
  displayDirty_ = displayDirty_.United(r);
}

void PaintingCanvas::BeginStroke(Vector2 p, const Brush& brush, float scale, Rgba color) {
  if (stroking()) EndStroke();
  if (paint_.empty()) return;
  history_.BeginStep(/*keepPixels=*/true);
  PaintChanged(stroke_.Begin(Target(), p, brush, scale, color));
}

void PaintingCanvas::StrokeTo(Vector2 p) {
  if (stroking()) PaintChanged(stroke_.MoveTo(Target(), p));
}

void PaintingCanvas::EndStroke() {
  if (!stroking()) return;
  PaintChanged(stroke_.End(Target()));
  history_.CommitStep(paint_);
}

bool PaintingCanvas::Fill(int x, int y, Rgba color, int tolerance) {
  if (stroking()) EndStroke();
  history_.BeginStep();
  fill_.Run(paint_, outlineAlpha_.empty() ? nullptr : outlineAlpha_.data(), history_, x, y, color,
            tolerance);
  const IntRect changed = history_.CommitStep(paint_);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Clear() {
  if (stroking()) EndStroke();
  history_.BeginStep();
  history_.Preserve(paint_, paint_.bounds());
  paint_.Fill({});
  const IntRect changed = history_.CommitStep(paint_);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::ReplacePaint(const PixelImage& paint) {
  if (paint.width() != width() || paint.height() != height()) return false;
  if (stroking()) EndStroke();
  history_.BeginStep();
  history_.Preserve(paint_, paint_.bounds());
  paint_.CopyRect(paint, paint_.bounds());
  const IntRect changed = history_.CommitStep(paint_);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Undo() {
  if (stroking()) EndStroke();
  const IntRect changed = history_.Undo(paint_);
  PaintChanged(changed);
  return !changed.empty();
}

bool PaintingCanvas::Redo() {
  if (stroking()) EndStroke();
  const IntRect changed = history_.Redo(paint_);
  PaintChanged(changed);
  return !changed.empty();
}

const PixelImage& PaintingCanvas::Composite() {
  if (composite_.width() != width() || composite_.height() != height()) {
    composite_ = PixelImage(width(), height());
    compositeDirty_ = paint_.bounds();
  }
  if (!compositeDirty_.empty()) {
    Compose(composite_, paint_, guide_.get(), outline_.get(), paper_, compositeDirty_);
    compositeDirty_ = {};
  }
  return composite_;
}

void PaintingCanvas::ComposeInto(Rgba* out, std::size_t stride, IntRect r) const {
  if (r.Intersected(paint_.bounds()) != r || r.empty()) return;
  ComposeRows(out, stride, paint_, guide_.get(), outline_.get(), paper_, r);
}

void PaintingCanvas::Compose(PixelImage& out, const PixelImage& paint, const PixelImage* guide,
                             const PixelImage* outline, Rgba paper, IntRect r) {
  r = r.Intersected(out.bounds()).Intersected(paint.bounds());
  if (r.empty()) return;
  ComposeRows(out.row(r.y) + r.x, std::size_t(out.width()), paint, guide, outline, paper, r);
}

namespace {

constexpr std::uint32_t kAlpha = std::bit_cast<std::uint32_t>(Rgba{0, 0, 0, 255});

// Eight pixels of opaque paint under no line (the common case on a painted page).
inline bool EightPainted(const Rgba* p, const Rgba* l) noexcept {
  std::uint32_t paint = kAlpha, line = 0;
  for (int k = 0; k < 8; ++k) {
    paint &= p[k].word();
    if (l) line |= l[k].word();
  }
  return (paint & kAlpha) == kAlpha && (line & kAlpha) == 0;
}

// Eight pixels of bare paper: no paint, no line, no guide.
inline bool EightBare(const Rgba* p, const Rgba* l, const Rgba* g) noexcept {
  std::uint32_t any = 0;
  for (int k = 0; k < 8; ++k) {
    any |= p[k].word();
    if (l) any |= l[k].word();
    if (g) any |= g[k].word();
  }
  return (any & kAlpha) == 0;
}

}  // namespace

void PaintingCanvas::ComposeRows(Rgba* out, std::size_t stride, const PixelImage& paint,
                                 const PixelImage* guide, const PixelImage* outline, Rgba paper,
                                 IntRect r) {
  const std::uint32_t bareWord = Rgba{paper.r, paper.g, paper.b, 255}.word();
  for (int y = r.y; y < r.bottom(); ++y) {
    Rgba* o = out + std::size_t(y - r.y) * stride;  // o[0] is page pixel (r.x, y)
    const int ox = r.x;
    const Rgba* p = paint.row(y);
    const Rgba* g = guide ? guide->row(y) : nullptr;
    const Rgba* l = outline ? outline->row(y) : nullptr;
    const int right = r.right();
    for (int x = r.x; x < right;) {
      // Most of a page is opaque paint under no line, or bare paper: copied in runs, eight
      // pixels at a time first.
      int e = x;
      while (e + 8 <= right && EightPainted(p + e, l ? l + e : nullptr)) e += 8;
      while (e < right && p[e].a == 255 && (!l || l[e].a == 0)) ++e;
      if (e > x) {
        std::memcpy(static_cast<void*>(o + (x - ox)), p + x,
                    sizeof(Rgba) * static_cast<std::size_t>(e - x));
        x = e;
        continue;
      }
      while (e + 8 <= right && EightBare(p + e, l ? l + e : nullptr, g ? g + e : nullptr)) e += 8;
      while (e < right && p[e].a == 0 && (!l || l[e].a == 0) && (!g || g[e].a == 0)) ++e;
      if (e > x) {
        // Stored as words: std::fill of the four-byte struct goes a byte at a time.
        Rgba* to = o + (x - ox);
        for (int k = 0; k < e - x; ++k) std::memcpy(static_cast<void*>(to + k), &bareWord, 4);
        x = e;
        continue;
      }
      o[x - ox] = ComposePixel(paper, g ? g + x : nullptr, p[x], l ? l + x : nullptr);
      ++x;
    }
  }
}

}  // namespace taman
