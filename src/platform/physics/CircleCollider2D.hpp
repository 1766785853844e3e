// CircleCollider2D: a circle in the object's space. Under an uneven scale it takes the larger of
// the x and y scales, so it stays a circle.
#pragma once

#include "platform/physics/Collider2D.hpp"

namespace taman {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // in the object's local units

  static void Describe(TypeBuilder<CircleCollider2D>& t);

 protected:
  void Form(Vector2 absScale, ColliderShape& shape) const override;
};

}  // namespace taman
