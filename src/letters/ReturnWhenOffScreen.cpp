#include "letters/ReturnWhenOffScreen.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Camera.hpp"

namespace taman {
namespace {
// The view's half width as the camera draws it: a camera keeping a minimum width grows taller on
// a squarer screen, and its width follows.
float HalfWidth(const Camera& camera) { return camera.halfHeight() * camera.aspect(); }
}  // namespace

void ReturnWhenOffScreen::Describe(TypeBuilder<ReturnWhenOffScreen>& t) {
  t.Field("margin", &ReturnWhenOffScreen::margin);
}
TAMAN_REGISTER_COMPONENT(ReturnWhenOffScreen);

float ReturnWhenOffScreen::leaveX() const {
  const Camera& camera = Camera::Main(world());
  return camera.object().position().x - HalfWidth(camera) - margin;
}

float ReturnWhenOffScreen::returnX() const {
  const Camera& camera = Camera::Main(world());
  return camera.object().position().x + HalfWidth(camera) + margin;
}

void ReturnWhenOffScreen::LateUpdate() {
  SceneObject& o = object();
  const Vector3 p = o.position();
  if (p.x < leaveX()) o.SetPosition({returnX(), p.y, p.z});
}

}  // namespace taman
