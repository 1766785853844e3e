/*
 * Describes the fields of cards and words, and turns deck indices into record pointers. Current
 * hands the deck's own index to Card, which checks the bounds and reports a miss through Fault.
 * Clips picks out the audio that narration plays from a card.
 */
#include "flashcards/FlashCardDeck.hpp"

#include "flashcards/GameManager.hpp"
#include "platform/World.hpp"

namespace taman {

void FlashCardWord::Describe(FieldBuilder<FlashCardWord>& b) {
  b.Field("word", &FlashCardWord::word);
  b.Field("sukuKata", &FlashCardWord::sukuKata);
  b.Field("svgWord", &FlashCardWord::svgWord);
  b.Field("audioSukuKata", &FlashCardWord::audioSukuKata);
  b.Field("audioWord", &FlashCardWord::audioWord);
  b.Field("audioWordArab", &FlashCardWord::audioWordArab);
}

// Clearing first keeps repeated builds from piling up text: "ba" and "ju" give "baju" each time,
// and no syllables give an empty word.
void FlashCardWord::Rebuild() {
  word.clear();
  for (const std::string& syllable : sukuKata) word += syllable;
}

void FlashCardRecord::Describe(FieldBuilder<FlashCardRecord>& b) {
  b.Field("alphabet", &FlashCardRecord::alphabet);
  b.Field("pictureAlphabet", &FlashCardRecord::pictureAlphabet);
  b.Field("color", &FlashCardRecord::color);
  b.Field("picture", &FlashCardRecord::picture);
  b.Field("audioAlphabet", &FlashCardRecord::audioAlphabet);
  b.Field("audioPopup", &FlashCardRecord::audioPopup);
  b.Field("words", &FlashCardRecord::words);
  b.Field("goAnimation", &FlashCardRecord::goAnimation);
}

NarratedDeck::CardClips FlashCardRecord::Clips() const {
  // A card without words hands out empty entries in their place.
  static const std::vector<AudioClipRef> kNoClips;
  static const AudioClipRef kNoClip;
  // This test must come before front(), which is undefined on an empty vector. The third value
  // tells whether the card has a word.
  if (words.empty()) return {audioAlphabet, audioPopup, false, kNoClips, kNoClip, kNoClip};
  const FlashCardWord& first = words.front();
  return {audioAlphabet,       audioPopup,      true,
          first.audioSukuKata, first.audioWord, first.audioWordArab};
}

// The pointer leads into the deck's own vector, so edits through it change the deck, and it must
// not be kept across a resize of flashCard.
FlashCardRecord* DeckRecords::Card(int index, const char* operation) const {
  std::vector<FlashCardRecord>& cards = deck_.flashCard;
  if (index >= 0 && static_cast<std::size_t>(index) < cards.size())
    return &cards[static_cast<std::size_t>(index)];
  Fault(std::string(operation) + ": no card at index " + std::to_string(index) + " (" +
        std::to_string(cards.size()) + " in the deck)");
  return nullptr;
}

FlashCardRecord* DeckRecords::Current(const char* operation) const {
  return Card(deck_.flashCardIndex, operation);
}

void DeckRecords::Fault(const std::string& what) const {
  deck_.world().log().Write("GameManager: " + what);
}

}  // namespace taman
