// RectTransform: a user-interface rectangle placed against its parent's rectangle. The anchors
// (fractions of the parent's rectangle) fix a reference area; sizeDelta is what the rectangle
// adds to the anchors' span, and anchoredPosition places its pivot from the anchors' reference
// point. All of it is in canvas units.
//
// The rectangle drives its object's local position (x, y): pivot = anchor reference point +
// anchoredPosition, relative to the parent's pivot. Moving the object from elsewhere (a tween,
// a script) moves the anchored position with it, so layout and motion agree. A new parent keeps
// the anchored position when the local position was left as it was (SetParent without keeping
// the world placement), else the place the move put it. The object's scale and rotation apply
// around the pivot. Under a screen-space canvas world space is screen pixels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/ui/Rect.hpp"

namespace taman {

class Camera;
class Canvas;
class SceneObject;

class RectTransform : public Component {
 public:
  // Set whenever the rectangle's placement changes; whoever watches it clears it.
  mutable bool hasChanged = false;

  static void Describe(TypeBuilder<RectTransform>& t);
  void Awake() override;

  [[nodiscard]] Vector2 anchorMin() const noexcept { return anchorMin_; }
  [[nodiscard]] Vector2 anchorMax() const noexcept { return anchorMax_; }
  [[nodiscard]] Vector2 pivot() const noexcept { return pivot_; }
  [[nodiscard]] Vector2 sizeDelta() const noexcept { return sizeDelta_; }
  [[nodiscard]] Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // All at once (layout groups).
  void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                    Vector2 sizeDelta);

  // Width and height in the object's own units (canvas units before scaling).
  [[nodiscard]] Vector2 size() const;
  // The rectangle in the object's local space, relative to the pivot.
  [[nodiscard]] Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right. Under a screen-space
  // canvas these are screen pixels. The rectangle and its parents are brought up to date first.
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
  // The same as last laid out, for callers that just brought the canvas up to date.
  [[nodiscard]] std::array<Vector3, 4> LaidOutCorners() const;
  // Bounds of the world corners, in screen pixels under a screen-space canvas.
  [[nodiscard]] Rect ScreenRect() const;
  // The same in canvas units, origin at the canvas's bottom-left.
  [[nodiscard]] Rect CanvasRect() const;
  // Whether a screen point falls inside the rectangle as drawn (after scale and rotation).
  [[nodiscard]] bool ContainsScreenPoint(Vector2 screen, bool layOutFirst = true) const;
  // Where along the rectangle's own axes a screen point lies: (0, 0) at the bottom-left corner,
  // (1, 1) at the top-right. False when the rectangle has no area on screen.
  [[nodiscard]] bool ScreenPointToNormalized(Vector2 screen, Vector2& normalized,
                                             bool layOutFirst = true) const;

  // The root canvas this rectangle is drawn on, or null.
  [[nodiscard]] Canvas* canvas() const;

  // Brings the object's local position in line with the anchors (layout passes call it).
  void SyncToParent() const;
  // This rectangle and its parents, top-down, with the grids on the way.
  void SyncChain() const;

  // A world point as a screen point through `camera`; with no camera (a UI drawn straight on
  // the screen) world space already is the screen.
  [[nodiscard]] static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);

 private:
  [[nodiscard]] bool drivenByCanvas() const;
  [[nodiscard]] Vector2 parentSize() const;
  [[nodiscard]] Vector2 parentPivot() const;
  [[nodiscard]] Vector2 AnchorReference() const;
  void Set(Vector2& field, Vector2 v);
  // Takes up a move of the object made from outside since the last write.
  void Absorb() const;
  void Apply() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_;
  mutable Vector2 written_;                             // the local x, y last written to the object
  mutable const SceneObject* writtenParent_ = nullptr;  // the parent it was written under
  mutable bool applied_ = false;
  // size() as last worked out, at this layout revision and screen size.
  mutable Vector2 size_;
  mutable std::uint64_t sizeRevision_ = 0;
  mutable int sizeScreen_[2] = {0, 0};
};

}  // namespace taman
