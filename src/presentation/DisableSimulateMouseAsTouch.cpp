/*
 * Clears a flag on the world's own input object, so the change reaches beyond this component, and
 * nothing here restores it.
 */
#include "presentation/DisableSimulateMouseAsTouch.hpp"

#include "platform/World.hpp"

namespace taman {

void DisableSimulateMouseAsTouch::Describe(TypeBuilder<DisableSimulateMouseAsTouch>&) {}
TAMAN_REGISTER_COMPONENT(DisableSimulateMouseAsTouch);

void DisableSimulateMouseAsTouch::Start() { world().input().simulateMouseWithTouches = false; }

}  // namespace taman
