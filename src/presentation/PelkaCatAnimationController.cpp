/*
 * Registers the cat as a component of its own; its behaviour is inherited.
 */
#include "presentation/PelkaCatAnimationController.hpp"

namespace taman {

TAMAN_REGISTER_COMPONENT(PelkaCatAnimationController);

}  // namespace taman
