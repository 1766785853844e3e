#include "colouring/MewarnaMenulisAudio.hpp"

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/LineSettings.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

void MewarnaMenulisAudio::Describe(TypeBuilder<MewarnaMenulisAudio>& t) {
  t.Field("lineSettings", &MewarnaMenulisAudio::lineSettings);
  t.Field("flagPlayAudio", &MewarnaMenulisAudio::flagPlayAudio);
  t.Field("clip", &MewarnaMenulisAudio::clip);
}
TAMAN_REGISTER_COMPONENT(MewarnaMenulisAudio);

void MewarnaMenulisAudio::Update() {
  // The pointer router, the engine's event system, is always there; its verdict on the frame's
  // pointer and touches is pointerOverUI.
  const InputState& in = world().input().state();
  if (in.pointerOverUI) return;
  if (!in.touches.empty()) return;
  if (!in.pointerDown || !flagPlayAudio) return;
  const LineSettings* settings = lineSettings.get();
  if (!settings || settings->currentBrush()->name != kBrushBucketTool) return;
  world().log().Write("brush is click");
  PlayAudio* player = GetComponent<PlayAudio>();
  if (player && !clip.empty()) player->PlayAudioClip(clip[0]);
}

}  // namespace taman
