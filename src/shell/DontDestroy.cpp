/*
 * Hands its object to the world's DontDestroyOnLoad when the component starts.
 */
#include "shell/DontDestroy.hpp"

#include "platform/World.hpp"

namespace taman {

void DontDestroy::Describe(TypeBuilder<DontDestroy>&) {}
TAMAN_REGISTER_COMPONENT(DontDestroy);

void DontDestroy::Start() { world().DontDestroyOnLoad(object()); }

}  // namespace taman
