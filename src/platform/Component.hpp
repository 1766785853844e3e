// Component: the base of every behaviour attached to a SceneObject. It carries the lifecycle hooks
// the World calls in its frame order, the input and contact hooks, and the routine helpers.
#pragma once

#include <string>
#include <string_view>

#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"

namespace taman {

class SceneObject;
class World;
class Collider2D;
struct TypeInfo;

// Where a pointer event happened, in screen pixels (origin bottom-left).
struct PointerEvent {
  float x = 0, y = 0;
  int pointerId = 0;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Lifecycle, in the World's frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app goes to the background (true) or comes back (false); the last chance to keep work.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Input on the object's collider (mouse-style hooks) and through the event system.
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // True for components that take pointer events, so a tap on a child label reaches its button.
  [[nodiscard]] virtual bool ReceivesPointer() const { return false; }
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

  // A scene this component cannot work with is refused at load: say what is wrong (empty when
  // fine). Runs after every field is read, before Awake.
  [[nodiscard]] virtual std::string CheckConfiguration() const { return {}; }

  [[nodiscard]] SceneObject& object() const noexcept { return *object_; }
  [[nodiscard]] World& world() const noexcept;
  [[nodiscard]] const TypeInfo* type() const noexcept { return type_; }
  [[nodiscard]] std::string_view typeName() const noexcept;

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void SetEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const noexcept;
  [[nodiscard]] bool started() const noexcept { return started_; }

  // Routines owned by this component; they end when its object is destroyed.
  RoutineId StartRoutine(TimedRoutine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls the named operation (one without arguments) after `delay`, then every `interval`.
  void InvokeRepeating(std::string operation, double delay, double interval);
  void Invoke(std::string operation, double delay);
  void CancelInvoke();

  [[nodiscard]] const LifeToken& life() const noexcept { return life_; }

  // Convenience for the owning object's lookups.
  template <class T>
  [[nodiscard]] T* GetComponent() const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  LifeToken life_;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable delivered without a matching OnDisable
  std::size_t slot_ = 0;         // index in the World's component list
  std::size_t bucket_ = 0;       // the World's list of components of this exact type
  std::size_t bucketSlot_ = 0;   // index in that list
};

}  // namespace taman
