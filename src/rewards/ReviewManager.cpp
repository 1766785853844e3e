/*
 * Registers the review panel component and its scene fields; PromptPanelCounter does the counting.
 */
#include "rewards/ReviewManager.hpp"

namespace taman {

void ReviewManager::Describe(TypeBuilder<ReviewManager>& t) {
  t.Field<int>("totalCounterNeeded", &ReviewManager::totalCounterNeeded);
  t.Field("panelReview", &ReviewManager::panelReview);
}
TAMAN_REGISTER_COMPONENT(ReviewManager);

}  // namespace taman
