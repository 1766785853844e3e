/*
 * Keeps the voice buttons' labels and the name text in step with VoiceActorManager by rewriting
 * them every frame. Update works out the index of the button in use, then walks the buttons once.
 * Without a manager it leaves the texts alone.
 */
#include "flashcards/SceneControllerKenalHuruf.hpp"

#include <string>

#include "audio/FamilyVoices.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

void SceneControllerKenalHuruf::Describe(TypeBuilder<SceneControllerKenalHuruf>& t) {
  t.Field("textNameVo", &SceneControllerKenalHuruf::textNameVo);
  t.Field("buttonVoiceOver", &SceneControllerKenalHuruf::buttonVoiceOver);
}
TAMAN_REGISTER_COMPONENT(SceneControllerKenalHuruf);

std::string_view SceneControllerKenalHuruf::VoiceName(int voiceActor) noexcept {
  switch (static_cast<VoiceActorManager::VoiceActor>(voiceActor)) {
    case VoiceActorManager::VoiceActor::Tamsa:
      return "Tamsa";
    case VoiceActorManager::VoiceActor::Dorvi:
      return "Dorvi";
    case VoiceActorManager::VoiceActor::Vessa:
      return "Vessa";
  }
  // Reached when the number matches no enumerator, since the cast accepts any int.
  return {};
}

void SceneControllerKenalHuruf::Update() {
  const Ref<VoiceActorManager> voices = VoiceActorManager::Instance();
  if (!voices) return;
  // A fourth button, where the scene has one, stands for the family's recordings.
  const bool family = voices->familyVoice;
  // Family recordings take precedence over voiceActorId: the index becomes kVoiceCount, one past
  // the last voice's button.
  const int id = family ? VoiceActorManager::kVoiceCount : voices->voiceActorId;
  for (std::size_t i = 0; i < buttonVoiceOver.size(); ++i) {
    const bool used = static_cast<int>(i) == id;
    SceneObject* button = buttonVoiceOver[i].get();
    // Tests the button and its child before GetComponent, so an unset entry ends as a null label.
    Text* label = button && button->child(0) ? button->child(0)->GetComponent<Text>() : nullptr;
    if (label) {
      label->SetText(std::string(used ? kUsed : kAvailable));
    } else if (!faultLogged_) {
      // One flag serves all buttons, so only the first faulty one found is named.
      faultLogged_ = true;
      world().log().Write("SceneControllerKenalHuruf: buttonVoiceOver " + std::to_string(i) +
                          " has no label on its child 0");
    }
    // Doesn't depend on the label, but a list without the index in use leaves the name unchanged.
    if (used && textNameVo)
      textNameVo->SetText(std::string(family ? FamilyVoices::kNarratorName
                                             : VoiceName(static_cast<int>(voices->voiceActor))));
  }
}

}  // namespace taman
