/*
 * Handles a tap on a brush button: the brush goes to the shared LineSettings, then its name goes
 * to the preference store under a key built from the settings' name.
 */
#include "colouring/ChangeBrushOnClickController.hpp"

#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void ChangeBrushOnClickController::Describe(TypeBuilder<ChangeBrushOnClickController>& t) {
  t.Field("lineSettings", &ChangeBrushOnClickController::lineSettings);
  t.Field("Brush", &ChangeBrushOnClickController::Brush);
}
TAMAN_REGISTER_COMPONENT(ChangeBrushOnClickController);

void ChangeBrushOnClickController::OnPointerClick(const PointerEvent&) {
  LineSettings* settings = lineSettings.get();
  if (!settings) return;
  settings->SetBrush(Brush);
  PreferenceStore& prefs = world().prefs();
  // The name is read back from the settings because Brush may be none and would have no name to
  // give.
  Set(prefs, BrushChoiceKey(settings->name), settings->currentBrush()->name);
  prefs.Save();
}

}  // namespace taman
