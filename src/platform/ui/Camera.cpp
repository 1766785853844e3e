/*
 * Converts between screen pixels and world points for an orthographic view. Both conversions go
 * through pixelRect, aspect and halfHeight, so a change to one of these moves both directions
 * together. Nothing is cached, so new field values or a resized screen count from the next call.
 */
#include "platform/ui/Camera.hpp"

#include <algorithm>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/PointerRouter.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("minimumWidth", &Camera::minimumWidth);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("viewport", &Camera::viewport);
  t.Field("depth", &Camera::depth);
}
TAMAN_REGISTER_COMPONENT(Camera);

Camera& Camera::Main(World& world) {
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->object().CompareTag("MainCamera")) return *c;
  return world.pointer().fallbackCamera();
}

Rect Camera::pixelRect() const {
  const Screen& s = world().screen();
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const Rect r = pixelRect();
  // A viewport without height counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::halfHeight() const {
  const float a = aspect();
  if (minimumWidth <= 0 || a <= 0) return orthographicSize;
  // The width shown is 2 * halfHeight * aspect. With size 5 and minimumWidth 16 at 4:3, 8 / 1.333
  // gives 6, and 12 units of height make 16 across; at 16:9 it gives 4.5, so 5 stands.
  return std::max(orthographicSize, minimumWidth * 0.5f / a);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // Viewport position from -1 to 1 on both axes.
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
  const float size = halfHeight();
  const Vector3 offset{nx * size * aspect(), ny * size, screen.z};
  return object().position() + object().rotation().Rotate(offset);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Rect r = pixelRect();
  // Turns the offset into the camera's own axes, undoing the rotation in ScreenToWorldPoint; the
  // object's scale plays no part.
  const Vector3 local = object().rotation().Inverse().Rotate(world - object().position());
  const float halfH = halfHeight();
  const float halfWidth = halfH * aspect();
  const float nx = halfWidth != 0 ? local.x / halfWidth : 0.0f;
  const float ny = halfH != 0 ? local.y / halfH : 0.0f;
  return {r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, local.z};
}

}  // namespace taman
