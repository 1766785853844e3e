// CardNarration: the deck controller's narration of the card on show, played through the
// PlayAudio beside the controller (not through PlayAudio::Instance): its name in the chosen
// voice, and the name followed a fixed second later by the first word.
#pragma once

#include "platform/TimedRoutine.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class GameManager;

class CardNarration {
 public:
  static constexpr double kWordAfterName = 1.0;

  enum class Reading { Rumi, Arab };

  explicit CardNarration(GameManager& deck) : deck_(deck) {}
  CardNarration(const CardNarration&) = delete;
  CardNarration& operator=(const CardNarration&) = delete;

  void Name(const char* operation);
  // Each step reads the card current when it runs.
  TimedRoutine NameAndWord(Reading reading);

 private:
  void FirstWord(Reading reading, const char* operation);
  void PlayHere(const AudioClipRef& clip, const char* operation);

  GameManager& deck_;
};

}  // namespace taman
