/*
 * Turns the four edge offsets into a normalised viewport, then sizes and moves the camera so the
 * page, padding included, fits inside it. The result is computed once per Initialize call from the
 * screen, the UI scale and the page's transform at that moment, so a change to any of these needs
 * another call.
 */
#include "platform/canvas/CameraSizeHandler.hpp"

#include <algorithm>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void CameraSizeHandler::Describe(TypeBuilder<CameraSizeHandler>& t) {
  t.Field("left", &CameraSizeHandler::left);
  t.Field("bottom", &CameraSizeHandler::bottom);
  t.Field("right", &CameraSizeHandler::right);
  t.Field("top", &CameraSizeHandler::top);
  t.Field("padding", &CameraSizeHandler::padding);
  t.Field("uiCanvas", &CameraSizeHandler::uiCanvas);
}
TAMAN_REGISTER_COMPONENT(CameraSizeHandler);

float CameraSizeHandler::offsetScale() const {
  const Canvas* ui = uiCanvas.get();
  return ui ? ui->scaleFactor() : 1.0f;
}

void CameraSizeHandler::Initialize(Camera* camera, ColoringCanvas* canvas) {
  if (!camera || !canvas) return;
  const Screen& screen = world().screen();
  const float sw = float(screen.width()), sh = float(screen.height());
  const float k = offsetScale();
  // Offsets become screen pixels here: on a 1920 x 1080 screen with a scale of 1.5, a left offset
  // of 100 takes 150 pixels, and the viewport starts at 150 / 1920, about 0.078.
  const float l = float(left) * k, b = float(bottom) * k;
  const float vw = sw - l - float(right) * k, vh = sh - b - float(top) * k;
  // Returns before the camera is touched, and keeps the divisions below away from zero.
  if (sw <= 0 || sh <= 0 || vw <= 0 || vh <= 0) return;
  camera->viewport = {l / sw, b / sh, vw / sw, vh / sh};

  // The page as the canvas object scales it; the camera keeps its own depth.
  const Vector2 size = canvas->worldSize();
  const Vector3 scale = canvas->object().lossyScale();
  // The absolute value keeps a mirrored page, whose scale is negative, from giving a negative
  // size.
  const float halfW = size.x * std::abs(scale.x) * 0.5f + padding;
  const float halfH = size.y * std::abs(scale.y) * 0.5f + padding;
  const float aspect = camera->aspect();
  // Orthographic size is half the visible height, so the half width is divided by the aspect to
  // compare the two; the larger need wins. For half sizes 3.75 x 5, an aspect of 0.5 needs 7.5,
  // while an aspect of 1 needs only 5.
  camera->orthographicSize = std::max(halfH, aspect > 0 ? halfW / aspect : halfH);
  const Vector3 centre = canvas->object().position();
  const Vector3 at = camera->object().position();
  camera->object().SetPosition({centre.x, centre.y, at.z});
}

}  // namespace taman
