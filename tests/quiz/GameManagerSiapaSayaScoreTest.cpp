// The end of a game: wrong taps turned into stars, the score line, the star award credited to the
// wallet, and the fireworks that run beside it.
#include <cmath>

#include "QuizTestKit.hpp"
#include "rewards/StarManager.hpp"

namespace taman::quiztest {
namespace {

struct StarCase {
  const char* name;
  std::vector<int> wrongPerQuestion;  // wrong taps before the correct one, question by question
  int stars;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class StarsTest : public QuizWorld, public ::testing::WithParamInterface<StarCase> {};

// A whole default game of ten questions; the stars are lit and credited by the award, the wallet
// at 2 + n seconds after the last correct tap.
TEST_P(StarsTest, WrongTapsDecideTheStars) {
  const StarCase& c = GetParam();
  Load("siapa_saya");
  ASSERT_EQ(quiz->totalQuestion, 10);
  int wrong = 0;
  double last = 0;
  for (int q = 0; q < 10; ++q) {
    const int n = q < static_cast<int>(c.wrongPerQuestion.size()) ? c.wrongPerQuestion[q] : 0;
    wrong += n;
    last = Answer(n);
    if (q < 9) {
      EXPECT_EQ(quiz->totalStar, 0) << "scored before the end";
      NextQuestion(last);
    }
  }
  EXPECT_EQ(quiz->totalWrongAnswer, wrong);
  EXPECT_EQ(quiz->totalStar, c.stars);
  EXPECT_EQ(quiz->textCurrentQuestion->text, "10 / 10");
  const std::string score = "total wrong = " + std::to_string(wrong) +
                            " , totalStar = " + std::to_string(c.stars) +
                            " , total correct = 10 , total question solve 10";
  EXPECT_EQ(w.log().lines().back(), score);

  Ref<StarManager> wallet = StarManager::Instance();
  ASSERT_TRUE(wallet);
  StepTo(last, 2.0 + c.stars - kDt);
  EXPECT_EQ(wallet->totalStar, 0);
  w.Step(kDt);
  EXPECT_EQ(wallet->totalStar, c.stars);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(quiz->star[static_cast<std::size_t>(i)]->activeSelf(), i < c.stars) << "star " << i;

  // No eleventh question.
  StepTo(last, 8.0);
  EXPECT_EQ(quiz->totalCurrentQuestion, 10);
  EXPECT_EQ(wallet->totalStar, c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    WrongTaps, StarsTest,
    ::testing::Values(StarCase{"None", {}, 3}, StarCase{"One", {0, 0, 1}, 2},
                      StarCase{"ThreeOverTwoQuestions", {2, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 2},
                      StarCase{"Four", {0, 4}, 1}, StarCase{"Seven", {3, 0, 0, 4}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

using EndOfGameTest = QuizWorld;

// A one-question game ends on its first correct tap. Wrong taps after it still count, but the
// stars were decided at the correct tap.
TEST_F(EndOfGameTest, WrongTapsAfterTheLastAnswerLeaveTheStars) {
  Load("small_alphabet");
  ASSERT_EQ(quiz->totalQuestion, 1);
  const double last = Answer(0);
  EXPECT_EQ(quiz->totalStar, 3);
  EXPECT_EQ(quiz->textCurrentQuestion->text, "1 / 1");
  Tap(WrongChoice());
  Tap(WrongChoice());
  EXPECT_EQ(quiz->totalWrongAnswer, 2);
  EXPECT_EQ(quiz->totalStar, 3);
  StepTo(last, 5.0);
  EXPECT_EQ(StarManager::Instance()->totalStar, 3);
  EXPECT_EQ(quiz->totalCurrentQuestion, 1);
}

// Five fireworks at 1.3 to 2.5 s after the last correct tap, at random points of the middle of
// the screen, each with its clip; template 0 (the correct-answer confetti) is never one of them.
TEST_F(EndOfGameTest, FireworksNeverUseTheConfettiTemplate) {
  Load("small_alphabet");
  const double last = Answer(0);
  StepTo(last, 6.0);
  std::vector<QuizWatch::Event> fireworks;
  int confetti = 0;
  for (const auto& b : watch->bursts) {
    if (b.name == "PE_Firework (SceneObject)") fireworks.push_back(b);
    confetti += b.name == "PE_Confetti (SceneObject)";
  }
  EXPECT_EQ(confetti, 1);  // the correct answer's own
  ASSERT_EQ(fireworks.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(fireworks[i].time, last + 1.3 + 0.3 * static_cast<double>(i), kEps) << i;
    EXPECT_LE(std::abs(fireworks[i].position.x), 2.0f);
    EXPECT_LE(std::abs(fireworks[i].position.y), 4.0f);
    EXPECT_EQ(watch->ClipsAt(fireworks[i].time).size(), 1u);
    EXPECT_EQ(watch->ClipsAt(fireworks[i].time).front().name, "firework");
  }
  for (const auto& b : watch->bursts)
    EXPECT_TRUE(b.name == "PE_Firework (SceneObject)" || b.name == "PE_Confetti (SceneObject)" ||
                b.name == "PE_StarBurst (SceneObject)")
        << b.name;
}

}  // namespace
}  // namespace taman::quiztest
