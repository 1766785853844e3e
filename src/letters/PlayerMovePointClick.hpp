// PlayerMovePointClick: steering of the letter-collection character. A press on the object that
// carries it (through that object's collider, usually the whole sea) sends playerGo swimming to
// the pressed point at a constant speed, turned so that its x axis points where it swims and,
// when it swims left, turned over so its top stays up.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class SceneObject;

class PlayerMovePointClick : public Component {
 public:
  static constexpr float kSwimSpeed = 3;  // world units per second

  static void Describe(TypeBuilder<PlayerMovePointClick>& t);

  Ref<SceneObject> playerGo;  // the character to steer
  float angle = 0;            // degrees, the last heading

  void OnMouseDown() override;

  // Steers toward a world point: replaces a move in progress from where the character is.
  void SwimTo(Vector3 worldPoint);

  // The Euler angles that head along `d`: (0, 0, a) to the right, (-180, 0, -a) to the left,
  // a being atan2(d.y, d.x) in degrees.
  [[nodiscard]] static Vector3 Heading(Vector3 d) noexcept;
};

}  // namespace taman
