/*
 * Plays a clip on an object made for it and, for a clip that does not loop, starts a routine that
 * destroys that object after the clip's length. It also installs itself as the shell's one-shot
 * player during static initialisation.
 */
#include "audio/TempAudio.hpp"

#include <string>

#include "audio/VoiceActorManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/OneShotSound.hpp"

namespace taman {

void TempAudio::Describe(TypeBuilder<TempAudio>&) {}
TAMAN_REGISTER_COMPONENT(TempAudio);

namespace {
// The shell's screens play their one-shot clips through TempAudio.
[[maybe_unused]] const bool kOneShotInstalled = [] {
  SetOneShotPlayer([](World& world, AudioClipRef clip, Vector3 position, float volume) {
    TempAudio::Play(world, std::move(clip), position, volume, false);
  });
  return true;
}();
}  // namespace

Ref<SoundSource> TempAudio::Play(World& world, AudioClipRef clip, Vector3 position, float volume,
                                 bool loop) {
  // The voice is swapped first, so the length measured below belongs to the clip that will really
  // sound.
  clip = VoiceActorManager::InChosenVoice(world, std::move(clip));
  SceneObject& holder = world.CreateObject(std::string(kObjectName));
  holder.SetPosition(position);
  // Taken before clip is moved into the source.
  const double length = clip ? clip->lengthSeconds() : 0.0;
  SoundSource& source = holder.AddComponent<SoundSource>();
  source.clip = std::move(clip);
  source.volume = volume;
  source.loop = loop;
  source.Play();
  // A looping sound gets no TempAudio component and so no timer; whoever holds the returned source
  // must end it.
  if (!loop) {
    TempAudio& self = holder.AddComponent<TempAudio>();
    self.StartRoutine(self.IEDestroyAfter(length));
  }
  return Ref<SoundSource>(&source);
}

TimedRoutine TempAudio::IEDestroyAfter(double seconds) {
  co_await Wait(seconds);
  world().Destroy(object());
}

}  // namespace taman
