// ReviewManager: the review panel, shown now and then as the starts of its scene are counted
// ("Review Counter" against "Total Review Counter", threshold growing by 10 at each showing).
#pragma once

#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "rewards/PromptPanelCounter.hpp"

namespace taman {

class ReviewManager : public PromptPanelCounter {
 public:
  static constexpr int kStep = 10;

  static void Describe(TypeBuilder<ReviewManager>& t);

  ReviewManager() noexcept : PromptPanelCounter(kReviewCounter, kTotalReviewCounter, kStep) {}

  Ref<SceneObject> panelReview;  // inactive until shown; carries "move in"

 protected:
  [[nodiscard]] Ref<SceneObject> panel() const override { return panelReview; }
};

}  // namespace taman
