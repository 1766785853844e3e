// GameManager: the deck controller of a flash-card scene (letters, numbers, colours, words). It
// holds the deck and the index of the card on show, builds the current card's objects by cloning
// templates under fixed parents, steps through the deck, narrates the card, advances by itself
// when auto-play is on and celebrates a built card with a particle burst. Other components reach
// the deck through Instance(), reading flashCard[flashCardIndex] at the moment they need it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorPicture.hpp"

namespace taman {

class SceneObject;
class CardParts;

class GameManager : public Component {
 public:
  // The scene's mode; the first name is spelled so in every scene file.
  enum class LearnType : std::int32_t { aplhabets = 0, numbers = 1, colors = 2, words = 3 };

  // One word of a card.
  struct Word {
    std::string word;  // rebuilt from sukuKata by every build of the card
    std::vector<std::string> sukuKata;  // syllables in reading order
    VectorPictureRef svgWord;           // the word drawn as a picture
    std::vector<AudioClipRef> audioSukuKata;
    AudioClipRef audioWord;      // Rumi (Malay) reading
    AudioClipRef audioWordArab;  // Arabic reading
    static void Describe(FieldBuilder<Word>& b);
  };

  // One card of the deck.
  struct FlashCard {
    std::string alphabet;  // the label as configured; nothing reads it
    VectorPictureRef pictureAlphabet;  // the letter or number glyph
    Color color;                       // tints the card face and the colour swatch
    VectorPictureRef picture;          // the illustration
    std::vector<AudioClipRef> audioAlphabet;  // the name, one clip per narration voice
    AudioClipRef audioPopup;
    std::vector<Word> words;  // all are built; only the first is narrated
    ObjectTemplate goAnimation;  // a character that replaces the illustration, or none
    static void Describe(FieldBuilder<FlashCard>& b);
  };

  static constexpr const char* kCharacterTag = "Character Animation";
  static constexpr double kNumberPlaceInterval = 0.1;  // between the pictures of a number
  static constexpr double kNumberPlayInterval = 1.0;   // between their animations
  static constexpr double kSyllableInterval = 1.0;     // between syllable tiles
  static constexpr double kWordAfterName = 1.0;        // narration: name, then the word
  static constexpr double kLetterBurstDelay = 2.0;
  static constexpr double kNumberWordBurstDelay = 5.0;
  static constexpr float kSyllableCellHeight = 50;

  static void Describe(TypeBuilder<GameManager>& t);

  // Configured on the scene, in this order.
  Ref<SceneObject> parentAlphabet;    // the glyph or the colour swatch
  Ref<SceneObject> parentPicture;     // the card face(s)
  Ref<SceneObject> parentSukuKata;    // syllable tiles; carries a GridLayoutGroup
  Ref<SceneObject> parentWord;        // the word picture
  Ref<SceneObject> parentWordBahasa;  // the word text
  ObjectTemplate alphabetGo;    // child 2: the glyph picture
  ObjectTemplate pictureGo;     // itself: the coloured face; child 1: the illustration
  ObjectTemplate sukuKataGo;    // child 0: the syllable text; itself: a PlayAudioAlphabet
  ObjectTemplate wordGo;        // child 0: the word picture
  ObjectTemplate wordBahasaGo;  // child 0: the word text
  Ref<SceneObject> btnAutoPlay;  // child 2: shown while auto-play is off
  ObjectTemplate colorGo;        // child 0: the swatch picture
  int flashCardIndex = 0;        // the card on show
  std::vector<Color> color;      // entries 0 and 1 alternate on syllable texts
  bool isLoaded = false;         // a card is building; navigation is refused until released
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

 private:
  static inline Ref<GameManager> instance;

  enum class WordReading { Rumi, Arab };

  // The card at `index`, or null with a log line naming the operation.
  FlashCard* Card(int index, const char* operation);
  // Builders addressed by card, so a routine keeps building the card it started with.
  SceneObject* BuildFace(int card, bool blackIllustration, bool tintIllustration);
  void BuildGlyph(int card);
  void BuildWord(int card);
  void BuildWordBahasa(int card);
  void CharacterStep(int card, SceneObject* face);
  void CelebrationStep();
  TimedRoutine IEGenerateNumberPicture(int card);
  TimedRoutine IEGenerateSukuKata(int card);

  // Narration helpers: the current card's name in the chosen voice, and its first word.
  void PlayName(const char* operation);
  void PlayFirstWord(WordReading reading, const char* operation);
  void PlayHere(const AudioClipRef& clip, const char* operation);
  TimedRoutine IEPlayAudioClipAlphabetAndWord(WordReading reading);

  bool indicatorFaultLogged_ = false;
};

}  // namespace taman
