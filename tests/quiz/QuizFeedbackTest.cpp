// The feedback of a correct answer, step by step, in each game: the question, the teacher, the
// correct choice and the others, then the burst and its sound.
#include "QuizTestKit.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/Image.hpp"

namespace taman::quiztest {
namespace {

// The feedback table, step by step, for each game.
struct FeedbackCase {
  const char* scene;
  bool tintQuestionPicture;  // question child 1 takes color[2]
  bool scaleOut;
  bool tintCorrectChoice;  // correct choice takes color[1]
  bool hasLabel;           // the choices carry a label group
};
void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.scene; }

class FeedbackTest : public QuizWorld, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(FeedbackTest, CorrectTapRunsTheStepsOfItsGame) {
  const FeedbackCase& f = GetParam();
  Load(f.scene);
  WaitForChoices();
  TweenSystem& tweens = w.tweens();
  SceneObject* question = quiz->QuestionObject();
  SceneObject* correct = CorrectChoice();
  ASSERT_TRUE(tweens.IsPlaying(*question, "idle"));
  auto* picture = question->child(1)->GetComponent<Image>();  // none in the letter games
  const Color pictureBefore = picture ? picture->color : Color{};
  const Color choiceBefore = correct->GetComponent<Image>()->color;

  const double t = Tap(correct);

  // 1: the question's picture.
  if (picture) {
    EXPECT_EQ(picture->color, f.tintQuestionPicture ? quiz->color[2] : pictureBefore);
  }
  // 2: the question's own tweens stop for "center".
  EXPECT_FALSE(tweens.IsPlaying(*question, "idle"));
  EXPECT_TRUE(tweens.IsPlaying(*question, "center"));
  // 3.
  EXPECT_EQ(tweens.IsPlaying(*question->child(1), "scale out"), f.scaleOut);
  // 4.
  EXPECT_TRUE(tweens.IsPlaying(*quiz->teacher, "appear"));
  // 5: the correct choice moves to the centre and celebrates, keeping its own tweens.
  EXPECT_TRUE(tweens.IsPlaying(*correct, "move center"));
  EXPECT_TRUE(tweens.IsPlaying(*correct, "correct"));
  EXPECT_TRUE(tweens.IsPlaying(*correct, "idle"));
  EXPECT_FALSE(tweens.IsPlaying(*correct, "wrong"));
  EXPECT_EQ(correct->GetComponent<Image>()->color,
            f.tintCorrectChoice ? quiz->color[1] : choiceBefore);
  if (f.hasLabel) {
    EXPECT_FALSE(correct->child(2)->activeSelf());
  }
  // 5c: every other choice stops and plays "wrong"; its label stays.
  for (SceneObject* c : Choices()) {
    if (c == correct) continue;
    EXPECT_FALSE(tweens.IsPlaying(*c, "idle"));
    EXPECT_TRUE(tweens.IsPlaying(*c, "wrong"));
    EXPECT_FALSE(tweens.IsPlaying(*c, "move center"));
    if (f.hasLabel) {
      EXPECT_TRUE(c->child(2)->activeSelf());
    }
  }
  // Then: a confetti burst at (0, 4, 0) from template 0, with its sound, and the count.
  ASSERT_EQ(watch->bursts.size(), 1u);
  EXPECT_EQ(watch->bursts[0].name, "PE_Confetti (SceneObject)");
  EXPECT_NEAR(watch->bursts[0].time, t, kEps);
  EXPECT_EQ(watch->bursts[0].position, (Vector3{0, 4, 0}));
  std::vector<std::string> clipsNow;
  for (const auto& e : watch->ClipsAt(t)) clipsNow.push_back(e.name);
  EXPECT_EQ(clipsNow, (std::vector<std::string>{"jingle", "confetti"}));
  EXPECT_EQ(quiz->totalCorrectAnswer, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Games, FeedbackTest,
    ::testing::Values(FeedbackCase{"siapa_saya", true, true, true, true},
                      FeedbackCase{"color_matching", false, true, false, true},
                      FeedbackCase{"small_alphabet", false, false, false, false},
                      FeedbackCase{"big_alphabet", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace taman::quiztest
