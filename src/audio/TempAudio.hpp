// TempAudio: the short-lived object a one-shot clip plays on. Play() makes a root object named
// "TempAudio" with a SoundSource; unless the clip loops, the object removes itself once the clip
// has had its full length of scene time. Several clips can sound at once, each on its own object.
// Narration plays in the voice the child chose (VoiceActorManager::InChosenVoice).
#pragma once

#include <string_view>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource;
class World;

class TempAudio : public Component {
 public:
  static void Describe(TypeBuilder<TempAudio>& t);

  static constexpr std::string_view kObjectName = "TempAudio";

  // Plays `clip` at `volume` on a new "TempAudio" object at world `position` and returns its
  // source. A looping clip lives until its object is destroyed; any other goes after the clip's
  // length (a missing clip counts as length 0, so its object goes next frame).
  static Ref<SoundSource> Play(World& world, AudioClipRef clip, Vector3 position, float volume,
                               bool loop);

 private:
  TimedRoutine IEDestroyAfter(double seconds);
};

}  // namespace taman
