// FlashCardID: the card an answer choice or a question object shows, and the tap handlers of the
// quiz. A choice's tap (bound by the scene to the check of its game) compares its card with the
// question's: the correct one answers once, with the jingle of the choice's own PlayAudio, and
// hands over to the controller's feedback; a wrong one plays the choice's try-again clip and
// counts a wrong answer each time it is tapped. A wrong tap also shows: the card shakes and
// leans towards red for a moment, then is as it was.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class UIGraphic;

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

  // The wrong-tap shake: short and gentle, so it tells without scolding. Another wrong tap while
  // it runs starts it over from where the card rests.
  static constexpr double kTryAgainSeconds = 0.4;
  static constexpr float kShakeWidth = 10;  // canvas units either side, fading to nothing
  static constexpr int kShakeSwings = 3;
  static constexpr Color kTryAgainRed{0.90f, 0.22f, 0.21f, 1};
  static constexpr float kTryAgainTint = 0.5f;  // how far each colour moves towards the red

  [[nodiscard]] bool isTryingAgain() const noexcept { return tryingAgain_; }

 private:
  enum class Game { siapaSaya, colorMatching, alphabetMatching };
  void CheckAnswer(Game game);
  void ShowTryAgain();
  TimedRoutine IETryAgain();
  void EndTryAgain();

  struct Tinted {
    Ref<UIGraphic> graphic;
    Color rest;
  };
  bool tryingAgain_ = false;
  double tryAgainFrom_ = 0;
  Vector2 restPosition_;  // anchored position before the shake
  std::vector<Tinted> tinted_;
};

}  // namespace taman
