// GameManager: the deck controller of a flash-card scene (letters, numbers, colours, words). It
// holds the deck and the index of the card on show, and hands its operations to its roles: the
// deck's records (FlashCardDeck), card building (CardBuilder), narration (CardNarration),
// navigation and auto-play (DeckNavigation) and celebration (CardCelebration). Other components
// reach the deck through Instance(), reading flashCard[flashCardIndex] when they need it.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/NarratedDeck.hpp"
#include "flashcards/CardBuilder.hpp"
#include "flashcards/CardCelebration.hpp"
#include "flashcards/CardNarration.hpp"
#include "flashcards/DeckNavigation.hpp"
#include "flashcards/FlashCardDeck.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SceneObject;

class GameManager : public NarratedDeck {
 public:
  // The scene's mode; the first name is spelled so in every scene file.
  enum class LearnType : std::int32_t { aplhabets = 0, numbers = 1, colors = 2, words = 3 };

  using Word = FlashCardWord;
  using FlashCard = FlashCardRecord;

  static constexpr const char* kCharacterTag = CardBuilder::kCharacterTag;

  static void Describe(TypeBuilder<GameManager>& t);

  // Configured on the scene, in this order.
  Ref<SceneObject> parentAlphabet;    // the glyph or the colour swatch
  Ref<SceneObject> parentPicture;     // the card face(s)
  Ref<SceneObject> parentSukuKata;    // syllable tiles; carries a GridLayoutGroup
  Ref<SceneObject> parentWord;        // the word picture
  Ref<SceneObject> parentWordBahasa;  // the word text
  ObjectTemplate alphabetGo;          // child 2: the glyph picture
  ObjectTemplate pictureGo;           // itself: the coloured face; child 1: the illustration
  ObjectTemplate sukuKataGo;          // child 0: the syllable text; itself: a PlayAudioAlphabet
  ObjectTemplate wordGo;              // child 0: the word picture
  ObjectTemplate wordBahasaGo;        // child 0: the word text
  Ref<SceneObject> btnAutoPlay;       // child 2: shown while auto-play is off
  ObjectTemplate colorGo;             // child 0: the swatch picture
  int flashCardIndex = 0;             // the card on show
  std::vector<Color> color;           // entries 0 and 1 alternate on syllable texts
  bool isLoaded = false;              // a card is building; navigation is refused until released
  bool flagAutoPlay = false;
  Ref<SceneObject> btnNext;
  Ref<SceneObject> btnPrevious;
  LearnType learnType = LearnType::aplhabets;
  std::vector<FlashCard> flashCard;
  std::vector<float> ParticleEffectLifetimes;
  std::vector<ObjectTemplate> ParticleEffectPrefabs;
  Vector3 spawnPosition;
  AudioClipRef clipFirework;
  AudioClipRef clipConfettiBlast;

  // The deck controller created last, or null.
  [[nodiscard]] static Ref<GameManager> Instance() { return instance; }

  void Awake() override;
  void Update() override;

  // Deck navigation: refused while building and at either end of the deck.
  void NextFlashCard();
  void PreviousFlashCard();
  // Builds the current card for the scene's mode.
  void StartGenerator();
  // Removes every object under the five parents (at the end of the frame).
  void DestroyAllChild();

  // Builders of the current card.
  void GeneratePictureAlphabet();
  void GenerateAlphabet();
  void GenerateAlphabetPicture();
  void GenerateNumber();
  void GenerateNumberPicture();
  void GenerateColor();
  void GenerateColorPicture();
  void GenerateSukuKata();
  void GenerateWord();
  void GenerateWordBahasa();
  // The cell size of the syllable grid.
  void ChangeLayout(float x, float y);

  // Narration of the current card through the PlayAudio on this object.
  void PlayAudioClipAlphabet();
  void PlayAudioClipAlphabetAndWord();
  void PlayAudioClipAlphabetAndWordArab();

  void ToggleAutoPlay();
  // Advances to the next card when auto-play is on.
  void CheckAutoPlay();

  // A silent burst of template `particleIndex` at a world point.
  void SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex);
  // The same after `delay` seconds, followed by the confetti clip.
  TimedRoutine IESpawnParticleEffect(Vector3 positionInWorldToSpawn, float delay,
                                     int particleIndex);

  // What the narration reads (NarratedDeck).
  [[nodiscard]] int currentCard() const override { return flashCardIndex; }
  [[nodiscard]] std::size_t cardCount() const override { return flashCard.size(); }
  [[nodiscard]] CardClips ClipsOf(std::size_t index) const override {
    return flashCard[index].Clips();
  }

  // The roles.
  [[nodiscard]] const DeckRecords& records() const noexcept { return records_; }
  [[nodiscard]] CardCelebration& celebration() noexcept { return celebration_; }

 private:
  static inline Ref<GameManager> instance;

  DeckRecords records_{*this};
  CardBuilder builder_{*this};
  CardNarration narration_{*this};
  DeckNavigation navigation_{*this};
  CardCelebration celebration_{*this};
};

}  // namespace taman
