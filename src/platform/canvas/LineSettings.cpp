/*
 * Describes the stroke settings' fields and setters to the type registry by name, and supplies a
 * round brush while none is set.
 */
#include "platform/canvas/LineSettings.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

void LineSettings::Describe(TypeBuilder<LineSettings>& t) {
  t.Field("name", &LineSettings::name);
  t.Field("brush", &LineSettings::brush);
  t.Field("scale", &LineSettings::scale);
  t.Field("color", &LineSettings::color);
  t.Operation("SetBrush", &LineSettings::SetBrush);
  t.Operation("SetScale", &LineSettings::SetScale);
  t.Operation("SetColor", &LineSettings::SetColor);
}
TAMAN_REGISTER_COMPONENT(LineSettings);

const BrushRef& LineSettings::currentBrush() const {
  // Static, so the reference returned outlives the call.
  static const BrushRef fallback = Brush::Preset("Round Brush");
  return brush ? brush : fallback;
}

}  // namespace taman
