// ColoringCanvas: the scene component a child paints on. It shows one page (the selected page,
// else its default page) centred on its object, pixelsPerUnit page pixels to a world unit, and
// turns the primary pointer into strokes of the current brush or, with the fill kind, into
// flood fills. A press over UI, outside its camera's viewport or off the page paints nothing.
//
// The painting is saved after every finished stroke or fill (its changed tiles journalled at
// once, the PNG on PaintingStore's worker), and written out before the canvas goes (page switch,
// scene change, quit); opening a page brings back what was saved of it. Each finished stroke is
// logged ("canvas: stroke N kept, X,Y to X,Y", page pixels) once it is journalled. The front end
// draws the finished picture over the page's world rectangle, composing canvas().TakeDirtyRect()
// again (canvas().ComposeInto) when canvas().version() moves.
//
// Each finished pointer stroke is kept (its page points and the brush's radius) with a count, and
// each page opened is counted, so a component beside the canvas can judge strokes as they come.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PaintingCanvas.hpp"

namespace taman {

class Camera;

class ColoringCanvas : public Component {
 public:
  Ref<LineSettings> lineSettings;
  PageRef defaultPage;
  // The camera pointer positions are read through; none: the camera of a screen camera
  // controller that shows this canvas, else the main camera.
  Ref<Camera> camera;
  float pixelsPerUnit = 160;
  Color paperColor = Color::White();
  int historySteps = 50;
  int historyMegabytes = 32;

  static void Describe(TypeBuilder<ColoringCanvas>& t);
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Saves the page shown and opens `page` (none: the default page).
  void ShowPage(PageRef page);
  void Undo();
  void Redo();
  [[nodiscard]] bool HasUndo() const noexcept { return canvas_.HasUndo(); }
  [[nodiscard]] bool HasRedo() const noexcept { return canvas_.HasRedo(); }
  void ClearPage();
  // Puts `paint` on the page shown as one undo step (undo brings back what was there) and saves
  // it; false when it does not fit the page or changes nothing.
  bool ShowPaint(const PixelImage& paint);
  // Queues a save of the painting when it changed since the last one.
  void Save();
  // Writes the painting now and waits until every queued save is on disk.
  void SaveAndWait();

  [[nodiscard]] const PageRef& page() const noexcept { return page_; }
  [[nodiscard]] PaintingCanvas& canvas() noexcept { return canvas_; }
  [[nodiscard]] const PaintingCanvas& canvas() const noexcept { return canvas_; }
  // The page's size in world units, before the object's scale.
  [[nodiscard]] Vector2 worldSize() const;
  // Page pixels (x right, y down) for a screen point; false when it falls off the page.
  bool ScreenToPage(Vector2 screen, Vector2& pagePoint) const;
  [[nodiscard]] Vector3 PageToWorld(Vector2 pagePoint) const;
  [[nodiscard]] Camera& inputCamera() const;

  struct Stroke {
    std::vector<Vector2> points;  // page pixels, as the pointer went
    float radius = 0;             // of the brush at its scale, page pixels
  };
  // Strokes finished on the page shown, and the latest of them.
  [[nodiscard]] std::uint64_t strokesFinished() const noexcept { return strokesFinished_; }
  [[nodiscard]] const Stroke& lastStroke() const noexcept { return lastStroke_; }
  // Pages opened so far (each ShowPage, and the first page).
  [[nodiscard]] std::uint64_t pagesOpened() const noexcept { return pagesOpened_; }
  // Draws the page's guide again as `guide` shows it (done strokes in another colour).
  void ShowGuide(const TracingGuide& guide);

 private:
  void OpenPage(PageRef page);
  void SaveCurrent(bool wait);
  [[nodiscard]] Vector2 ScreenToPageUnclamped(Vector2 screen) const;
  void ReportSaveErrors();
  void FinishStroke();

  PaintingCanvas canvas_;
  PageRef page_;
  bool opened_ = false;
  bool drawing_ = false;  // a stroke of the pointer is in progress
  std::uint64_t savedVersion_ = 0;
  Stroke stroke_, lastStroke_;
  std::uint64_t strokesFinished_ = 0;
  std::uint64_t pagesOpened_ = 0;
};

}  // namespace taman
