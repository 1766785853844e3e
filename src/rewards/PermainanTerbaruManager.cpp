/*
 * Registers the panel component with its two scene fields; the counting and showing are inherited
 * from PromptPanelCounter.
 */
#include "rewards/PermainanTerbaruManager.hpp"

namespace taman {

void PermainanTerbaruManager::Describe(TypeBuilder<PermainanTerbaruManager>& t) {
  t.Field<int>("totalCounterNeeded", &PermainanTerbaruManager::totalCounterNeeded);
  t.Field("panelPermainanTerbaru", &PermainanTerbaruManager::panelPermainanTerbaru);
}
TAMAN_REGISTER_COMPONENT(PermainanTerbaruManager);

}  // namespace taman
