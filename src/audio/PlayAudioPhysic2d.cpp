/*
 * Plays a clip straight through TempAudio, without needing a PlayAudio in the scene. OnMouseDown
 * lets only one mouse type through, PlayAudioClip drops a null clip without logging, and PlaySound
 * starts the sound.
 */
#include "audio/PlayAudioPhysic2d.hpp"

#include "audio/TempAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "shell/PrefKeys.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(PlayAudioPhysic2d::MouseType,
                    {{"down", 0}, {"up", 1}, {"over", 2}, {"exit", 3}});

void PlayAudioPhysic2d::Describe(TypeBuilder<PlayAudioPhysic2d>& t) {
  t.Field("mouseType", &PlayAudioPhysic2d::mouseType);
  t.Field("clip", &PlayAudioPhysic2d::clip);
  t.Operation("PlayAudioClip", &PlayAudioPhysic2d::PlayAudioClip);
  t.Operation("PlaySound", &PlayAudioPhysic2d::PlaySound);
}
TAMAN_REGISTER_COMPONENT(PlayAudioPhysic2d);

void PlayAudioPhysic2d::OnMouseDown() {
  if (mouseType == MouseType::down) PlayAudioClip(clip);
}

void PlayAudioPhysic2d::PlayAudioClip(AudioClipRef sfx) {
  if (sfx) (void)PlaySound(std::move(sfx), object().position(), false);
}

Ref<SoundSource> PlayAudioPhysic2d::PlaySound(AudioClipRef sfx, Vector3 location, bool loop) {
  // The volume is read for each clip, so a changed setting counts from the next press on.
  return TempAudio::Play(world(), std::move(sfx), location, Get(world().prefs(), kSfxVolume), loop);
}

}  // namespace taman
