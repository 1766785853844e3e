/*
 * Counts scene starts in the preference store and shows the subclass's panel when the count
 * exceeds the threshold.
 */
#include "rewards/PromptPanelCounter.hpp"

#include <string>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman {

void PromptPanelCounter::Start() {
  PreferenceStore& store = world().prefs();
  currentCounter_ = Get(store, counterKey_);
  if (Has(store, thresholdKey_)) totalCounterNeeded = Get(store, thresholdKey_);
  UpdateCounter();
}

void PromptPanelCounter::UpdateCounter() {
  PreferenceStore& store = world().prefs();
  ++currentCounter_;
  Set(store, counterKey_, currentCounter_);
  world().log().Write("counter = " + std::to_string(currentCounter_));
  // With a threshold of 5, counts 1 to 5 stop here and the sixth start shows the panel.
  if (currentCounter_ <= totalCounterNeeded) return;
  // The raised threshold goes only to the store; the next Start reads it.
  Set(store, thresholdKey_, totalCounterNeeded + step_);
  Set(store, counterKey_, 0);
  if (Ref<SceneObject> shown = panel()) {
    shown->SetActive(true);
    world().tweens().Play(*shown, "move in");
  }
}

}  // namespace taman
