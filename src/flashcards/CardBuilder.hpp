// CardBuilder: builds the objects of a flash card under the deck controller's fixed parents, by
// cloning its templates and filling in the card's pictures, tints and texts. Every builder is
// addressed by card, so a routine keeps building the card it started with.
#pragma once

#include "platform/TimedRoutine.hpp"

namespace taman {

class GameManager;
class SceneObject;

class CardBuilder {
 public:
  static constexpr const char* kCharacterTag = "Character Animation";
  static constexpr double kNumberPlaceInterval = 0.1;  // between the pictures of a number
  static constexpr double kNumberPlayInterval = 1.0;   // between their animations
  static constexpr double kSyllableInterval = 1.0;     // between syllable tiles
  static constexpr float kSyllableCellHeight = 50;

  explicit CardBuilder(GameManager& deck) : deck_(deck) {}
  CardBuilder(const CardBuilder&) = delete;
  CardBuilder& operator=(const CardBuilder&) = delete;

  // The coloured card face under parentPicture with the card's illustration.
  SceneObject* Face(int card, bool blackIllustration, bool tintIllustration);
  // At most one character is on show, and it takes the illustration's place on `face`.
  void Character(int card, SceneObject* face);
  void Glyph(int card);
  void ColourSwatch(int card);
  // The word picture and the word text; each is followed by the card's celebration.
  void Word(int card);
  void WordBahasa(int card);
  // The cell size of the syllable grid.
  void ChangeLayout(float x, float y);

  // N pictures for the number N, then their animations, then the word.
  TimedRoutine NumberPictures(int card);
  // A tile a second for every syllable of every word.
  TimedRoutine Syllables(int card);

 private:
  GameManager& deck_;
};

}  // namespace taman
