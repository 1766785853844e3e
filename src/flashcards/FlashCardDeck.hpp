// The deck of a flash-card scene: the records of its cards and words, and the lookup every role
// of the deck controller reads a card through (a missing card writes one log line naming the
// operation, and the caller goes on).
#pragma once

#include <string>
#include <vector>

#include "audio/NarratedDeck.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class GameManager;

// One word of a card.
struct FlashCardWord {
  std::string word;                   // rebuilt from sukuKata by every build of the card
  std::vector<std::string> sukuKata;  // syllables in reading order
  VectorPictureRef svgWord;           // the word drawn as a picture
  std::vector<AudioClipRef> audioSukuKata;
  AudioClipRef audioWord;      // Rumi (Malay) reading
  AudioClipRef audioWordArab;  // Arabic reading
  static void Describe(FieldBuilder<FlashCardWord>& b);

  // The word's text from its syllables.
  void Rebuild();
};

// One card of the deck.
struct FlashCardRecord {
  std::string alphabet;                     // the label as configured; nothing reads it
  VectorPictureRef pictureAlphabet;         // the letter or number glyph
  Color color;                              // tints the card face and the colour swatch
  VectorPictureRef picture;                 // the illustration
  std::vector<AudioClipRef> audioAlphabet;  // the name, one clip per narration voice
  AudioClipRef audioPopup;
  std::vector<FlashCardWord> words;  // all are built; only the first is narrated
  ObjectTemplate goAnimation;        // a character that replaces the illustration, or none
  static void Describe(FieldBuilder<FlashCardRecord>& b);

  // The clips the narration plays from this card.
  [[nodiscard]] NarratedDeck::CardClips Clips() const;
};

class DeckRecords {
 public:
  explicit DeckRecords(GameManager& deck) : deck_(deck) {}
  DeckRecords(const DeckRecords&) = delete;
  DeckRecords& operator=(const DeckRecords&) = delete;

  // The card at `index`, or null with a log line naming the operation.
  [[nodiscard]] FlashCardRecord* Card(int index, const char* operation) const;
  // The card on show (flashCardIndex), the same way.
  [[nodiscard]] FlashCardRecord* Current(const char* operation) const;
  // One log line "GameManager: <what>".
  void Fault(const std::string& what) const;

 private:
  GameManager& deck_;
};

}  // namespace taman
