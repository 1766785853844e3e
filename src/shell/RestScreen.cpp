/*
 * Leads to homeScene by one of two ways: Update polls the play limit, and LetPlay acts on the
 * gate's answer. Both share leaving_, set before the load is requested so that the screen asks for
 * it only once. Start sets off the music and the goodbye routine, and neither holds up leaving.
 */
#include "shell/RestScreen.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "shell/OneShotSound.hpp"
#include "shell/ParentGate.hpp"
#include "shell/PlayTime.hpp"

namespace taman {

void RestScreen::Describe(TypeBuilder<RestScreen>& t) {
  t.Field("clipGoodbye", &RestScreen::clipGoodbye);
  t.Field("goodbyeDelay", &RestScreen::goodbyeDelay);
  t.Field("music", &RestScreen::music);
  t.Field("musicVolume", &RestScreen::musicVolume);
  t.Field("homeScene", &RestScreen::homeScene);
  t.Operation("LetPlay", &RestScreen::LetPlay);
}
TAMAN_REGISTER_COMPONENT(RestScreen);

void RestScreen::Start() {
  if (music && IsOn(world().prefs(), kMusicStatus)) {
    // The scene's level is scaled by the stored setting: 0.2 with a setting of 0.5 plays at 0.1.
    music->volume = musicVolume * Get(world().prefs(), kMusicVolume);
    music->loop = true;
    music->Play();
  }
  StartRoutine(IEGoodbye());
}

TimedRoutine RestScreen::IEGoodbye() {
  co_await Wait(goodbyeDelay);
  if (clipGoodbye)
    PlayOneShot(world(), clipGoodbye, object().position(), Get(world().prefs(), kSfxVolume));
}

void RestScreen::Update() {
  // A new day (or a limit a parent took away) ends the rest.
  if (leaving_ || LimitReached(world())) return;
  leaving_ = true;
  world().log().Write("RestScreen: play time again");
  world().scenes().LoadScene(homeScene);
}

void RestScreen::LetPlay() {
  World& w = world();
  // The callback may run after this screen is gone, so it tests this reference before touching the
  // screen; the day's lift is saved either way.
  Ref<RestScreen> self(this);
  const bool asked = ParentGate::Ask(w, [&w, self] {
    Set(w.prefs(), kLimitLiftedDay, Today(w));
    w.prefs().Save();
    w.log().Write("RestScreen: a parent let the child play on today");
    if (self && !self->leaving_) {
      self->leaving_ = true;
      w.scenes().LoadScene(self->homeScene);
    }
  });
  if (!asked) w.log().Write("RestScreen: no parents' gate in the scene");
}

}  // namespace taman
