// PlayAudioPhysic2d: plays its clip on its own TempAudio object when the object's collider is
// pressed, at the stored effects volume. Only the `down` kind reacts; the others are kept for
// scenes that name them.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SoundSource;

class PlayAudioPhysic2d : public Component {
 public:
  enum class MouseType : std::int32_t { down = 0, up = 1, over = 2, exit = 3 };

  static void Describe(TypeBuilder<PlayAudioPhysic2d>& t);

  MouseType mouseType = MouseType::down;
  AudioClipRef clip;

  void OnMouseDown() override;

  // Plays `clip`; nothing at all when there is none.
  void PlayAudioClip(AudioClipRef clip);
  virtual Ref<SoundSource> PlaySound(AudioClipRef sfx, Vector3 location, bool loop);
};

}  // namespace taman
