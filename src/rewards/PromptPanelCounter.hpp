// PromptPanelCounter: the shared design of the occasional prompt panels (review request, new
// games). Each start of the component counts one start of its scene in the preference store;
// when the count passes the threshold the panel slides in with its "move in" tween, the count
// starts again from 0 and the threshold grows by a fixed step, so the panel comes back at ever
// longer intervals. Subclasses name the keys, the step and the panel field.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

class SceneObject;

class PromptPanelCounter : public Component {
 public:
  // The first threshold; the stored one replaces it once it exists.
  int totalCounterNeeded = 0;

  void Start() override;

  [[nodiscard]] int currentCounter() const noexcept { return currentCounter_; }

 protected:
  PromptPanelCounter(IntKey counterKey, IntKey thresholdKey, int step) noexcept
      : counterKey_(counterKey), thresholdKey_(thresholdKey), step_(step) {}
  [[nodiscard]] virtual Ref<SceneObject> panel() const = 0;

 private:
  void UpdateCounter();

  IntKey counterKey_;
  IntKey thresholdKey_;
  int step_;
  int currentCounter_ = 0;
};

}  // namespace taman
