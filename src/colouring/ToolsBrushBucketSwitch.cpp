/*
 * Switches the brush on a click, then remembers it, saves the preferences and turns the toggle on;
 * a stored bucket or ink choice stops it before anything changes.
 */
#include "colouring/ToolsBrushBucketSwitch.hpp"

#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "platform/ui/Toggle.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void ToolsBrushBucketSwitch::Describe(TypeBuilder<ToolsBrushBucketSwitch>& t) {
  t.Field("lineSettings", &ToolsBrushBucketSwitch::lineSettings);
  t.Field("brush", &ToolsBrushBucketSwitch::brush);
  t.Field("toggle", &ToolsBrushBucketSwitch::toggle);
}
TAMAN_REGISTER_COMPONENT(ToolsBrushBucketSwitch);

void ToolsBrushBucketSwitch::OnPointerClick(const PointerEvent&) {
  LineSettings* settings = lineSettings.get();
  if (!settings) return;
  PreferenceStore& prefs = world().prefs();
  const std::string stored = Get(prefs, BrushChoiceKey(settings->name));
  if (stored == kBrushBucketTool || stored == kBrushInkTool) return;
  settings->SetBrush(brush);
  // The name is read back from the settings because brush may be none, which stands for the round
  // brush and has no name of its own here.
  Set(prefs, BrushChoiceKey(settings->name), settings->currentBrush()->name);
  prefs.Save();
  if (Toggle* t = toggle.get()) t->SetIsOn(true);
}

}  // namespace taman
