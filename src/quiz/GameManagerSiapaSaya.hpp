// GameManagerSiapaSaya: the controller of the four quiz scenes (who am I, colour matching, small
// and big letters). For each question it draws a card of the deck, shows it as the question
// object and lays out the answer choices one every 0.2 s, the correct one at a random place; what
// each game type puts on them is its QuestionBuilder's. The choices' FlashCardID reports a
// correct tap back here for the game's feedback; after the last question the wrong taps become
// one to three stars, the star award runs and fireworks go off. Other components reach it through
// Instance().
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

class QuestionBuilder;
class SceneObject;
class Text;
struct QuizFeedback;

class GameManagerSiapaSaya : public Component {
 public:
  enum class GameType : std::int32_t {
    siapaSaya = 0,      // a picture; choices are pictures with names
    colorMatching = 1,  // a picture in its colour; choices in theirs, spoken question
    smallAlphabet = 2,  // an upper-case letter; choices in lower case
    bigAlphabet = 3,    // a lower-case letter; choices in upper case
  };

  // One card of the deck.
  struct FlashCard {
    std::string name;  // the letter or word on the labels
    Color color;
    VectorPictureRef picture;
    AudioClipRef audioAlphabet;  // the spoken card, used by colour matching
    AudioClipRef audioPopup;     // kept with the card; the quiz does not play it
    VectorPictureRef svgName;    // the name drawn as a picture (colour-matching choices)
    static void Describe(FieldBuilder<FlashCard>& b);
  };

  static constexpr double kChoiceInterval = 0.2;     // between two answer choices
  static constexpr double kNextQuestionDelay = 2.5;  // after a correct answer
  static constexpr float kSmallCell = 90;            // grid cells for up to 3 choices
  static constexpr float kLargeCell = 100;           // and for more
  static constexpr int kCorrectBurst = 0;            // template of a correct answer's burst
  static constexpr Vector3 kCorrectBurstAt{0, 4, 0};

  static void Describe(TypeBuilder<GameManagerSiapaSaya>& t);

  // Configured on the scene.
  GameType gameType = GameType::siapaSaya;
  std::vector<FlashCard> flashCard;
  int totalSetOfAnswer = 3;  // choices per question; the deck must hold at least as many cards
  int totalQuestion = 10;
  Ref<SceneObject> parentPicture;   // holds the question object
  Ref<SceneObject> parentSukuKata;  // holds the choices; carries a GridLayoutGroup
  ObjectTemplate pictureGo;         // the question: tinted root, child 1 picture or text
  ObjectTemplate sukuKataGo;        // a choice: as above, child 2 the label group (games 0, 1)
  std::vector<Color> color;         // fixed tints; entries 0 to 2 are used
  Ref<Text> textCurrentQuestion;    // "3 / 10"; may be absent
  Ref<SceneObject> teacher;         // tweens "appear" and "dissapear"
  AudioClipRef clipConfettiBlast;   // with each correct answer
  AudioClipRef clipFirework;        // with each end-of-game firework
  std::vector<AudioClipRef> clipCompliment;  // entry 3 closes the star award
  Ref<SceneObject> panelGameOver;
  std::vector<Ref<SceneObject>> star;
  std::vector<ObjectTemplate> ParticleEffectPrefabs;  // 0: correct answer, 1 on: fireworks
  std::vector<float> ParticleEffectLifetimes;
  Vector3 spawnPosition;

  // Run-time state.
  int flashCardIndex = 0;                   // the current question's card
  std::vector<int> collectionOfAnswerUsed;  // the card at each choice position
  bool isLoaded = false;                    // a question is being laid out
  int totalCurrentQuestion = 0;             // questions started
  int totalWrongAnswer = 0;
  int totalCorrectAnswer = 0;
  int totalStar = 0;

  // The controller created last, or null.
  [[nodiscard]] static Ref<GameManagerSiapaSaya> Instance() { return instance; }

  // Refuses a game that could never finish: an unknown game type, no choices, or a deck too
  // small to fill a question with distinct cards.
  [[nodiscard]] std::string CheckConfiguration() const override;
  void Awake() override;
  void Start() override;

  // Starts the next question, unless one is still being laid out.
  void StartGenerator();
  // Removes the question object and the choices (at the end of the frame).
  void DestroyAllChild();

  // The question object of games 0, 1 and 2/3, each followed by its choices.
  void GenerateSiapaSayaPicture();
  void GenerateColorMatchingPicture();
  void GenerateSmallAlphabetPicture();
  // The choices alone, for scene bindings.
  void GenerateSiapaSayaMatch();
  void GenerateColorMatching();
  void GenerateSmallAlphabet();
  // The cell size of the choice grid.
  void ChangeLayout(float x, float y);

  // Feedback and progress after the correct choice `id` was tapped.
  void CorrectAnswerSiapaSaya(int id);
  void CorrectAnswerColorMatching(int id);
  void CorrectAnswerAlphabetMatching(int id);
  // Only the move to the next question, with no feedback and no counting (scene bindings).
  void CorrectAnswerSiapaSaya();

  // Turns the wrong taps into stars, logs the score line and starts the star award.
  void CalculateScore();
  // A silent burst from this controller's own templates.
  void SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex);

  // Stars for a game with `wrongAnswers` wrong taps: 3, 2 for 1 to 3, else 1.
  [[nodiscard]] static int StarsFor(int wrongAnswers) noexcept;
  // The question object (the first live child of parentPicture), or null.
  [[nodiscard]] SceneObject* QuestionObject() const;

  // Routines.
  TimedRoutine IEGenerateSiapaSayaMatch();
  TimedRoutine IEGenerateColorMatching();
  TimedRoutine IEGenerateSmallAlphabet();
  TimedRoutine IECorrectAnswer();        // the next question, 2.5 s after a correct answer
  TimedRoutine IESpawnParticleEffect();  // the end-of-game fireworks

 private:
  // The question of `builder`'s game, then its choices one every 0.2 s.
  SceneObject* BuildQuestion(const QuestionBuilder& builder);
  TimedRoutine IEGenerateChoices(const QuestionBuilder& builder);
  // A card for a choice other than the answer: one not yet placed and not the question's.
  [[nodiscard]] int DrawOtherCard(std::size_t position);
  void Answered(const QuizFeedback& feedback, int id);
  void CorrectAnswer();
  void StartStarAward();
  void Fault(const std::string& what) const;
  // The content item of a card, as the learning record names it.
  [[nodiscard]] std::string ItemOf(int card) const;
  int wrongAtQuestion_ = 0;  // wrong taps before this question
  double askedAt_ = 0;       // scene time the question was drawn

  static inline Ref<GameManagerSiapaSaya> instance;
};

}  // namespace taman
