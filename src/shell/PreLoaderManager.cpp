#include "shell/PreLoaderManager.hpp"

#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {

void PreLoaderManager::Describe(TypeBuilder<PreLoaderManager>& t) {
  t.Field("delay", &PreLoaderManager::delay);
}
TAMAN_REGISTER_COMPONENT(PreLoaderManager);

void PreLoaderManager::Start() { StartRoutine(IELoadHome()); }

TimedRoutine PreLoaderManager::IELoadHome() {
  co_await Wait(delay);
  world().scenes().LoadScene("home");
}

}  // namespace taman
