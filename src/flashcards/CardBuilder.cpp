#include "flashcards/CardBuilder.hpp"

#include <string>
#include <vector>

#include "audio/PlayAudioAlphabet.hpp"
#include "flashcards/CardParts.hpp"
#include "flashcards/GameManager.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/GridLayoutGroup.hpp"

namespace taman {

SceneObject* CardBuilder::Face(int card, bool blackIllustration, bool tintIllustration) {
  FlashCardRecord* c = deck_.records().Card(card, "card face");
  if (!c) return nullptr;
  CardParts parts(deck_);
  SceneObject* face =
      parts.CloneAtParent(deck_.pictureGo, "pictureGo", deck_.parentPicture, "parentPicture");
  parts.SetPictureTint(face, CardParts::kSelf, c->color, "pictureGo");
  parts.SetPicture(face, 1, c->picture, "pictureGo");
  if (tintIllustration)
    parts.SetPictureTint(face, 1, blackIllustration ? Color::Black() : c->color, "pictureGo");
  return face;
}

void CardBuilder::Character(int card, SceneObject* face) {
  FlashCardRecord* c = deck_.records().Card(card, "character");
  if (!c) return;
  World& world = deck_.world();
  const bool hasCharacter = c->goAnimation.valid();
  if (SceneObject* previous = world.FindWithTag(kCharacterTag)) world.Destroy(*previous);
  if (!hasCharacter || !face) return;
  CardParts(deck_).SetPicture(face, 1, nullptr, "pictureGo");
  if (SceneObject* character = c->goAnimation.Instantiate(world, face->position()))
    character->SetTag(kCharacterTag);
}

void CardBuilder::Glyph(int card) {
  FlashCardRecord* c = deck_.records().Card(card, "glyph");
  if (!c) return;
  CardParts parts(deck_);
  SceneObject* glyph =
      parts.CloneAtTemplate(deck_.alphabetGo, "alphabetGo", deck_.parentAlphabet, "parentAlphabet");
  parts.SetPicture(glyph, 2, c->pictureAlphabet, "alphabetGo");
  parts.SetPictureTint(glyph, 2, Color::Black(), "alphabetGo");
}

void CardBuilder::ColourSwatch(int card) {
  FlashCardRecord* c = deck_.records().Card(card, "GenerateColor");
  if (!c) return;
  CardParts parts(deck_);
  SceneObject* swatch =
      parts.CloneAtTemplate(deck_.colorGo, "colorGo", deck_.parentAlphabet, "parentAlphabet");
  parts.SetPictureTint(swatch, 0, c->color, "colorGo");
}

// Every word is rebuilt and shown in turn on the one object.
void CardBuilder::Word(int card) {
  FlashCardRecord* c = deck_.records().Card(card, "GenerateWord");
  if (!c) return;
  CardParts parts(deck_);
  SceneObject* picture =
      parts.CloneAtParent(deck_.wordGo, "wordGo", deck_.parentWord, "parentWord");
  for (FlashCardWord& word : c->words) {
    word.Rebuild();
    parts.SetPicture(picture, 0, word.svgWord, "wordGo");
    parts.SetPictureTint(picture, 0, Color::Black(), "wordGo");
  }
  deck_.celebration().AfterBuild();
}

void CardBuilder::WordBahasa(int card) {
  FlashCardRecord* c = deck_.records().Card(card, "GenerateWordBahasa");
  if (!c) return;
  CardParts parts(deck_);
  SceneObject* text = parts.CloneAtParent(deck_.wordBahasaGo, "wordBahasaGo",
                                          deck_.parentWordBahasa, "parentWordBahasa");
  for (FlashCardWord& word : c->words) {
    word.Rebuild();
    parts.SetText(text, 0, word.word, "wordBahasaGo");
  }
  deck_.celebration().AfterBuild();
}

void CardBuilder::ChangeLayout(float x, float y) {
  GridLayoutGroup* grid =
      deck_.parentSukuKata ? deck_.parentSukuKata->GetComponent<GridLayoutGroup>() : nullptr;
  if (!grid) return deck_.records().Fault("parentSukuKata has no GridLayoutGroup for ChangeLayout");
  grid->SetCellSize(x, y);
}

// The pictures are placed 0.1 s apart, then animated one a second. The animations address
// parentPicture's children by index, which are exactly the new pictures once the previous card's
// objects have gone at the end of the build's frame.
TimedRoutine CardBuilder::NumberPictures(int card) {
  const int count = card + 1;
  CardParts parts(deck_);
  for (int i = 0; i < count; ++i) {
    FlashCardRecord* c = deck_.records().Card(card, "number pictures");
    if (!c) co_return;
    SceneObject* picture =
        parts.CloneAtParent(deck_.pictureGo, "pictureGo", deck_.parentPicture, "parentPicture");
    parts.SetPictureTint(picture, CardParts::kSelf, c->color, "pictureGo");
    parts.SetPicture(picture, 1, c->picture, "pictureGo");
    co_await Wait(kNumberPlaceInterval);
  }
  for (int i = 0; i < count; ++i) {
    SceneObject* picture =
        deck_.parentPicture ? deck_.parentPicture->child(static_cast<std::size_t>(i)) : nullptr;
    std::vector<TweenAnimation*> tweens;
    if (picture) tweens = picture->GetComponents<TweenAnimation>();
    if (tweens.empty())
      parts.Fault("parentPicture has no child " + std::to_string(i) + " with a tween to play");
    for (TweenAnimation* tween : tweens) tween->Play();
    if (i < count - 1) co_await Wait(kNumberPlayInterval);
  }
  Word(card);
  WordBahasa(card);
}

// The last word's syllable count decides the cell size of the grid.
TimedRoutine CardBuilder::Syllables(int card) {
  static constexpr PlayAudioAlphabet::AudioType kSyllableTypes[] = {
      PlayAudioAlphabet::AudioType::syllable_one, PlayAudioAlphabet::AudioType::syllable_two,
      PlayAudioAlphabet::AudioType::syllable_three};
  CardParts parts(deck_);
  FlashCardRecord* c = deck_.records().Card(card, "syllables");
  if (!c) co_return;
  const std::size_t wordCount = c->words.size();
  for (std::size_t w = 0; w < wordCount; ++w) {
    std::size_t syllables = 0;
    for (std::size_t j = 0;; ++j) {
      // The deck is re-read after every wait; its contents do not change while a scene runs.
      c = deck_.records().Card(card, "syllables");
      if (!c || w >= c->words.size()) co_return;
      const FlashCardWord& word = c->words[w];
      syllables = word.sukuKata.size();
      if (j >= syllables) break;
      SceneObject* tile = parts.CloneAtParent(deck_.sukuKataGo, "sukuKataGo", deck_.parentSukuKata,
                                              "parentSukuKata");
      parts.SetText(tile, 0, word.sukuKata[j], "sukuKataGo");
      const std::vector<Color>& colours = deck_.color;
      if (colours.size() > j % 2)
        parts.SetTextColor(tile, 0, colours[j % 2], "sukuKataGo");
      else
        parts.Fault("no syllable colour at index " + std::to_string(j % 2) + " (" +
                    std::to_string(colours.size()) + " configured)");
      // A tile says its syllable only where the narration has one: the first word's first
      // three syllables that have a clip. Any other tile (a second word, such as the Jawi
      // spelling, or a syllable without a clip) keeps the template's type and says what it says.
      const bool spoken = w == 0 && j < 3 && j < word.audioSukuKata.size();
      if (tile && spoken) {
        if (auto* tap = tile->GetComponent<PlayAudioAlphabet>())
          tap->audioType = kSyllableTypes[j];
        else
          parts.Fault("sukuKataGo has no PlayAudioAlphabet for syllable " + std::to_string(j));
      }
      co_await Wait(kSyllableInterval);
    }
    ChangeLayout(syllables == 1 ? 210.0f : syllables == 2 ? 105.0f : 70.0f, kSyllableCellHeight);
  }
  deck_.world().log().Write("Generate lepas function generate word");
}

}  // namespace taman
