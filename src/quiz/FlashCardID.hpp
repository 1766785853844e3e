// FlashCardID: the card an answer choice or a question object shows, and the tap handlers of the
// quiz. A choice's tap (bound by the scene to the check of its game) compares its card with the
// question's: the correct one answers once, with the jingle of the choice's own PlayAudio, and
// hands over to the controller's feedback; a wrong one plays the choice's try-again clip and
// counts a wrong answer each time it is tapped.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class FlashCardID : public Component {
 public:
  int id = 0;             // the deck index of the card shown
  bool flagClick = true;  // still takes answer taps
  AudioClipRef clip;      // what PlayAudioFlashCard plays (the spoken card in colour matching)

  static void Describe(TypeBuilder<FlashCardID>& t);

  void CheckAnswerSiapaSaya();
  void CheckAnswerColorMatching();
  void CheckAnswerAlphabetMatching();
  // Plays `clip` through the shared player; nothing without a clip.
  void PlayAudioFlashCard();

 private:
  enum class Game { siapaSaya, colorMatching, alphabetMatching };
  void CheckAnswer(Game game);
};

}  // namespace taman
