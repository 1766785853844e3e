/*
 * Connects a component to its World: enabling and disabling deliver paired hooks, and timed work
 * is handed to the World's routines. Each routine starts with an owner key and a watch on the
 * component's life; the key decides which stop call reaches it.
 */
#include "platform/Component.hpp"

#include "platform/SceneObject.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"

namespace taman {

World& Component::world() const noexcept { return object_->world(); }

std::string_view Component::typeName() const noexcept {
  return type_ ? std::string_view(type_->name) : std::string_view("Component");
}

bool Component::isActiveAndEnabled() const noexcept {
  // An object marked for destruction takes no further part in the frame.
  return enabled_ && object_ && object_->activeInHierarchy() && !object_->destroyed() &&
         life_.Alive();
}

// Before Awake, or on an inactive object, only the flag changes and no hook runs here.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) world().TouchHierarchy();
  if (!awoken_ || !object_->activeInHierarchy()) return;
  World& w = world();
  if (on && !enableNotified_) {
    // Set before the hook runs: if OnEnable itself calls SetEnabled(false), the nested call finds
    // the flag true and still delivers OnDisable.
    enableNotified_ = true;
    w.Guarded(*this, "OnEnable", [&] { OnEnable(); });
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    w.Guarded(*this, "OnDisable", [&] { OnDisable(); });
  }
}

RoutineId Component::StartRoutine(TimedRoutine routine) {
  return world().routines().Start(std::move(routine), this, life_.Watch());
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }

void Component::StopAllRoutines() { world().routines().StopAll(this); }

namespace {
// Invoked operations run as routines owned by a per-component key one byte past the component,
// so StopAllRoutines and CancelInvoke stay apart.
const void* InvokeKey(const Component* c) { return reinterpret_cast<const char*>(c) + 1; }

// The name is taken by value because it must outlive the caller across the waits. With delay 2 and
// interval 3, calls fall due about 2, 5 and 8 after the start.
TimedRoutine CallLater(Component& self, std::string op, double delay, double interval,
                       bool repeat) {
  co_await Wait(delay);
  while (true) {
    bool called = false;
    if (self.type())
      for (const OperationInfo* info : self.type()->FindOperations(op))
        if (info->arity == 0 && info->call(self, {})) {
          called = true;
          break;
        }
    // A failed lookup ends a repeating call too, so the message is logged once and not at every
    // interval.
    if (!called) {
      self.world().log().Write(std::string(self.typeName()) + ": no operation '" + op +
                               "' to invoke");
      co_return;
    }
    if (!repeat) co_return;
    co_await Wait(interval);
  }
}
}  // namespace

void Component::InvokeRepeating(std::string operation, double delay, double interval) {
  world().routines().Start(CallLater(*this, std::move(operation), delay, interval, true),
                           InvokeKey(this), life_.Watch());
}

void Component::Invoke(std::string operation, double delay) {
  world().routines().Start(CallLater(*this, std::move(operation), delay, 0, false), InvokeKey(this),
                           life_.Watch());
}

// Stops every pending Invoke and InvokeRepeating of this component, whatever the operation.
void Component::CancelInvoke() { world().routines().StopAll(InvokeKey(this)); }

}  // namespace taman
