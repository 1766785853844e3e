#include "platform/physics/Collider2D.hpp"

#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/physics/Physics2D.hpp"

namespace taman {

void Collider2D::OnEnable() { world().physics().Add(*this); }

void Collider2D::OnDisable() { world().physics().Remove(*this); }

// Destruction also sends OnDisable first; this covers a collider destroyed while it was never
// mirrored, and costs nothing otherwise.
void Collider2D::OnDestroy() { world().physics().Remove(*this); }

ColliderShape Collider2D::WorldShape() const {
  const SceneObject& o = object();
  ColliderShape shape;
  const Vector3 c = o.TransformPoint({offset.x, offset.y, 0});
  shape.center = c.xy();
  shape.depth = c.z;
  // The angle of the object's x axis seen from the front: a z-rotation, and a flip about y
  // turns the axis round, which a box or circle does not notice.
  const Vector3 axis = o.rotation().Rotate({1, 0, 0});
  shape.angle = (axis.x == 0 && axis.y == 0) ? 0.0f : std::atan2(axis.y, axis.x);
  const Vector3 s = o.lossyScale();
  Form({std::fabs(s.x), std::fabs(s.y)}, shape);
  return shape;
}

}  // namespace taman
