// Camera: an orthographic view of the world. It looks along +z from its object's position and
// shows world y from position.y - halfHeight() to position.y + halfHeight() over its viewport;
// x spans that height times the aspect ratio. halfHeight() is orthographicSize unless the camera
// keeps a minimumWidth: a board laid out for a wide screen then stays whole on a squarer one
// (4:3), which shows more above and below instead of cutting the sides. Screen points are pixels
// with the origin at the bottom-left; their z is the distance in front of the camera.
#pragma once

#include <optional>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/ui/Rect.hpp"

namespace taman {

class World;

class Camera : public Component {
 public:
  float orthographicSize = 5;
  // World units across that always stay in view (0: none).
  float minimumWidth = 0;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // The part of the screen drawn into, as fractions of the screen (0..1).
  Rect viewport{0, 0, 1, 1};
  // Cameras draw in increasing depth; a later camera draws over an earlier one.
  float depth = 0;

  static void Describe(TypeBuilder<Camera>& t);

  // The main camera: the first enabled camera on an active object tagged "MainCamera"; without
  // one, a default camera at (0, 0, -10) of size 5 that every call of this world shares.
  [[nodiscard]] static Camera& Main(World& world);

  // The viewport in screen pixels.
  [[nodiscard]] Rect pixelRect() const;
  // Half the height of the view in world units: orthographicSize, or more when the aspect ratio
  // is too narrow for minimumWidth.
  [[nodiscard]] float halfHeight() const;
  // Viewport width / height, unless SetAspect fixed another ratio.
  [[nodiscard]] float aspect() const;
  void SetAspect(float aspect) noexcept { aspect_ = aspect; }
  void ResetAspect() noexcept { aspect_.reset(); }

  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // A screen point at z 0, i.e. on the camera's own plane.
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector2 screen) const {
    return ScreenToWorldPoint(Vector3(screen));
  }
  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  std::optional<float> aspect_;
};

}  // namespace taman
