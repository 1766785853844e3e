/*
 * Connects the pointer, the painting and its storage for one page at a time. Update turns presses
 * into strokes or fills on the PaintingCanvas, and each change ends in SaveCurrent, which compares
 * the canvas's version with the last one queued and passes new work to the shared PaintingStore.
 * OpenPage replaces the layers and paint, so the page before it has to be saved first, as ShowPage
 * does. Undo, redo, clearing and shown paint take the same saving path as strokes.
 */
#include "platform/canvas/ColoringCanvas.hpp"

#include <filesystem>
#include <utility>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/ScreenCameraController.hpp"
#include "platform/canvas/SvgRasterizer.hpp"
#include "platform/ui/Camera.hpp"

namespace taman {

void ColoringCanvas::Describe(TypeBuilder<ColoringCanvas>& t) {
  t.Field("lineSettings", &ColoringCanvas::lineSettings);
  t.Field("defaultPage", &ColoringCanvas::defaultPage);
  t.Field("camera", &ColoringCanvas::camera);
  t.Field("pixelsPerUnit", &ColoringCanvas::pixelsPerUnit);
  t.Field("paperColor", &ColoringCanvas::paperColor);
  t.Field("historySteps", &ColoringCanvas::historySteps);
  t.Field("historyMegabytes", &ColoringCanvas::historyMegabytes);
  t.Operation("ShowPage", &ColoringCanvas::ShowPage);
  t.Operation("Undo", &ColoringCanvas::Undo);
  t.Operation("Redo", &ColoringCanvas::Redo);
  t.Operation("ClearPage", &ColoringCanvas::ClearPage);
  t.Operation("Save", &ColoringCanvas::Save);
}
TAMAN_REGISTER_COMPONENT(ColoringCanvas);

// Does nothing if ShowPage has already opened a page before the component started, so that choice
// is not replaced.
void ColoringCanvas::Start() {
  if (!opened_) OpenPage(PageDescription::Selected() ? PageDescription::Selected() : defaultPage);
}

// Saving comes first because OpenPage discards the current paint. Without a default page either, a
// blank page opens, and SaveCurrent queues nothing for it.
void ColoringCanvas::ShowPage(PageRef page) {
  if (opened_) SaveCurrent(false);
  OpenPage(page ? std::move(page) : defaultPage);
}

void ColoringCanvas::OpenPage(PageRef page) {
  drawing_ = false;
  page_ = std::move(page);
  const int w = page_ ? page_->width : 1200, h = page_ ? page_->height : 1600;
  const std::string label = page_ ? "page '" + page_->name + "'" : "blank page";
  // A layer that cannot be drawn is logged and left null, so the page still opens without it.
  auto draw = [&](const std::string& svg, const char* what,
                  bool coverage) -> std::shared_ptr<const PageLayer> {
    std::string error;
    auto image = SvgRasterizer::Rasterize(svg, w, h, &error);
    if (!image) {
      world().log().Write("canvas: " + label + ": " + what + " not drawn: " + error);
      return nullptr;
    }
    return PageLayer::Of(*image, coverage);
  };
  // The page before it goes, so the new one's layers are not made beside it.
  canvas_.Open(0, 0);
  std::shared_ptr<const PageLayer> outline, guide;
  if (page_ && page_->outline) outline = draw(page_->outline->text(), "outline", true);
  if (page_ && !page_->guide.empty()) guide = draw(page_->guide.ToSvg(w, h), "guide", false);
  canvas_.Open(w, h, std::move(outline), std::move(guide));
  canvas_.SetPaperColor(Rgba::FromColor(paperColor));
  // Both limits are at least 1, whatever the scene says. The shift turns megabytes into bytes: 32
  // becomes 33,554,432.
  canvas_.SetHistoryOptions(
      {std::max(historySteps, 1), std::size_t(std::max(historyMegabytes, 1)) << 20});
  bool behind = false;
  if (page_) {
    std::string error;
    for (const auto& [named, used] : {std::pair{page_->painting, page_->PaintingPath()},
                                      {page_->thumbnail, page_->ThumbnailPath()}})
      if (used.filename() != std::filesystem::path(named).filename())
        world().log().Write("canvas: " + label + ": '" + named +
                            "' in the paintings folder is not a file; the page is saved as '" +
                            used.filename().string() + "' beside it");
    auto saved =
        PaintingStore::Shared().Reopen(page_->PaintingPath(), page_->ThumbnailPath(), w, h, &error);
    // Paint and error are handled separately, so a problem is logged even when a painting did come
    // back.
    if (saved.paint) canvas_.LoadPaint(std::move(*saved.paint));
    if (!error.empty())
      world().log().Write("canvas: " + label + ": saved painting not reopened: " + error);
    behind = saved.behind;
  }
  // Taken after the saved paint is loaded, so reopening a page does not itself count as a change
  // to save.
  savedVersion_ = canvas_.version();
  opened_ = true;
  stroke_ = {};
  ++pagesOpened_;
  // Changes kept only in the journal, or a thumbnail a kill left behind: write both again.
  if (behind) {
    // Puts the saved version back to 0 so that SaveCurrent sees a difference and queues the page
    // although nothing was painted since it opened.
    savedVersion_ = 0;
    SaveCurrent(false);
  }
}

// Rasterises at the open canvas's size so the guide lines up with the paint; when drawing fails,
// the guide already shown stays.
void ColoringCanvas::ShowGuide(const TracingGuide& guide) {
  if (!opened_) return;
  std::string error;
  auto image = SvgRasterizer::Rasterize(guide.ToSvg(canvas_.width(), canvas_.height()),
                                        canvas_.width(), canvas_.height(), &error);
  if (!image) {
    world().log().Write("canvas: guide not drawn again: " + error);
    return;
  }
  canvas_.SetGuide(PageLayer::Of(*image));
}

// The stroke is ended on the canvas and moved to lastStroke_ before saving, and the log line comes
// after Save, so it is written only once the save has been handed over. The count goes up here and
// nowhere else, so fills, undo and redo do not change it.
void ColoringCanvas::FinishStroke() {
  canvas_.EndStroke();
  drawing_ = false;
  lastStroke_ = std::move(stroke_);
  stroke_ = {};
  ++strokesFinished_;
  Save();
  if (!lastStroke_.points.empty()) {
    const Vector2 a = lastStroke_.points.front(), b = lastStroke_.points.back();
    world().log().Write("canvas: stroke " + std::to_string(strokesFinished_) + " kept, " +
                        std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + " to " +
                        std::to_string(int(b.x)) + "," + std::to_string(int(b.y)));
  }
}

// Clearing drawing_ makes Update ignore the rest of a press still held, so no more of it is
// painted until the next press. A save follows only if the canvas reports a change.
void ColoringCanvas::Undo() {
  drawing_ = false;
  if (canvas_.Undo()) Save();
}

void ColoringCanvas::Redo() {
  drawing_ = false;
  if (canvas_.Redo()) Save();
}

void ColoringCanvas::ClearPage() {
  drawing_ = false;
  if (canvas_.Clear()) Save();
}

bool ColoringCanvas::ShowPaint(const PixelImage& paint) {
  drawing_ = false;
  if (!opened_ || !canvas_.ReplacePaint(paint)) return false;
  Save();
  return true;
}

void ColoringCanvas::Save() { SaveCurrent(false); }
void ColoringCanvas::SaveAndWait() { SaveCurrent(true); }

// Ends an open stroke first, so the version and the paint copied for saving include it. With no
// page, or no change since the last save, nothing is queued, but `wait` still flushes saves queued
// earlier.
void ColoringCanvas::SaveCurrent(bool wait) {
  if (canvas_.stroking()) canvas_.EndStroke();
  drawing_ = false;
  PaintingStore& store = PaintingStore::Shared();
  if (page_ && canvas_.version() != savedVersion_) {
    PaintingStore::Job job = PaintingStore::Job::Of(canvas_);
    job.painting = page_->PaintingPath();
    job.thumbnail = page_->ThumbnailPath();
    // In the journal before the frame goes on; the PNG follows on the worker.
    job.journalSequence = store.Journal(job.painting, canvas_.paint(), canvas_.TakeUnjournalled());
    store.SaveLater(std::move(job));
    // Marks the version as queued, not as written: a later failure on the worker reaches the log
    // through ReportSaveErrors and does not reset this.
    savedVersion_ = canvas_.version();
  }
  if (wait) {
    store.Flush();
    ReportSaveErrors();
  }
}

// Takes the store's collected messages and logs them; Update calls it each frame, even before a
// page is open, and a waiting save calls it right after the flush.
void ColoringCanvas::ReportSaveErrors() {
  for (std::string& line : PaintingStore::Shared().TakeErrors())
    world().log().Write("canvas: " + line);
}

void ColoringCanvas::OnDisable() {
  if (opened_) SaveCurrent(true);
}

// After OnDisable has saved, the version check finds nothing new, so this only flushes; it still
// covers a change made in between.
void ColoringCanvas::OnDestroy() {
  if (opened_) SaveCurrent(true);
}

void ColoringCanvas::OnApplicationPause(bool paused) {
  // A phone may end a backgrounded app without another word: the painting is written now.
  if (paused && opened_) SaveCurrent(true);
}

Camera& ColoringCanvas::inputCamera() const {
  if (Camera* c = camera.get()) return *c;
  // Looked up on each call rather than cached, so a controller that is added or pointed at this
  // canvas later is picked up.
  for (ScreenCameraController* s : world().FindObjectsOfType<ScreenCameraController>())
    if (s->canvas.get() == this && s->camera.get()) return *s->camera.get();
  return Camera::Main(world());
}

Vector2 ColoringCanvas::worldSize() const {
  // A zero or negative pixelsPerUnit counts as 1, here and in the conversions below, so they never
  // divide by zero.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  if (opened_) return {canvas_.width() / ppu, canvas_.height() / ppu};
  // Not started yet: the page it is going to open.
  const PageRef next = PageDescription::Selected() ? PageDescription::Selected() : defaultPage;
  return {(next ? next->width : 1200) / ppu, (next ? next->height : 1600) / ppu};
}

// Local space has its origin at the page's centre with y up, page pixels start at the top left
// with y down. On a 1200 x 1600 page at 160 pixels per unit, local (1, 2) becomes (160 + 600, 800
// - 320) = (760, 480).
Vector2 ColoringCanvas::ScreenToPageUnclamped(Vector2 screen) const {
  const Vector3 world = inputCamera().ScreenToWorldPoint(screen);
  const Vector3 local = object().InverseTransformPoint(world);
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  return {local.x * ppu + canvas_.width() * 0.5f, canvas_.height() * 0.5f - local.y * ppu};
}

bool ColoringCanvas::ScreenToPage(Vector2 screen, Vector2& pagePoint) const {
  pagePoint = ScreenToPageUnclamped(screen);
  // The far edges are excluded, so a point that passes can be cut to int and is still a valid
  // pixel index. `pagePoint` is filled in even when the result is false.
  return pagePoint.x >= 0 && pagePoint.y >= 0 && pagePoint.x < canvas_.width() &&
         pagePoint.y < canvas_.height();
}

// The inverse of ScreenToPageUnclamped's second half: page (760, 480) on the same 1200 x 1600 page
// gives local (1, 2), which is then taken to world space.
Vector3 ColoringCanvas::PageToWorld(Vector2 p) const {
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  return object().TransformPoint(
      {(p.x - canvas_.width() * 0.5f) / ppu, (canvas_.height() * 0.5f - p.y) / ppu, 0});
}

void ColoringCanvas::Update() {
  ReportSaveErrors();
  if (!opened_) return;
  const InputState& in = world().input().state();
  const LineSettings* settings = lineSettings.get();
  if (in.pointerDown) {
    // A new press can arrive with the last stroke still open, when release and press fall in one
    // frame; that stroke is finished first so the two are not joined.
    if (drawing_) FinishStroke();
    const Rect view = inputCamera().pixelRect();
    const Vector2 s = in.pointerPosition;
    const bool inView =
        s.x >= view.x && s.y >= view.y && s.x < view.x + view.width && s.y < view.y + view.height;
    Vector2 p;
    if (!in.pointerOverUI && inView && ScreenToPage(s, p)) {
      const BrushRef brush = settings ? settings->currentBrush() : Brush::Preset("Round Brush");
      const Rgba color = Rgba::FromColor(settings ? settings->color : LineSettings::kDefaultColor);
      // A fill acts once, at the press: it leaves drawing_ false, so dragging afterwards does
      // nothing, and it saves only if pixels changed.
      if (brush->isFill()) {
        if (canvas_.Fill(int(p.x), int(p.y), color, brush->tolerance)) Save();
      } else {
        const float scale = settings ? settings->scale : 1.0f;
        canvas_.BeginStroke(p, *brush, scale, color);
        drawing_ = true;
        stroke_ = {{p}, std::max(0.5f, brush->radius * scale)};
      }
    }
  } else if (drawing_) {
    // Unclamped, because a stroke that began on the page may run off it and come back without
    // being cut.
    const Vector2 p = ScreenToPageUnclamped(in.pointerPosition);
    canvas_.StrokeTo(p);
    // A pointer at rest adds no duplicate points to the recorded stroke, although StrokeTo still
    // runs each frame.
    if (stroke_.points.empty() || !(stroke_.points.back() == p)) stroke_.points.push_back(p);
  }
  // Checked after both branches, so a tap pressed and released within one frame is finished in the
  // same Update, with a single point.
  if (drawing_ && !in.pointerHeld) FinishStroke();
}

}  // namespace taman
