/*
 * Passes this button's size to the LineSettings on a tap and logs the value. Awake only reports a
 * missing reference; it does not disable the button.
 */
#include "colouring/ChangeScaleOnClickController.hpp"

#include <sstream>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/LineSettings.hpp"

namespace taman {

void ChangeScaleOnClickController::Describe(TypeBuilder<ChangeScaleOnClickController>& t) {
  t.Field("lineSettings", &ChangeScaleOnClickController::lineSettings);
  t.Field("size", &ChangeScaleOnClickController::size);
}
TAMAN_REGISTER_COMPONENT(ChangeScaleOnClickController);

void ChangeScaleOnClickController::Awake() {
  if (!lineSettings)
    world().log().Write("ChangeScaleOnClickController on '" + object().name() +
                        "': no lineSettings (LineSettings) given; this button cannot set a size");
}

void ChangeScaleOnClickController::OnPointerClick(const PointerEvent&) {
  LineSettings* settings = lineSettings.get();
  // Tested again on each tap, so line settings assigned after Awake still work and a tap without
  // them does nothing, not even log.
  if (!settings) return;
  settings->SetScale(size);
  std::ostringstream line;
  line << "Scale size = " << size;  // shortest form: 1.5, 2, 0.75
  world().log().Write(line.str());
}

}  // namespace taman
