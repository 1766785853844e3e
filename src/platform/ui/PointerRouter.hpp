// PointerRouter: turns the frame's pointer state into press, release and click events on UI
// elements and 2D colliders (frame step 4).
//
// A press goes to what is under the pointer: the top-most raycast-target UI graphic (canvases by
// sorting order; within one, later siblings and deeper children on top), else the first 2D
// collider at that point through the main camera. The event target is the nearest object, from
// there up the parent chain, with a component that ReceivesPointer(); its components get
// OnPointerDown, and a collider's own object gets OnMouseDown. The release sends OnPointerUp to
// the pressed target and OnMouseUp to the pressed collider's object wherever the pointer is, then
// OnPointerClick to the target when the release is over the same target. Only active, enabled
// components of objects not marked for destruction receive anything.
#pragma once

#include <memory>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace taman {

class World;
class SceneObject;
class Camera;
class UIGraphic;
struct InputState;

class PointerRouter {
 public:
  explicit PointerRouter(World& world);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // Frame step 4: lays out the canvases, fills InputState::pointerOverUI (the primary pointer or
  // an active touch is over a raycast-target UI graphic) and delivers the frame's press and
  // release. A press and a release in the same frame are a tap: down, up, then click.
  void Route();

  // The top-most raycast-target UI graphic at a screen point, or null.
  [[nodiscard]] UIGraphic* GraphicAt(Vector2 screen) const;
  [[nodiscard]] bool IsOverUI(Vector2 screen) const { return GraphicAt(screen) != nullptr; }
  // What a press at a screen point would reach: the event target (may be null) and the collider
  // object (null when a UI graphic is hit or no collider is there).
  struct Hit {
    SceneObject* target = nullptr;
    SceneObject* collider = nullptr;
    bool overUI = false;
  };
  [[nodiscard]] Hit HitAt(Vector2 screen) const;

  // The target of the press in progress, or null.
  [[nodiscard]] SceneObject* pressedTarget() const noexcept { return pressedTarget_.get(); }
  [[nodiscard]] bool pressing() const noexcept { return pressing_; }

  // The camera used when the scene has no main camera: at (0, 0, -10), size 5. It lives on an
  // object of its own outside the scene, so it gets no frame hooks and no finds return it.
  [[nodiscard]] Camera& fallbackCamera();

 private:
  void Press(const InputState& in);
  void Release(const InputState& in);
  template <class F>
  void Send(SceneObject* object, const char* hook, F&& call);

  World& world_;
  bool pressing_ = false;
  Ref<SceneObject> pressedTarget_;
  Ref<SceneObject> pressedCollider_;
  std::unique_ptr<SceneObject> fallbackObject_;
  Camera* fallbackCamera_ = nullptr;
};

}  // namespace taman
