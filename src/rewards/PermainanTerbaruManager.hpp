// PermainanTerbaruManager: the new-games panel, shown now and then as the starts of its scene
// are counted ("Permainan Terbaru Counter" against "Total Permainan Terbaru Counter", the
// threshold growing by 7 at each showing).
#pragma once

#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "rewards/PromptPanelCounter.hpp"

namespace taman {

class PermainanTerbaruManager : public PromptPanelCounter {
 public:
  static constexpr int kStep = 7;

  static void Describe(TypeBuilder<PermainanTerbaruManager>& t);

  PermainanTerbaruManager() noexcept
      : PromptPanelCounter(kPermainanTerbaruCounter, kTotalPermainanTerbaruCounter, kStep) {}

  Ref<SceneObject> panelPermainanTerbaru;  // inactive until shown; carries "move in"

 protected:
  [[nodiscard]] Ref<SceneObject> panel() const override { return panelPermainanTerbaru; }
};

}  // namespace taman
