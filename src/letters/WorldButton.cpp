/*
 * Shrinks the object while pressed, restores it on release, and on a click plays the clip before
 * calling onClick.
 */
#include "letters/WorldButton.hpp"

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"

namespace taman {

void WorldButton::Describe(TypeBuilder<WorldButton>& t) {
  t.Field("onClick", &WorldButton::onClick);
  t.Field("clip", &WorldButton::clip);
}
TAMAN_REGISTER_COMPONENT(WorldButton);

void WorldButton::Awake() { restScale_ = object().localScale(); }

// Scales from the size stored in Awake, so repeated presses do not shrink it further.
void WorldButton::OnPointerDown(const PointerEvent&) {
  object().SetLocalScale(restScale_ * kHeldScale);
}

void WorldButton::OnPointerUp(const PointerEvent&) { object().SetLocalScale(restScale_); }

void WorldButton::OnPointerClick(const PointerEvent&) {
  if (Ref<PlayAudio> audio = PlayAudio::Instance()) audio->PlayAudioClip(clip);
  onClick.Invoke();
}

}  // namespace taman
