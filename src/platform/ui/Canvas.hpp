// Canvas: the root of a screen-space user interface. Its rectangles are laid out in canvas units
// on a reference resolution (1280 x 720 by default) scaled to the screen, and its object is
// placed so that world positions under it are screen pixels (origin bottom-left).
//
// Scaling: by default the canvas uses Expand, the factor min(screen w / ref w, screen h / ref h),
// so the whole reference area is always visible and the spare length of the other axis goes to
// the anchors (a 4:3 screen shows a 1280 x 960 canvas). MatchWidthOrHeight blends the two axes
// on a log scale by matchWidthOrHeight (0 width, 1 height, 0.5 the geometric mean); Shrink takes
// the larger factor. A canvas under another canvas is a plain rectangle of its parent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class World;
class UIGraphic;
class GridLayoutGroup;

enum class ScreenMatchMode : int { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in increasing order, so a higher one is on top (and takes taps first).
  int sortingOrder = 0;

  static void Describe(TypeBuilder<Canvas>& t);
  void LateUpdate() override;

  // True unless an ancestor carries a canvas.
  [[nodiscard]] bool isRootCanvas() const;
  [[nodiscard]] Canvas* rootCanvas() const;
  // Screen pixels per canvas unit.
  [[nodiscard]] float scaleFactor() const;
  // The canvas area in canvas units.
  [[nodiscard]] Vector2 size() const;

  // Places the canvas over the screen and brings every rectangle and grid under it up to date.
  // Runs in frame step 4 (before taps are routed) and in LateUpdate (before drawing); the
  // renderer may run it again right before it draws. A pass walks the tree only when the
  // world's layout revision or the canvas's size moved on since the last; else it looks at the
  // grids alone (their settings may be written straight into their fields). Objects moved from
  // outside need no pass: their rectangles take the move up when next asked.
  void UpdateLayout();
  // Whether the last pass still holds: nothing that decides the layout changed since.
  [[nodiscard]] bool layoutCurrent() const;
  // Puts the canvas object at the screen centre with the scale factor (root canvases only).
  void PlaceOnScreen();

  // UI graphics under this canvas in drawing order, first drawn first: a parent before its
  // children, siblings in order. Only active, enabled graphics are listed. Kept until the
  // world's hierarchy revision moves on (checked builds walk the tree again to make sure).
  [[nodiscard]] const std::vector<UIGraphic*>& GraphicsInDrawOrder() const;

  // Active root canvases in drawing order (sorting order, then creation order).
  [[nodiscard]] static std::vector<Canvas*> RootCanvases(World& world);
  static void UpdateAllLayouts(World& world);

 private:
  std::uint64_t laidOutRevision_ = 0;  // the world's layout revision after the last pass
  Vector2 laidOutSize_;
  std::vector<GridLayoutGroup*> grids_;  // under active objects at the last pass
  mutable std::vector<UIGraphic*> drawOrder_;
  mutable std::uint64_t drawOrderRevision_ = 0;  // the hierarchy revision drawOrder_ was made at
};

}  // namespace taman
