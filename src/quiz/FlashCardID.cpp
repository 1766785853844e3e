#include "quiz/FlashCardID.hpp"

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "quiz/GameManagerSiapaSaya.hpp"

namespace taman {

void FlashCardID::Describe(TypeBuilder<FlashCardID>& t) {
  t.Field("id", &FlashCardID::id);
  t.Field("flagClick", &FlashCardID::flagClick);
  t.Field("clip", &FlashCardID::clip);
  t.Operation("CheckAnswerSiapaSaya", &FlashCardID::CheckAnswerSiapaSaya);
  t.Operation("CheckAnswerColorMatching", &FlashCardID::CheckAnswerColorMatching);
  t.Operation("CheckAnswerAlphabetMatching", &FlashCardID::CheckAnswerAlphabetMatching);
  t.Operation("PlayAudioFlashCard", &FlashCardID::PlayAudioFlashCard);
}
TAMAN_REGISTER_COMPONENT(FlashCardID);

void FlashCardID::CheckAnswerSiapaSaya() { CheckAnswer(Game::siapaSaya); }
void FlashCardID::CheckAnswerColorMatching() { CheckAnswer(Game::colorMatching); }
void FlashCardID::CheckAnswerAlphabetMatching() { CheckAnswer(Game::alphabetMatching); }

void FlashCardID::CheckAnswer(Game game) {
  if (!flagClick) return;
  const Ref<GameManagerSiapaSaya> quiz = GameManagerSiapaSaya::Instance();
  if (!quiz) {
    world().log().Write("FlashCardID: there is no GameManagerSiapaSaya to answer to");
    return;
  }
  // The choice's own player, not the shared one: each choice carries its jingle and try-again.
  PlayAudio* own = GetComponent<PlayAudio>();
  if (id == quiz->flashCardIndex) {
    flagClick = false;  // the correct choice answers once
    world().log().Write("Betul");
    if (own) own->PlayAudioClipJingle();
    switch (game) {
      case Game::siapaSaya:
        quiz->CorrectAnswerSiapaSaya(id);
        break;
      case Game::colorMatching:
        quiz->CorrectAnswerColorMatching(id);
        break;
      case Game::alphabetMatching:
        quiz->CorrectAnswerAlphabetMatching(id);
        break;
    }
  } else {
    world().log().Write("Salah");
    if (own) own->PlayAudioClipCubaLagi();
    ++quiz->totalWrongAnswer;
  }
}

void FlashCardID::PlayAudioFlashCard() {
  if (!clip) return;
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}

}  // namespace taman
