// BoxCollider2D: an axis-aligned box in the object's space (it turns with the object).
#pragma once

#include "platform/physics/Collider2D.hpp"

namespace taman {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};  // in the object's local units

  static void Describe(TypeBuilder<BoxCollider2D>& t);

 protected:
  void Form(Vector2 absScale, ColliderShape& shape) const override;
};

}  // namespace taman
