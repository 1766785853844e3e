/*
 * Runs two short timed sequences, a greeting begun in Start and a farewell begun by the back key
 * or a bound event. Each pairs a clip on the object's own SoundSource with a wait, and the
 * farewell's wait ends in quitting.
 */
#include "shell/MainManager.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void MainManager::Describe(TypeBuilder<MainManager>& t) {
  t.Field("clipHello", &MainManager::clipHello);
  t.Field("clipJumpaLagi", &MainManager::clipJumpaLagi);
  t.Operation("QuitApplicationWithDelay", &MainManager::QuitApplicationWithDelay);
}
TAMAN_REGISTER_COMPONENT(MainManager);

// Reports only the first problem found, so a missing SoundSource hides an empty clipHello.
std::string MainManager::CheckConfiguration() const {
  if (!GetComponent<SoundSource>()) return "MainManager needs a SoundSource on its own object";
  if (clipHello.empty()) return "MainManager needs at least one clip in clipHello";
  return {};
}

void MainManager::Start() { StartRoutine(IEGreet()); }

void MainManager::Update() {
  if (world().input().state().backKeyDown) QuitApplicationWithDelay();
}

TimedRoutine MainManager::IEGreet() {
  co_await Wait(kGreetingDelay);
  // Range is meaningless for an empty list, so the greeting is skipped.
  if (clipHello.empty()) co_return;
  const int k = world().random().Range(0, static_cast<int>(clipHello.size()));
  PlayOnOwnSource(clipHello[static_cast<std::size_t>(k)]);
}

void MainManager::QuitApplicationWithDelay() {
  PlayOnOwnSource(clipJumpaLagi);
  StartRoutine(IEQuit());
}

TimedRoutine MainManager::IEQuit() {
  co_await Wait(kQuitDelay);
  world().Quit();
}

// There is one source for both clips, so its clip and volume are set anew before every Play.
// Without a source nothing sounds, but the quit countdown still runs.
void MainManager::PlayOnOwnSource(const AudioClipRef& clip) {
  SoundSource* source = GetComponent<SoundSource>();
  if (!source) return;
  // The effects switch is not consulted here: only the stored volume.
  source->clip = clip;
  source->volume = Get(world().prefs(), kSfxVolume);
  source->Play();
}

}  // namespace taman
