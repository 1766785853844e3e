// SoundManager: the process-wide sound service. It keeps the music and effects switches and
// volumes (persisted in the preference store), the one looping background-music source of the
// current scene, and plays its own one-shot effects on TempAudio objects, honouring the effects
// switch. One instance lives for the whole process (PersistentSingleton); scenes reach it through
// SoundAssistant or press events.
#pragma once

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "shell/PersistentSingleton.hpp"

namespace taman {

class SoundSource;

class SoundManager : public PersistentSingleton<SoundManager> {
 public:
  static void Describe(TypeBuilder<SoundManager>& t);

  // These defaults matter only on the first run; afterwards the stored settings win.
  bool MusicOn = true;
  float MusicVolume = 0.3f;
  bool SfxOn = true;
  float SfxVolume = 1.0f;

  // Stores the defaults on a first run, then loads the stored settings into the fields.
  virtual void InitializeSound();
  // Makes `Music` the looping background music (stopping the one before), if music is on.
  virtual void PlayBackgroundMusic(Ref<SoundSource> Music);
  // Pauses or resumes the registered music and stores which it did.
  virtual void PauseUnpauseBackgroundMusic();
  // Takes effect (and is stored) only while a background source is registered.
  virtual void SetMusicVolume(float volume);
  // Effects already playing keep their volume.
  virtual void SetSfxVolume(float volume);
  // Flips the music switch, stops or replays the registered source; returns the new state.
  virtual bool SetOnOffMusic();
  virtual void SetOnOffSfx();
  // Plays `sfx` on a TempAudio object at `location`; none when effects are off.
  virtual Ref<SoundSource> PlaySound(AudioClipRef sfx, Vector3 location, bool loop);
  virtual Ref<SoundSource> PlaySound(AudioClipRef sfx, bool loop);
  // Ends a looping effect by destroying its object.
  virtual void StopLoopingSound(Ref<SoundSource> source);

  // The registered background source, or none (also once its scene has gone).
  [[nodiscard]] Ref<SoundSource> backgroundMusic() const noexcept { return _backgroundMusic; }

 protected:
  Ref<SoundSource> _backgroundMusic;
};

}  // namespace taman
