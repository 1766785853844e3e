/*
 * Keeps one controller registered and ties two sliders to two sound sources and the stored
 * volumes. Awake settles which controller stays; Start then loads the settings and copies them to
 * the fields, sliders and sources. From then on the setters take their value from the sliders and
 * do not update the MusicVolume and SfxVolume fields.
 */
#include "audio/SoundController.hpp"

#include "audio/SoundDefaults.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/ui/Slider.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void SoundController::Describe(TypeBuilder<SoundController>& t) {
  t.Field("MusicOn", &SoundController::MusicOn);
  t.Field("MusicVolume", &SoundController::MusicVolume);
  t.Field("SfxOn", &SoundController::SfxOn);
  t.Field("SfxVolume", &SoundController::SfxVolume);
  t.Field("sliderSfx", &SoundController::sliderSfx);
  t.Field("sliderMusic", &SoundController::sliderMusic);
  t.Field("audioSourceMusic", &SoundController::audioSourceMusic);
  t.Field("audioSourceSfx", &SoundController::audioSourceSfx);
  t.Field("flagDestroyOtherWhenExist", &SoundController::flagDestroyOtherWhenExist);
  t.Field("flagDontDestroy", &SoundController::flagDontDestroy);
  t.Operation("SetMusicVolume", &SoundController::SetMusicVolume);
  t.Operation("SetSfxVolume", &SoundController::SetSfxVolume);
}
TAMAN_REGISTER_COMPONENT(SoundController);

void SoundController::Awake() {
  // An empty reference, as after the registered controller is gone, lets the newcomer register
  // without removing anyone.
  if (instance && instance.get() != this) {
    if (!flagDestroyOtherWhenExist) {
      world().Destroy(object());
      return;  // going anyway: no point in keeping it across loads
    }
    world().Destroy(instance->object());
  }
  instance = Ref<SoundController>(this);
  if (flagDontDestroy) world().DontDestroyOnLoad(object());
}

void SoundController::Start() {
  // A newcomer that removed itself on creation is still around until the frame ends.
  if (object().destroyed()) return;
  // Seeded with the fields, so a first run stores the volumes set on this controller, 0.8 and 1.0
  // unless the scene changes them.
  SoundDefaults settings{MusicVolume, SfxVolume};
  const bool firstRun = settings.StoreIfFirstRunThenLoad(world().prefs());
  world().log().Write(firstRun ? "first time" : "not first time");
  MusicVolume = settings.musicVolume;
  SfxVolume = settings.sfxVolume;
  MusicOn = settings.musicOn;
  SfxOn = settings.sfxOn;
  // Without notifying: the slider events are bound to the two setters, which run just below.
  if (sliderMusic) sliderMusic->SetValueWithoutNotify(MusicVolume);
  if (sliderSfx) sliderSfx->SetValueWithoutNotify(SfxVolume);
  // Set here too because the setters below return early when their slider is missing, which would
  // leave the source at its old volume.
  if (audioSourceMusic) audioSourceMusic->volume = MusicVolume;
  if (audioSourceSfx) audioSourceSfx->volume = SfxVolume;
  SetMusicVolume();
  SetSfxVolume();
}

void SoundController::SetMusicVolume() {
  if (!sliderMusic) return;
  const float v = sliderMusic->value();
  if (audioSourceMusic) audioSourceMusic->volume = v;
  Set(world().prefs(), kMusicVolume, v);
}

void SoundController::SetSfxVolume() {
  if (!sliderSfx) return;
  const float v = sliderSfx->value();
  if (audioSourceSfx) audioSourceSfx->volume = v;
  // PlayAudio and PlayAudioPhysic2d read this same preference for each clip, so their next clip
  // follows the slider too.
  Set(world().prefs(), kSfxVolume, v);
}

}  // namespace taman
