// PlayAudioOnMouseDown: plays its clip through PlayAudio::Instance() when the object's collider
// is pressed. The line-matching boards set the clip at run time.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class PlayAudioOnMouseDown : public Component {
 public:
  static void Describe(TypeBuilder<PlayAudioOnMouseDown>& t);

  AudioClipRef clip;

  void OnMouseDown() override;
};

}  // namespace taman
