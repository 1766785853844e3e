/*
 * Waits for the set delay in a routine, then opens the chooser if the active session needs one,
 * and "home" otherwise, even without a session.
 */
#include "shell/PreLoaderManager.hpp"

#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/ChildSession.hpp"

namespace taman {

void PreLoaderManager::Describe(TypeBuilder<PreLoaderManager>& t) {
  t.Field("delay", &PreLoaderManager::delay);
}
TAMAN_REGISTER_COMPONENT(PreLoaderManager);

void PreLoaderManager::Start() { StartRoutine(IELoadHome()); }

TimedRoutine PreLoaderManager::IELoadHome() {
  // The session is looked up after this wait, not before.
  co_await Wait(delay);
  // With several children, the one playing is chosen first.
  const ChildSession* session = ChildSession::Active();
  world().scenes().LoadScene(session && session->NeedsChooser() ? "siapa main" : "home");
}

}  // namespace taman
