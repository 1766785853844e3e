// Collider2D: the base of the 2D colliders. While it is enabled on an active object the physics
// world mirrors it as a Box2D body that follows the object's world position, z-rotation and
// lossy scale; it can then be found by point queries and report trigger contacts.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/physics/ColliderShape.hpp"

namespace taman {

class Physics2D;

class Collider2D : public Component {
 public:
  // A trigger reports OnTriggerEnter2D when another collider starts to overlap it. Two colliders
  // that are neither triggers report nothing (the scene, not Box2D, moves things).
  bool isTrigger = false;
  // Centre of the shape in the object's local space (so it scales and turns with the object).
  Vector2 offset;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape where the object's transform puts it now.
  [[nodiscard]] ColliderShape WorldShape() const;

 protected:
  // Fills the form of the shape (kind, half extents or radius) for the object's absolute
  // world scale.
  virtual void Form(Vector2 absScale, ColliderShape& shape) const = 0;

  template <class T>
  static void DescribeCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger));
    t.Field("offset", static_cast<Vector2 T::*>(&Collider2D::offset));
  }

 private:
  friend class Physics2D;
  std::uint32_t physicsId_ = 0;  // 0: not mirrored
};

}  // namespace taman
