/*
 * Keeps the index of the chosen tab in the preferences and restores it by pressing that tab's
 * button, so the button's own listeners do the switching.
 */
#include "colouring/RememberedTab.hpp"

#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Button.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void RememberedTab::Describe(TypeBuilder<RememberedTab>& t) {
  t.Field("key", &RememberedTab::key);
  t.Field("tabs", &RememberedTab::tabs);
  t.Operation("Choose", &RememberedTab::Choose);
}
TAMAN_REGISTER_COMPONENT(RememberedTab);

std::string RememberedTab::CheckConfiguration() const {
  if (key.empty()) return "key is empty: the chosen tab would not be kept";
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (!tabs[i] || !tabs[i]->GetComponent<Button>())
      return "tabs entry " + std::to_string(i) + " is not a button";
  return {};
}

void RememberedTab::Start() {
  // Index 0 needs no press, as the scene opens on it, and an index past the end is dropped: with
  // two tabs, a stored 1 presses the second, while 0, 2 and -1 leave the scene as it is.
  const int stored = Get(world().prefs(), IntKey{key});
  if (stored <= 0 || stored >= static_cast<int>(tabs.size()) || !tabs[stored]) return;
  if (auto* button = tabs[static_cast<std::size_t>(stored)]->GetComponent<Button>())
    button->Press();
}

void RememberedTab::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  Set(world().prefs(), IntKey{key}, index);
}

}  // namespace taman
