// SeaView: the edges of the main camera's view as it draws it, for the sea scene's pieces that
// must stay beyond them (wrapping scenery, the spawn point) or cover it (the sea, the steering
// area). A camera keeping a minimum width grows taller on a squarer screen, and its width follows.
#pragma once

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Camera.hpp"

namespace taman::seaview {

[[nodiscard]] inline float HalfWidth(const Camera& camera) {
  return camera.halfHeight() * camera.aspect();
}
[[nodiscard]] inline float Left(World& world) {
  const Camera& camera = Camera::Main(world);
  return camera.object().position().x - HalfWidth(camera);
}
[[nodiscard]] inline float Right(World& world) {
  const Camera& camera = Camera::Main(world);
  return camera.object().position().x + HalfWidth(camera);
}

}  // namespace taman::seaview
