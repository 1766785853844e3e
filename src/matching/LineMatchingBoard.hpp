// LineMatchingBoard: the one implementation behind the three line-matching games. It builds a
// board of three question rows from a pool of pairs, joins each row by a line to a destination
// slot, shuffles the destination and source slots, and lets the child drag each source card onto
// the destination whose line leads back to its row. A complete board is praised and the next one
// built 2.5 s later; after totalQuestion boards the star award gives 3 stars. The games differ
// only in what a row and a card show and in their particle kinds (see Look and the virtuals).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "matching/MatchingBoard.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/TimedRoutine.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

class LineMatchingBoard : public MatchingBoard {
 public:
  // What one game shows apart from its rows and cards: particle kinds.
  struct Look {
    int matchParticleFirst;  // a card on its destination: uniform in [first, end)
    int matchParticleEnd;
    int boardParticle;  // a complete board, at (0, 4, 0)
    int starParticle;   // each star of the award
  };
  static constexpr int kRows = 3;  // rows, lines: the board has three
  static constexpr int kPraiseClips = 2;
  static constexpr int kAwardStars = 3;
  static constexpr double kNextBoardDelay = 2.5;
  static constexpr double kLineInterval = 0.1;
  static constexpr double kCardInterval = 0.1;
  static constexpr double kLiveDelay = 0.05;

  LineMatchingBoard() { matchDone = true; }  // until the first board is live

  std::vector<Ref<SceneObject>> goQuestion;  // the rows
  std::vector<int> listOfUsedQuestion;       // pool indices of the current board, per row
  Ref<SceneObject> parentDestination;        // child i is destination slot i
  int totalDestination = 0;                  // slots the shuffle moves, in both sets
  ObjectTemplate goDestination;
  Ref<SceneObject> parentSources;  // child i is source slot i
  int totalSources = 0;            // cards that play "appear" at the end of a build
  ObjectTemplate goSources;
  bool isLoaded = false;  // a board is being built; StartGenerator waits for the shuffle
  int totalQuestion = 10;
  int totalCurrentQuestion = 0;  // boards started
  int totalWrongAnswer = 0;      // not counted here; only in the score line
  int totalCorrectAnswer = 0;    // boards completed
  int totalStar = 0;
  std::vector<AudioClipRef> clipStar;
  Ref<SceneObject> panelGameOver;
  Ref<Text> textCurrentQuestion;  // optional board counter "n / total"
  std::vector<Ref<SceneObject>> star;
  std::vector<AudioClipRef> clipCompliment;  // 0 and 1 praise a match
  std::vector<Ref<LineRenderer>> lineRenderer;
  float timeAnimationOffset = 0;  // seconds between the steps that build the rows
  AudioClipRef clipMatching;      // every match
  AudioClipRef clipClap;          // with the award's panel

  void Start() override;
  [[nodiscard]] std::string CheckConfiguration() const override;

  void StartGenerator();
  void DestroyAllMatchingItem();
  TimedRoutine IEGenerateSampleAnswer();
  void SortPosition();
  void CorrectAnswer();
  TimedRoutine PlayNextQuestion();
  void CalculateScore();
  TimedRoutine GameOver();

 protected:
  [[nodiscard]] virtual Look look() const = 0;
  [[nodiscard]] virtual std::size_t poolSize() const = 0;
  // Writes pool entry `index` into a row (its children 0 and 1).
  virtual void FillRow(SceneObject& row, std::size_t index) = 0;
  // Writes pool entry `index` into a card's label object.
  virtual void FillCardLabel(SceneObject& label, std::size_t index) = 0;
  // The content item of pool entry `index`, as the learning record names it.
  [[nodiscard]] virtual std::string ItemOfEntry(std::size_t index) const = 0;
  [[nodiscard]] std::string ItemOfCard(const SceneObject& card) const override;
  // A word's item: named by its voice clip, else by its picture.
  [[nodiscard]] static std::string ItemOfWord(const AudioClipRef& voice,
                                              const VectorPictureRef& picture);
  // Row child 0 is the tinted background both word games share.
  static void TintRowBackground(SceneObject& row, Color color);

  void OnBoardComplete() override { CorrectAnswer(); }
  void RemoveDestination(SceneObject& destination) override;
  void OnMatched(SceneObject& card) override;

  // The shared fields after sampleQuestions, in declaration order, for the games' Describe.
  template <class T>
  static void DescribeBoard(TypeBuilder<T>& t) {
    using B = LineMatchingBoard;
    t.template Field<std::vector<Ref<SceneObject>>>("goQuestion", &B::goQuestion);
    t.template Field<std::vector<int>>("listOfUsedQuestion", &B::listOfUsedQuestion);
    t.template Field<Ref<SceneObject>>("parentDestination", &B::parentDestination);
    t.template Field<int>("totalDestination", &B::totalDestination);
    t.template Field<ObjectTemplate>("goDestination", &B::goDestination);
    t.template Field<Ref<SceneObject>>("parentSources", &B::parentSources);
    t.template Field<int>("totalSources", &B::totalSources);
    t.template Field<ObjectTemplate>("goSources", &B::goSources);
    t.template Field<bool>("isLoaded", &B::isLoaded);
    t.template Field<int>("totalQuestion", &B::totalQuestion);
    t.template Field<int>("totalCurrentQuestion", &B::totalCurrentQuestion);
    t.template Field<int>("totalWrongAnswer", &B::totalWrongAnswer);
    t.template Field<int>("totalCorrectAnswer", &B::totalCorrectAnswer);
    t.template Field<int>("totalStar", &B::totalStar);
    t.template Field<std::vector<AudioClipRef>>("clipStar", &B::clipStar);
    t.template Field<Ref<SceneObject>>("panelGameOver", &B::panelGameOver);
    t.template Field<Ref<Text>>("textCurrentQuestion", &B::textCurrentQuestion);
    t.template Field<std::vector<Ref<SceneObject>>>("star", &B::star);
    t.template Field<std::vector<AudioClipRef>>("clipCompliment", &B::clipCompliment);
    t.template Field<std::vector<Ref<LineRenderer>>>("lineRenderer", &B::lineRenderer);
    DescribeDragFields(t);
    t.template Field<float>("timeAnimationOffset", &B::timeAnimationOffset);
    t.template Field<AudioClipRef>("clipMatching", &B::clipMatching);
    t.template Field<AudioClipRef>("clipClap", &B::clipClap);
  }
  // The operations a scene may bind.
  template <class T>
  static void DescribeOperations(TypeBuilder<T>& t) {
    using Op = void (T::*)();
    t.Operation("StartGenerator", static_cast<Op>(&LineMatchingBoard::StartGenerator));
    t.Operation("DestroyAllMatchingItem",
                static_cast<Op>(&LineMatchingBoard::DestroyAllMatchingItem));
    t.Operation("SortPosition", static_cast<Op>(&LineMatchingBoard::SortPosition));
    t.Operation("CorrectAnswer", static_cast<Op>(&LineMatchingBoard::CorrectAnswer));
    t.Operation("CalculateScore", static_cast<Op>(&LineMatchingBoard::CalculateScore));
  }

 private:
  // The next pool index for row `row`: uniform among the entries no earlier row holds.
  [[nodiscard]] int DrawPoolIndex(std::size_t row);
  void ShuffleSlots(SceneObject& parent, bool sources);
  void DrawLine(std::size_t row);
};

}  // namespace taman
