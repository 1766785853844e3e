// The matching games and the learning record: each card matched is an answer (right at the first
// try when it was not let go elsewhere before), and the rows follow the record only when the
// parents' switch is on. With it off, a seeded game builds the boards it always built.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MatchingTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "matching/DragDropMatchingItem.hpp"
#include "matching/MiniGameSymbolSceneController.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/render/VectorRenderer.hpp"

namespace taman::matchtest {
namespace {

// Pool entries by row in the format of Text, one group a board with a space after each, the last
// included. The first group, 502, means rows 0, 1 and 2 hold entries 5, 0 and 2 (ha, alif, ta).
constexpr const char* kBefore = "502 214 601 701 205 ";
// The order is the pool's order: a number in a board's rows is an index into this array. Text
// writes the indices with no separator, so they must stay single digits.
const char* const kLetters[] = {"alif", "ba", "ta", "jim", "ca", "ha", "kha", "dal"};

class MatchingLearningTest : public MatchingWorld {
 protected:
  MatchingLearningTest() {
    // Process id and test name keep the folders of tests running at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("taman-matchlearn-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    root_ = folder;
    std::filesystem::create_directories(folder / "audio/narration/T");
    for (const char* id : kLetters)
      test::WriteTestWav(folder / "audio/narration/T" / (std::string("huruf_jawi_") + id + ".wav"),
                         0.2);
    w.assets().AddRoot(folder);
    auto record = LearningRecord::InMemory([this] { return clockMs_; });
    // Taken before the move, since Attach receives the owning pointer.
    record_ = record.get();
    LearningRecord::Attach(w, std::move(record));
  }
  ~MatchingLearningTest() override {
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // The symbol game with a pool of eight Jawi letters, each naming its narration clip.
  void Open(bool followProgress) {
    // Set before the scene loads, so that no code of the board can run without it.
    if (followProgress) w.prefs().SetInt(kFollowProgressKey, 1);
    Load("symbol");
    auto* game = w.FindObjectOfType<MiniGameSymbolSceneController>();
    ASSERT_NE(game, nullptr);
    // A copy, because clear() destroys the element; the fields not set below stay the same for all
    // eight letters.
    const auto sample = game->sampleQuestions.front();
    game->sampleQuestions.clear();
    for (const char* id : kLetters) {
      auto q = sample;
      q.name = id;
      q.audioAlphabet = w.assets().Load<AudioClip>(
          std::string("audio/narration/T/huruf_jawi_") + id + ".wav", nullptr);
      ASSERT_TRUE(q.audioAlphabet) << id;
      game->sampleQuestions.push_back(q);
    }
    board = game;
    // Load runs no frame, so the board's first frame already sees the new pool.
    w.Step(kDt);
  }
  void StepUntilLive() {
    const double from = Now();
    while (board->matchDone && Now() < from + 10) w.Step(kDt);
    ASSERT_FALSE(board->matchDone) << "the board never went live";
  }
  [[nodiscard]] SceneObject& Card(int id) const { return Item(Type::SOURCE, id)->object(); }
  [[nodiscard]] SceneObject& Destination(int id) const {
    return Item(Type::DESTINATION, id)->object();
  }
  // Moves a twelfth of the way each frame and stops once the card connects, which happens while
  // the pointer is still held. Both places are read after the press, whose frame may have moved
  // the card.
  void CarryHome(int id) {
    Press(ScreenOf(Card(id)));
    const Vector2 to = ScreenOf(Destination(id));
    const Vector2 from = ScreenOf(Card(id));
    for (int i = 1; i <= 12 && !Card(id).GetComponent<MatchingItem>()->connected; ++i)
      MoveTo(from + (to - from) * (static_cast<float>(i) / 12), 1);
    ASSERT_TRUE(Card(id).GetComponent<MatchingItem>()->connected);
    Release();
  }
  // Plays `boards` boards; `miss(entry)` says whether the card of pool entry `entry` is first
  // let go away from its destination. Returns the pool entries of each board's rows.
  template <class Miss>
  std::vector<std::vector<int>> Play(int boards, Miss miss) {
    std::vector<std::vector<int>> out;
    for (int b = 0; b < boards; ++b) {
      StepUntilLive();
      // Copied now, as the next board fills the list anew.
      out.push_back(board->listOfUsedQuestion);
      for (int id = 0; id < 3; ++id) {
        clockMs_ += 3000;
        // Asked exactly once for each card, so a predicate may keep state between calls.
        if (miss(board->listOfUsedQuestion[static_cast<std::size_t>(id)]))
          Drag(ScreenOf(Card(id)), ScreenOf(Vector3(3, 4.5f, 0)), 3);
        CarryHome(id);
      }
      StepTo(Now(), 2.5);
    }
    return out;
  }
  // Rows {5,0,2} and {2,1,4} give "502 214 ".
  static std::string Text(const std::vector<std::vector<int>>& boards) {
    std::string out;
    for (const auto& rows : boards) {
      for (int r : rows) out += std::to_string(r);
      out += " ";
    }
    return out;
  }

  LineMatchingBoard* board = nullptr;
  LearningRecord* record_ = nullptr;
  // Moves only when a test adds to it; stepping frames leaves it alone.
  std::int64_t clockMs_ = 1'800'000'000'000;
  std::filesystem::path root_;
};

TEST_F(MatchingLearningTest, SwitchOffBuildsTheBoardsItAlwaysBuiltAndRecordsEachCard) {
  Open(false);
  // Entry 2 comes up in the first, second and fifth boards of kBefore and is let go elsewhere each
  // time, so three of the fifteen answers are not first tries.
  const auto boards = Play(5, [](int entry) { return entry == 2; });
  // Recorded from this fixture at seed 5 before the boards knew of the record.
  EXPECT_EQ(Text(boards), kBefore);
  const std::vector<Answer> answers = record_->Answers("1");
  ASSERT_EQ(answers.size(), 15u);
  for (std::size_t k = 0; k < answers.size(); ++k) {
    // Play matches the cards in row order, so answer 4 is board 1, row 1: entry 1, "ba".
    const int entry = boards[k / 3][k % 3];
    EXPECT_EQ(answers[k].item, ItemId("jawi", kLetters[entry])) << "answer " << k;
    EXPECT_EQ(answers[k].firstTry, entry != 2) << "answer " << k;
    EXPECT_EQ(answers[k].activity, "symbol");
  }
}

TEST_F(MatchingLearningTest, SwitchOnKeepsThreeDistinctRowsAndAtMostThreeNewPairs) {
  Open(true);
  std::set<int> missed;
  // insert reports true only for an entry not seen before, so each letter is missed at its first
  // meeting and matched directly afterwards.
  const auto boards = Play(4, [&](int entry) { return missed.insert(entry).second; });
  std::set<int> met;
  for (const auto& rows : boards) {
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), 3u) << Text(boards);
    met.insert(rows.begin(), rows.end());
  }
  EXPECT_EQ(met.size(), 3u) << "a fresh child meets three new pairs: " << Text(boards);
  const std::vector<Answer> answers = record_->Answers("1");
  ASSERT_EQ(answers.size(), 12u);
  int wrong = 0;
  for (const Answer& a : answers) wrong += a.firstTry ? 0 : 1;
  EXPECT_EQ(wrong, 3);
  // Three distinct rows from only three letters put each letter on all four boards: one wrong
  // answer, then three right ones, must end in box 4.
  for (int entry : met) EXPECT_EQ(record_->Box("1", ItemId("jawi", kLetters[entry])).box, 4);
}

// The fixed drag-and-drop board: each card is the word its picture shows.
TEST_F(MatchingLearningTest, DragAndDropRecordsTheWordOfEachCard) {
  Load("dragdrop");
  const char* words[] = {"kucing", "ayam", "ikan"};
  for (int id = 0; id < 3; ++id) {
    SceneObject* source = Object("Source" + std::to_string(id));
    ASSERT_NE(source, nullptr);
    auto* renderer = source->GetComponent<VectorRenderer>();
    if (!renderer) renderer = &source->AddComponent<VectorRenderer>();
    std::string error;
    // The drawing is empty; the word expected in the record appears only in the path given here.
    renderer->picture =
        VectorPicture::Parse("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>",
                             std::string("pictures/words/") + words[id] + ".svg", &error);
  }
  w.Step(kDt);
  // Out of id order, so the answers must follow the order of matching: ikan, kucing, ayam.
  for (int id : {2, 0, 1}) {
    clockMs_ += 1000;
    if (id == 0) Drag(ScreenOf(*Object("Source0")), ScreenOf(Vector3(1, 3.5f, 0)), 6);
    Drag(ScreenOf(*Object("Source" + std::to_string(id))),
         ScreenOf(*Object("Dest" + std::to_string(id))));
  }
  const std::vector<Answer> answers = record_->Answers("1");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].item, "kata:ikan");
  EXPECT_TRUE(answers[0].firstTry);
  EXPECT_EQ(answers[1].item, "kata:kucing");
  EXPECT_FALSE(answers[1].firstTry) << "let go away from its place first";
  EXPECT_EQ(answers[2].item, "kata:ayam");
  EXPECT_TRUE(answers[2].firstTry);
  EXPECT_EQ(answers[2].activity, "dragdrop");
  // The clock advanced 2000 ms between these two matches.
  EXPECT_GT(answers[2].seconds, answers[0].seconds);
}

}  // namespace
}  // namespace taman::matchtest
