/*
 * Hands the pressed object's clip to the newest living PlayAudio, looked up at each press.
 */
#include "audio/PlayAudioOnMouseDown.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

void PlayAudioOnMouseDown::Describe(TypeBuilder<PlayAudioOnMouseDown>& t) {
  t.Field("clip", &PlayAudioOnMouseDown::clip);
}
TAMAN_REGISTER_COMPONENT(PlayAudioOnMouseDown);

void PlayAudioOnMouseDown::OnMouseDown() {
  const Ref<PlayAudio> player = PlayAudio::Instance();
  if (!player) {
    world().log().Write("PlayAudioOnMouseDown on '" + object().name() +
                        "': there is no PlayAudio; nothing played");
    return;
  }
  // An unset clip is passed on as well; PlayAudioClip ignores it without a log line.
  player->PlayAudioClip(clip);
}

}  // namespace taman
