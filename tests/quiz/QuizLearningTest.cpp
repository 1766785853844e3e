// The quiz and the learning record: every answered question is an answer in the record, and the
// draw follows the record only when the parents' switch is on. With it off, a seeded game asks
// exactly what it asked before the record existed.
#include <map>
#include <set>

#include "QuizTestKit.hpp"
#include "learning/LearningRecord.hpp"

namespace taman::quiztest {
namespace {

constexpr const char* kBefore =
    "7[197] 1[189] 2[752] 3[382] 9[729] 6[601] 1[143] 6[460] 2[492] 6[618] 1[613] 0[302] ";

class QuizLearningTest : public QuizWorld {
 protected:
  // The big-alphabet fixture with a deck of ten letters a to j and twelve questions.
  void Open(bool followProgress) {
    auto record = LearningRecord::InMemory([this] { return clockMs_; });
    record_ = record.get();
    LearningRecord::Attach(w, std::move(record));
    if (followProgress) w.prefs().SetInt(kFollowProgressKey, 1);
    Load("big_alphabet");
    const GameManagerSiapaSaya::FlashCard first = quiz->flashCard.front();
    quiz->flashCard.clear();
    for (char c = 'a'; c <= 'j'; ++c) {
      GameManagerSiapaSaya::FlashCard card = first;
      card.name = std::string(1, c);
      quiz->flashCard.push_back(card);
    }
    quiz->totalQuestion = 12;
  }
  struct Question {
    int target;
    std::vector<int> choices;
  };
  // Plays the game; `wrongTaps(question, target)` says how many wrong taps come first.
  template <class Wrong>
  std::vector<Question> Play(Wrong wrongTaps) {
    std::vector<Question> out;
    for (int q = 0; q < quiz->totalQuestion; ++q) {
      WaitForChoices();
      Question seen{quiz->flashCardIndex, {}};
      for (SceneObject* c : Choices()) seen.choices.push_back(CardOf(c));
      out.push_back(seen);
      clockMs_ += 5000;
      const double at = Answer(wrongTaps(q, seen.target));
      if (q + 1 < quiz->totalQuestion) NextQuestion(at);
    }
    return out;
  }
  static std::string Text(const std::vector<Question>& game) {
    std::string out;
    for (const Question& q : game) {
      out += std::to_string(q.target) + "[";
      for (int c : q.choices) out += std::to_string(c);
      out += "] ";
    }
    return out;
  }

  LearningRecord* record_ = nullptr;
  std::int64_t clockMs_ = 1'800'000'000'000;
};

TEST_F(QuizLearningTest, SwitchOffDrawsWhatTheQuizAlwaysDrewAndRecordsEveryAnswer) {
  Open(false);
  const auto game = Play([](int q, int) { return q % 3 == 0 ? 1 : 0; });
  // Recorded from this fixture at seed 7 before the quiz knew of the record.
  EXPECT_EQ(Text(game), kBefore);

  const std::vector<taman::Answer> answers = record_->Answers("1");
  ASSERT_EQ(answers.size(), game.size());
  for (std::size_t q = 0; q < game.size(); ++q) {
    EXPECT_EQ(answers[q].item, ItemId("rumi", std::string(1, char('a' + game[q].target))));
    EXPECT_EQ(answers[q].activity, "big_alphabet");
    EXPECT_EQ(answers[q].firstTry, q % 3 != 0) << "question " << q;
    EXPECT_GT(answers[q].seconds, 0.5) << "the choices take 0.6 s to appear";
    EXPECT_LT(answers[q].seconds, 3);
  }
}

TEST_F(QuizLearningTest, SwitchOnAsksAtMostThreeNewLettersAndBringsWrongOnesBack) {
  Open(true);
  std::set<int> missedOnce;
  // Each letter is answered wrong the first time it is asked.
  const auto game = Play([&](int, int target) { return missedOnce.insert(target).second ? 1 : 0; });
  std::set<int> targets;
  for (const Question& q : game) {
    targets.insert(q.target);
    EXPECT_EQ(q.choices.size(), 3u);
    EXPECT_EQ(std::set<int>(q.choices.begin(), q.choices.end()).size(), 3u) << "distinct choices";
    EXPECT_EQ(std::count(q.choices.begin(), q.choices.end(), q.target), 1);
  }
  EXPECT_EQ(targets.size(), 3u) << Text(game);
  // A letter answered wrong is asked again within the next five questions.
  for (std::size_t q = 0; q < game.size(); ++q) {
    const std::vector<taman::Answer> answers = record_->Answers("1");
    if (answers[q].firstTry || q + 5 >= game.size()) continue;
    bool back = false;
    for (std::size_t k = q + 1; k <= q + 5; ++k) back = back || game[k].target == game[q].target;
    EXPECT_TRUE(back) << "question " << q << " in " << Text(game);
  }
  EXPECT_EQ(record_->Answers("1").size(), game.size());
}

}  // namespace
}  // namespace taman::quiztest
