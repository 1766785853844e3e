// Helpers shared by the 2D physics tests: objects with colliders, and a component that writes
// down the trigger contacts its object hears of.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/World.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace taman::test {

// Writes "<object name><<other's tag>" for each OnTriggerEnter2D, with the frame it came in.
class TriggerRecorder : public Component {
 public:
  explicit TriggerRecorder(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    log_.push_back(std::to_string(world().time().frameCount) + ":" + object().name() + "<" +
                   other.object().tag());
    if (onEnter) onEnter(other);
  }
  std::function<void(Collider2D&)> onEnter;

 private:
  std::vector<std::string>& log_;
};

inline SceneObject& MakeObject(World& w, const std::string& name, Vector3 pos,
                               const std::string& tag = "Untagged") {
  SceneObject& o = w.CreateObject(name);
  o.SetTag(tag);
  o.SetLocalPosition(pos);
  return o;
}

// A collider of kind C with the fields every kind has set.
template <class C>
C& AddCollider(SceneObject& o, bool trigger, Vector2 offset) {
  auto& c = o.AddComponent<C>();
  c.isTrigger = trigger;
  c.offset = offset;
  return c;
}

inline BoxCollider2D& AddBox(SceneObject& o, Vector2 size = {1, 1}, bool trigger = false,
                             Vector2 offset = {}) {
  auto& c = AddCollider<BoxCollider2D>(o, trigger, offset);
  c.size = size;
  return c;
}

inline CircleCollider2D& AddCircle(SceneObject& o, float radius, bool trigger = false,
                                   Vector2 offset = {}) {
  auto& c = AddCollider<CircleCollider2D>(o, trigger, offset);
  c.radius = radius;
  return c;
}

}  // namespace taman::test
