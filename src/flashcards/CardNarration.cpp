/*
 * Picks a clip from the deck's current card and hands it to the PlayAudio on the deck's own
 * object. The card is looked up anew for the name and for the word, so no card pointer is held
 * across the wait. The operation name travels through every step only to label faults, and a step
 * that cannot find its clip logs one and plays nothing.
 */
#include "flashcards/CardNarration.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "audio/VoiceActorManager.hpp"
#include "flashcards/GameManager.hpp"
#include "platform/SceneObject.hpp"

namespace taman {

void CardNarration::PlayHere(const AudioClipRef& clip, const char* operation) {
  if (PlayAudio* player = deck_.GetComponent<PlayAudio>()) {
    player->PlayAudioClip(clip);
    return;
  }
  deck_.records().Fault(std::string(operation) + ": no PlayAudio on '" + deck_.object().name() +
                        "'");
}

void CardNarration::Name(const char* operation) {
  FlashCardRecord* card = deck_.records().Current(operation);
  if (!card) return;
  const Ref<VoiceActorManager> voices = VoiceActorManager::Instance();
  if (!voices) return deck_.records().Fault(std::string(operation) + ": no VoiceActorManager");
  const int voice = voices->voiceActorId;
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. With two
  // clips, voices 0 and 1 pass and 2 is reported.
  if (voice < 0 || static_cast<std::size_t>(voice) >= card->audioAlphabet.size()) {
    return deck_.records().Fault(std::string(operation) + ": card " +
                                 std::to_string(deck_.flashCardIndex) +
                                 " has no name clip for voice " + std::to_string(voice) + " (" +
                                 std::to_string(card->audioAlphabet.size()) + " configured)");
  }
  PlayHere(card->audioAlphabet[static_cast<std::size_t>(voice)], operation);
}

void CardNarration::FirstWord(Reading reading, const char* operation) {
  FlashCardRecord* card = deck_.records().Current(operation);
  if (!card) return;
  if (card->words.empty()) {
    return deck_.records().Fault(std::string(operation) + ": card " +
                                 std::to_string(deck_.flashCardIndex) + " has no word to narrate");
  }
  const FlashCardWord& word = card->words.front();
  PlayHere(reading == Reading::Rumi ? word.audioWord : word.audioWordArab, operation);
}

// The word starts a fixed second after the name, whatever the name's length.
TimedRoutine CardNarration::NameAndWord(Reading reading) {
  // String literals outlive the routine's suspension, so the pointer is still good after the wait.
  const char* operation = reading == Reading::Rumi ? "PlayAudioClipAlphabetAndWord"
                                                   : "PlayAudioClipAlphabetAndWordArab";
  // A missing name does not stop the routine; the word is still tried a second later.
  Name(operation);
  co_await Wait(kWordAfterName);
  FirstWord(reading, operation);
}

}  // namespace taman
