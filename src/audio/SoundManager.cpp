/*
 * Keeps the sound settings in step with the preference store and drives the registered music
 * source and the effects. InitializeSound has to run before the fields reflect stored settings;
 * until then they hold the class defaults. Each setter changes the field and the store together,
 * and the music ones also change the live source. Effects go through TempAudio, which gives each
 * its own object, so no list of them is kept here.
 */
#include "audio/SoundManager.hpp"

#include <string>

#include "audio/SoundDefaults.hpp"
#include "audio/TempAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
  t.Field("MusicOn", &SoundManager::MusicOn);
  t.Field("MusicVolume", &SoundManager::MusicVolume);
  t.Field("SfxOn", &SoundManager::SfxOn);
  t.Field("SfxVolume", &SoundManager::SfxVolume);
  t.Operation("InitializeSound", &SoundManager::InitializeSound);
  t.Operation("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic);
  t.Operation("PauseUnpauseBackgroundMusic", &SoundManager::PauseUnpauseBackgroundMusic);
  t.Operation("SetMusicVolume", &SoundManager::SetMusicVolume);
  t.Operation("SetSfxVolume", &SoundManager::SetSfxVolume);
  t.Operation("SetOnOffMusic", &SoundManager::SetOnOffMusic);
  t.Operation("SetOnOffSfx", &SoundManager::SetOnOffSfx);
  // PlaySound is overloaded, so a cast picks each member; both are registered under one name and
  // differ in their argument lists.
  t.Operation("PlaySound",
              static_cast<Ref<SoundSource> (SoundManager::*)(AudioClipRef, Vector3, bool)>(
                  &SoundManager::PlaySound));
  t.Operation("PlaySound", static_cast<Ref<SoundSource> (SoundManager::*)(AudioClipRef, bool)>(
                               &SoundManager::PlaySound));
  t.Operation("StopLoopingSound", &SoundManager::StopLoopingSound);
}
TAMAN_REGISTER_COMPONENT(SoundManager);

void SoundManager::InitializeSound() {
  // Only the two volumes are handed in, to be stored on a first run; the switches start false and
  // are filled by the load.
  SoundDefaults settings{MusicVolume, SfxVolume};
  settings.StoreIfFirstRunThenLoad(world().prefs());
  MusicVolume = settings.musicVolume;
  SfxVolume = settings.sfxVolume;
  MusicOn = settings.musicOn;
  SfxOn = settings.sfxOn;
}

void SoundManager::PlayBackgroundMusic(Ref<SoundSource> Music) {
  // With music off the new source is not even registered: switching on later replays the old one.
  if (!MusicOn) return;
  // The old source is stopped before its reference is overwritten, as nothing here could reach it
  // afterwards. An empty Music therefore silences the old one and leaves none registered.
  if (_backgroundMusic) _backgroundMusic->Stop();
  _backgroundMusic = Music;
  if (!_backgroundMusic) return;
  _backgroundMusic->volume = MusicVolume;
  _backgroundMusic->loop = true;
  _backgroundMusic->Play();
}

void SoundManager::PauseUnpauseBackgroundMusic() {
  // With music off nothing is resumed or stored, so the stored pause state stays as the last real
  // pause or resume left it.
  if (!MusicOn || !_backgroundMusic) return;
  if (_backgroundMusic->isPlaying()) {
    _backgroundMusic->Pause();
    Set(world().prefs(), kMusicPause, kMusicPausePaused);
  } else {
    // Resumes a paused source where it was; one that had stopped starts over.
    if (_backgroundMusic->isPaused())
      _backgroundMusic->UnPause();
    else
      _backgroundMusic->Play();
    Set(world().prefs(), kMusicPause, kMusicPausePlaying);
  }
}

void SoundManager::SetMusicVolume(float volume) {
  if (!_backgroundMusic) return;
  MusicVolume = volume;
  _backgroundMusic->volume = volume;
  Set(world().prefs(), kMusicVolume, volume);
}

void SoundManager::SetSfxVolume(float volume) {
  SfxVolume = volume;
  Set(world().prefs(), kSfxVolume, volume);
}

bool SoundManager::SetOnOffMusic() {
  const bool wasOn = MusicOn;
  MusicOn = !MusicOn;
  if (wasOn) {
    // The source stays registered while stopped, which is what lets the next call replay it.
    if (_backgroundMusic) _backgroundMusic->Stop();
    Set(world().prefs(), kMusicStatus, 0);
    return false;
  }
  // If no source was registered, the switch still turns on, and music starts with the next
  // PlayBackgroundMusic.
  if (_backgroundMusic) _backgroundMusic->Play();
  Set(world().prefs(), kMusicStatus, 1);
  return true;
}

void SoundManager::SetOnOffSfx() {
  SfxOn = !SfxOn;
  Set(world().prefs(), kSfxStatus, SfxOn ? 1 : 0);
}

Ref<SoundSource> SoundManager::PlaySound(AudioClipRef sfx, Vector3 location, bool loop) {
  // Callers get an empty reference while effects are off and must test it before use. For a
  // looping sound the returned reference is what StopLoopingSound needs to end it.
  if (!SfxOn) return {};
  return TempAudio::Play(world(), std::move(sfx), location, SfxVolume, loop);
}

Ref<SoundSource> SoundManager::PlaySound(AudioClipRef sfx, bool loop) {
  if (!SfxOn) return {};
  return TempAudio::Play(world(), std::move(sfx), Vector3{}, SfxVolume, loop);
}

// Destroys the whole object that holds the source, not just the sound. That suits TempAudio's
// single-purpose objects; a source sitting on a scene object would take that object with it.
void SoundManager::StopLoopingSound(Ref<SoundSource> source) {
  if (source) world().Destroy(source->object());
}

}  // namespace taman
