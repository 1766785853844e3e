// The three line-matching games on scenes loaded from JSON, played through the input layer: the
// build and its timing, what rows and cards show, matching and praise, boards in a row, the award
// and the scenes that are refused.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MatchingTestKit.hpp"
#include "audio/PlayAudioOnMouseDown.hpp"
#include "matching/FollowTarget.hpp"
#include "matching/MiniGamePadankanPerkataan.hpp"
#include "matching/MiniGamePadankanRumiJawi.hpp"
#include "matching/MiniGameSymbolSceneController.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"

namespace taman::matchtest {
namespace {

// Runs three kinds of board through the same base class pointer, so one set of helpers can play
// them all. Open loads a scene and notes the time, StepUntilLive waits out the build, CarryHome
// connects one pair and PlayBoard does so for three. Cards and destinations are looked up by id
// whenever they are needed, because a new board replaces the objects of the old one. Timing is
// checked with StepTo, measured from the start of a build or from the frame that completed a
// board, so a helper that stepped one frame more would shift those checks.
class LineMatchingTest : public MatchingWorld {
 protected:
  void Open(std::string_view scene) {
    OpenBoard(scene, board);
    // Read after the board has been opened; the build times in the tests are counted from here.
    started = Now();
  }
  void StepUntilLive() {
    // matchDone is true while a board is being built and again in the pause after it, so false
    // means that cards can be played. The ten second limit turns a build that never ends into a
    // failure.
    const double from = Now();
    while (board->matchDone && Now() < from + 10) w.Step(kDt);
    ASSERT_FALSE(board->matchDone) << "the board never went live";
  }
  [[nodiscard]] std::string Counter() const { return board->textCurrentQuestion->text; }
  [[nodiscard]] SceneObject& Card(int id) const { return Item(Type::SOURCE, id)->object(); }
  [[nodiscard]] SceneObject& Destination(int id) const {
    return Item(Type::DESTINATION, id)->object();
  }
  // Drags card `id` toward its destination and stops in the frame of the match (pointer still
  // down).
  void CarryHome(int id) {
    Press(ScreenOf(Card(id)));
    ASSERT_TRUE(board->startDraging);
    // Worked out once, before the loop: the match destroys the destination, and it could not be
    // looked up afterwards.
    const Vector2 to = ScreenOf(Destination(id));
    const Vector2 from = ScreenOf(Card(id));
    // Goes a twelfth of the way per frame, so i = 3 is a quarter of the path. Leaving the loop as
    // soon as the pair connects keeps the caller in the match frame, before the completion is
    // seen.
    for (int i = 1; i <= 12 && !Card(id).GetComponent<MatchingItem>()->connected; ++i)
      MoveTo(from + (to - from) * (static_cast<float>(i) / 12), 1);
    ASSERT_TRUE(Card(id).GetComponent<MatchingItem>()->connected);
  }
  // Matches the three cards; the last release is the frame in which the board is complete.
  void PlayBoard(bool withMisses = false) {
    StepUntilLive();
    for (int id = 0; id < 3; ++id) {
      // Lets the card go over an empty spot first. CarryHome then picks it up where it is, on its
      // way back to its slot.
      if (withMisses) Drag(ScreenOf(Card(id)), ScreenOf(Vector3(3, 4.5f, 0)), 3);
      CarryHome(id);
      Release();
    }
  }
  [[nodiscard]] int Lines(std::string_view line) {
    const auto& all = w.log().lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }

  LineMatchingBoard* board = nullptr;
  double started = 0;
};

TEST_F(LineMatchingTest, ABoardIsBuiltStepByStepAndGoesLiveOnTime) {
  Open("perkataan");
  EXPECT_EQ(Counter(), "1 / 10");
  EXPECT_EQ(board->totalCurrentQuestion, 1);
  // isLoaded means here that a build is under way: it turns false at the shuffle, not when the
  // board becomes playable.
  EXPECT_TRUE(board->isLoaded);
  EXPECT_TRUE(board->matchDone);
  // The search passes over inactive objects, so finding none means that the lines are still
  // switched off.
  EXPECT_FALSE(w.FindObjectOfType<LineRenderer>()) << "lines hidden while building";

  // A second StartGenerator before the shuffle is ignored.
  StepTo(started, 0.3);
  const std::size_t itemsBefore = Items(Type::SOURCE).size();
  board->StartGenerator();
  EXPECT_EQ(board->totalCurrentQuestion, 1);
  EXPECT_EQ(Counter(), "1 / 10");
  w.Step(kDt);
  EXPECT_EQ(Items(Type::SOURCE).size(), itemsBefore) << "the board being built was kept";

  // Six waits of timeAnimationOffset (0.1 s) to the shuffle, then 0.3 + 0.1 × 3 to live.
  StepTo(started, 0.6 - kDt);
  EXPECT_TRUE(board->isLoaded);
  StepTo(started, 0.6);
  EXPECT_FALSE(board->isLoaded);
  // The shuffle at 0.6 plus 0.3 and three times 0.1 gives 1.2. The check one frame earlier shows
  // that the board does not go live too soon.
  StepTo(started, 1.2 - kDt);
  EXPECT_TRUE(board->matchDone);
  StepTo(started, 1.2);
  EXPECT_FALSE(board->matchDone);
  EXPECT_EQ(Items(Type::SOURCE).size(), 3u);
  EXPECT_EQ(Items(Type::DESTINATION).size(), 3u);
}

TEST_F(LineMatchingTest, EachGameFillsRowsAndCardsFromTheDrawnPairs) {
  // The functions turn what a row and a card show, and what the pool entry holds, into plain
  // strings, so one loop can compare games that use pictures, sounds and text.
  struct Case {
    const char* scene;
    // The row's shown content and the card's label for pool entry `k`, and what they should be.
    std::function<std::string(SceneObject& row)> rowShows;
    std::function<std::string(SceneObject& label)> cardShows;
    std::function<std::pair<std::string, std::string>(LineMatchingBoard&, int k)> expected;
  };
  // A missing renderer or picture gives "-", which makes the comparison fail with a readable
  // message instead of reading through a null pointer.
  auto picture = [](SceneObject& o) {
    auto* r = o.GetComponent<VectorRenderer>();
    return r && r->picture ? r->picture->path().filename().string() : std::string("-");
  };
  const Case cases[] = {
      {"perkataan",
       [&](SceneObject& row) {
         // File name and clip name are joined by a space, in the same form as the expected string
         // built from the pool entry.
         return picture(*row.child(1)) + " " +
                row.child(1)->GetComponent<PlayAudioOnMouseDown>()->clip->name();
       },
       [](SceneObject& label) { return label.GetComponent<WorldText>()->text; },
       [](LineMatchingBoard& b, int k) {
         // The cast is not checked at run time. It holds because this function is called only with
         // the board of its own scene.
         const auto& q = static_cast<MiniGamePadankanPerkataan&>(b).sampleQuestions[k];
         return std::make_pair(
             q.svgArabWord->path().filename().string() + " " + q.audioAlphabet->name(), q.arabWord);
       }},
      {"rumijawi", [](SceneObject& row) { return row.child(1)->GetComponent<WorldText>()->text; },
       picture,
       [](LineMatchingBoard& b, int k) {
         const auto& q = static_cast<MiniGamePadankanRumiJawi&>(b).sampleQuestions[k];
         return std::make_pair(q.jawiWord, q.svgArabWord->path().filename().string());
       }},
      {"symbol", [](SceneObject& row) { return row.child(1)->GetComponent<Text>()->text; },
       [](SceneObject& label) { return label.GetComponent<Text>()->text; },
       [](LineMatchingBoard& b, int k) {
         const auto& q = static_cast<MiniGameSymbolSceneController&>(b).sampleQuestions[k];
         return std::make_pair(q.symbol, q.name);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Open(c.scene);
    StepUntilLive();
    // A set drops repeats, so a size of 3 shows that no pair was drawn twice.
    std::set<int> drawn(board->listOfUsedQuestion.begin(), board->listOfUsedQuestion.end());
    EXPECT_EQ(drawn.size(), 3u) << "three different pairs";
    for (int i = 0; i < 3; ++i) {
      SceneObject& row = *board->goQuestion[i];
      // Row i shows the pool entry whose index is at place i of listOfUsedQuestion. If that list
      // holds 4, 0, 2, row 1 is compared with entry 0.
      const auto [rowText, cardText] = c.expected(*board, board->listOfUsedQuestion[i]);
      EXPECT_EQ(c.rowShows(row), rowText);
      EXPECT_EQ(c.cardShows(*Card(i).child(1)->child(0)), cardText);
      // The tint is checked only in the two games whose row background is read here as a vector
      // picture.
      if (std::string(c.scene) != "symbol") {
        const Color tint = row.child(0)->GetComponent<VectorRenderer>()->color;
        EXPECT_FALSE(tint == Color::White()) << "background tinted with colorBg";
      }
      // The line runs from the row's anchor to wherever its destination went.
      LineRenderer& line = *board->lineRenderer[i];
      EXPECT_TRUE(line.object().activeSelf());
      EXPECT_EQ(line.WorldStart(), row.child(2)->position());
      // The destination is found by its id and not by its place on screen, so the check holds for
      // any shuffle.
      EXPECT_EQ(line.WorldEnd(), Destination(i).child(2)->position());
      // Each card's follower aims at the slot it was shuffled to.
      EXPECT_EQ(Card(i).GetComponent<FollowTarget>()->target, Card(i).parent()->position());
    }
  }
}

TEST_F(LineMatchingTest, MatchesArePraisedAndACompleteBoardLeadsToTheNextOne) {
  Open("symbol");
  StepUntilLive();
  // A Ref turns false once its object is destroyed, which a plain pointer could not tell. The
  // check after the next board has started depends on this.
  Ref<SceneObject> oldCard = &Card(0);
  for (int id = 0; id < 3; ++id) {
    Ref<SceneObject> destination = &Destination(id);
    // The lists keep growing through the whole test, so the sizes before the match show what this
    // match added.
    const std::size_t clipsBefore = watch->clips.size();
    const std::size_t burstsBefore = watch->bursts.size();
    CarryHome(id);
    EXPECT_FALSE(destination) << "the destination is gone at the end of the match frame";
    EXPECT_EQ(Card(id).localScale(), Vector3(1, 1, 1)) << "takes the destination's scale";
    ASSERT_EQ(watch->clips.size(), clipsBefore + 2);
    const std::string praise = watch->clips[clipsBefore].name;
    EXPECT_TRUE(praise == "praise0" || praise == "praise1") << praise;
    // The order counts: the praise is recorded first, the match clip after it.
    EXPECT_EQ(watch->clips[clipsBefore + 1].name, "match");
    ASSERT_EQ(watch->bursts.size(), burstsBefore + 1);
    const Watch::Event& burst = watch->bursts.back();
    const int kind = burst.name.at(std::string("PE_Burst").size()) - '0';
    EXPECT_GE(kind, 3);
    EXPECT_LE(kind, 8);
    // The burst appears one unit above the matched card.
    EXPECT_EQ(burst.position, Card(id).position() + Vector3(0, 1, 0));
    // The third release is held back because it steps the frame in which the board completes, and
    // the checks after the loop need the state before that.
    if (id < 2) Release();
  }
  // The drop clip sounds until the completion is seen, on the next frame.
  EXPECT_TRUE(board->audioSource->isPlaying());
  // Counts completed boards, not pairs: it is still 0 after three matches and becomes 1 with the
  // completion.
  EXPECT_EQ(board->totalCorrectAnswer, 0);
  Release();
  const double done = Now();
  EXPECT_FALSE(board->audioSource->isPlaying());
  EXPECT_EQ(board->totalCorrectAnswer, 1);
  EXPECT_TRUE(board->matchDone);
  // Compares only the first nine characters, the prefix and the kind, and leaves out whatever
  // follows in the name.
  EXPECT_EQ(watch->bursts.back().name.substr(0, 9), "PE_Burst0");
  EXPECT_EQ(watch->bursts.back().position, Vector3(0, 4, 0));

  // Input in the pause does nothing; 2.5 s later the next board is started.
  Drag(ScreenOf(Card(1)), ScreenOf(Vector3(0, 0, 0)), 3);
  EXPECT_FALSE(board->startDraging);
  StepTo(done, 2.5 - kDt);
  EXPECT_EQ(Counter(), "1 / 10");
  StepTo(done, 2.5);
  EXPECT_EQ(Counter(), "2 / 10");
  // The counter changes in the frame that starts the next board; the old cards are checked one
  // frame after it.
  w.Step(kDt);
  EXPECT_FALSE(oldCard) << "the old board is destroyed";
  StepUntilLive();
  EXPECT_EQ(Items(Type::SOURCE).size(), 3u);
}

TEST_F(LineMatchingTest, ACardLetGoAwayFromItsDestinationGlidesBackToItsSlot) {
  Open("rumijawi");
  StepUntilLive();
  Steps(60);  // the cards have settled on their shuffled slots
  SceneObject& card = Card(1);
  // The slot and not the place where the card was first built, since the shuffle gave it this
  // parent.
  const Vector3 home = card.parent()->position();
  Press(ScreenOf(card));
  MoveTo(ScreenOf(Destination(0)), 5);  // another row's destination
  MoveTo(ScreenOf(Vector3(2, -4.5f, 0)), 5);
  EXPECT_FALSE(card.GetComponent<MatchingItem>()->connected);
  EXPECT_TRUE(Item(Type::DESTINATION, 0)) << "the wrong destination stays";
  Release();
  // Measured after the release, so the three frames that follow have to bring the card closer.
  const float away = Vector3::Distance(card.position(), home);
  Steps(3);
  EXPECT_LT(Vector3::Distance(card.position(), home), away);
  Press(ScreenOf(card));
  EXPECT_TRUE(board->startDraging) << "taken again while gliding";
  Release();
  Steps(120);
  // A margin is allowed here, so the glide need not end exactly on the slot.
  EXPECT_LT(Vector3::Distance(card.position(), home), 0.01f);
}

TEST_F(LineMatchingTest, TheTenthBoardEndsTheGameWithThreeStarsCreditedAfterTheStars) {
  Open("perkataan");
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Counter(), std::to_string(round) + " / 10");
    PlayBoard();
    // PlayBoard ends in the completion frame, so 2.5 s from now is when the next counter appears.
    // After the tenth board there is no wait, because the award is timed from that same frame.
    if (round < 10) StepTo(Now(), 2.5);
  }
  const double over = Now();  // the completion frame started the award
  EXPECT_EQ(Counter(), "10 / 10");
  // The board knows its stars at the completion, but StarManager gets them only at 5.0 s.
  EXPECT_EQ(board->totalStar, 3);
  EXPECT_EQ(Lines("total wrong = 0 , totalStar = 3 , total correct = 10 , total question solve 10"),
            1);
  SceneObject& panel = *board->panelGameOver;
  StepTo(over, 1.0 - kDt);
  EXPECT_FALSE(panel.activeSelf());
  // Taken one frame before the panel opens, so a clip that starts together with the panel shows up
  // as growth.
  const std::size_t clipsAtPanel = watch->clips.size();
  StepTo(over, 1.0);
  EXPECT_TRUE(panel.activeSelf());
  ASSERT_GT(watch->clips.size(), clipsAtPanel);
  EXPECT_EQ(watch->clips.back().name, "clap");
  for (int i = 0; i < 3; ++i) {
    // The stars come at 2, 3 and 4 seconds, and the credit one second after the last, at 5.
    StepTo(over, 2.0 + i);
    EXPECT_TRUE(board->star[i]->activeSelf());
    EXPECT_EQ(watch->clips.back().name, "star" + std::to_string(i));
    EXPECT_EQ(watch->bursts.back().name.substr(0, 9), "PE_Burst0");
    EXPECT_EQ(watch->bursts.back().position, board->star[i]->position());
  }
  StepTo(over, 5.0 - kDt);
  EXPECT_EQ(StarManager::Instance()->totalStar, 0) << "not before the last star's second";
  StepTo(over, 5.0);
  EXPECT_EQ(StarManager::Instance()->totalStar, 3);
  EXPECT_EQ(w.prefs().GetInt("Total Star Collected"), 3);
  // Well past the 2.5 s pause between boards, so another board would have changed the counter by
  // now, and a second credit would show too.
  StepTo(over, 8.0);
  EXPECT_EQ(Counter(), "10 / 10") << "no eleventh board";
  EXPECT_EQ(StarManager::Instance()->totalStar, 3);
}

TEST_F(LineMatchingTest, MissesDoNotCostStars) {
  Open("symbol_short");  // two boards
  // Three misses on each board make six in all, and the logged total of wrong answers is still 0.
  PlayBoard(/*withMisses=*/true);
  StepTo(Now(), 2.5);
  PlayBoard(/*withMisses=*/true);
  const double over = Now();
  EXPECT_EQ(board->totalStar, 3);
  EXPECT_EQ(Lines("total wrong = 0 , totalStar = 3 , total correct = 2 , total question solve 2"),
            1);
  StepTo(over, 5.0);
  EXPECT_EQ(StarManager::Instance()->totalStar, 3);
  int starBursts = 0;
  // Bursts from the matches and the completion lie before this bound. The first star comes about 2
  // s after the end, so 1.5 leaves only the award's bursts.
  for (const Watch::Event& b : watch->bursts)
    if (b.time > over + 1.5 && b.name.starts_with("PE_Burst2")) ++starBursts;
  EXPECT_EQ(starBursts, 3) << "the symbol game bursts kind 2 with its stars";
}

TEST_F(LineMatchingTest, APoolThatShrankAfterTheLoadBuildsNothingInsteadOfDrawingForEver) {
  // Loaded without Open, so that the pool can be cut before the World takes its first step.
  Load("perkataan");
  board = w.FindObjectOfType<LineMatchingBoard>();
  auto& pool = static_cast<MiniGamePadankanPerkataan*>(board)->sampleQuestions;
  // Two pairs cannot fill three rows without a repeat, so a draw that kept looking for an unused
  // pair would never end.
  pool.resize(2);
  Steps(90);
  EXPECT_TRUE(Items(Type::SOURCE).empty());
  // Nothing is left under construction, and matchDone staying true keeps the board closed to play.
  EXPECT_FALSE(board->isLoaded);
  EXPECT_TRUE(board->matchDone);
}

// A row taken away while its board is built ends that build, and the next StartGenerator builds
// again instead of being refused for ever.
TEST_F(LineMatchingTest, ABoardWhoseRowWentAwayMidBuildLetsTheNextOneBeBuilt) {
  Open("perkataan");
  StepTo(started, 0.15);  // the first row is up; the second comes after the next wait
  ASSERT_TRUE(board->isLoaded);
  // The waits are 0.1 s long, so at 0.15 the second row is still to be built, and losing it hits
  // the build half way.
  SceneObject* second = board->goQuestion.at(1).get();
  ASSERT_NE(second, nullptr);
  w.Destroy(*second);
  Steps(60);
  EXPECT_FALSE(board->isLoaded);
  EXPECT_EQ(Lines("MiniGamePadankanPerkataan: row 1 or its slots are gone; board abandoned"), 1);
  // Fills the lost place with a row that still exists, so that the new build does not stop at the
  // same check.
  board->goQuestion.at(1) = board->goQuestion.at(0);
  board->StartGenerator();
  // The abandoned board keeps its number, so the next one is the second and not the first again.
  EXPECT_EQ(board->totalCurrentQuestion, 2) << "the next board is accepted";
  EXPECT_TRUE(board->isLoaded);
}

TEST_F(LineMatchingTest, APoolOfExactlyOnePairPerRowUsesEveryPair) {
  Load("symbol");
  board = w.FindObjectOfType<LineMatchingBoard>();
  static_cast<MiniGameSymbolSceneController*>(board)->sampleQuestions.resize(3);
  w.Step(kDt);
  StepUntilLive();
  // A copy is sorted because the draw may come in any order and the board's own list should stay
  // as it is. Three draws without repeats from three entries have to give 0, 1 and 2.
  std::vector<int> used = board->listOfUsedQuestion;
  std::sort(used.begin(), used.end());
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace taman::matchtest
