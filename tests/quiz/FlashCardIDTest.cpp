// Answering: wrong and correct taps through the input layer, the move to the next question 2.5 s
// after a correct answer, and the question's own clip.
#include "QuizTestKit.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman::quiztest {
namespace {

using AnswerTest = QuizWorld;

int CountLog(World& w, std::string_view line) {
  int n = 0;
  for (const std::string& l : w.log().lines()) n += l == line;
  return n;
}

// Every tap on a wrong choice counts, plays the try-again clip from that choice's own player
// (on its own place) and leaves it tappable.
TEST_F(AnswerTest, EveryWrongTapCountsAndSaysTryAgain) {
  Load("siapa_saya");
  WaitForChoices();
  SceneObject* wrong = WrongChoice();
  for (int i = 0; i < 3; ++i) Tap(wrong);
  Tap(WrongChoice(1));
  EXPECT_EQ(quiz->totalWrongAnswer, 4);
  EXPECT_EQ(CountLog(w, "Salah"), 4);
  EXPECT_EQ(CountLog(w, "Betul"), 0);
  const auto tries = watch->ClipsNamed("cuba_lagi");
  ASSERT_EQ(tries.size(), 4u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tries[static_cast<std::size_t>(i)].position, wrong->position());
  EXPECT_TRUE(wrong->GetComponent<FlashCardID>()->flagClick);
  EXPECT_EQ(quiz->totalCorrectAnswer, 0);
  EXPECT_EQ(quiz->totalCurrentQuestion, 1);
}

// The correct choice answers once: a second tap, even after its feedback, neither counts nor
// starts a second move to the next question.
TEST_F(AnswerTest, SecondTapOnTheCorrectChoiceDoesNothing) {
  Load("siapa_saya");
  WaitForChoices();
  SceneObject* correct = CorrectChoice();
  const double t = Tap(correct);
  EXPECT_FALSE(correct->GetComponent<FlashCardID>()->flagClick);
  EXPECT_EQ(CountLog(w, "Betul"), 1);
  ASSERT_EQ(watch->ClipsNamed("jingle").size(), 1u);
  EXPECT_EQ(watch->ClipsNamed("jingle")[0].position, correct->position());

  StepTo(t, 1.5);
  Tap(correct);  // it has moved up; the tap finds it where it is now
  EXPECT_EQ(CountLog(w, "Betul"), 1);
  EXPECT_EQ(CountLog(w, "Salah"), 0);
  EXPECT_EQ(watch->ClipsNamed("jingle").size(), 1u);
  EXPECT_EQ(quiz->totalCorrectAnswer, 1);
  EXPECT_EQ(quiz->totalWrongAnswer, 0);

  StepTo(t, 6.0);  // a second move would have built a third question by now
  EXPECT_EQ(quiz->totalCurrentQuestion, 2);
  EXPECT_EQ(quiz->textCurrentQuestion->text, "2 / 10");
}

// The next question is built in the first frame 2.5 s after the correct tap, when the teacher
// leaves; the previous question and choices go at the end of that frame.
TEST_F(AnswerTest, NextQuestionComesTwoAndAHalfSecondsAfterTheCorrectTap) {
  Load("siapa_saya");
  WaitForChoices();
  const Ref<SceneObject> oldQuestion(quiz->QuestionObject());
  const Ref<SceneObject> oldChoice(Choices().front());
  const double t = Tap(CorrectChoice());
  TweenSystem& tweens = w.tweens();
  SceneObject& teacher = *quiz->teacher;
  EXPECT_TRUE(tweens.IsPlaying(teacher, "appear"));

  StepTo(t, 2.5 - kDt);
  EXPECT_EQ(quiz->totalCurrentQuestion, 1);
  EXPECT_FALSE(tweens.IsPlaying(teacher, "dissapear"));
  w.Step(kDt);
  EXPECT_NEAR(Now(), t + 2.5, kEps);
  EXPECT_EQ(quiz->totalCurrentQuestion, 2);
  EXPECT_EQ(quiz->textCurrentQuestion->text, "2 / 10");
  EXPECT_TRUE(tweens.IsPlaying(teacher, "dissapear"));
  EXPECT_TRUE(quiz->isLoaded);
  EXPECT_FALSE(oldQuestion);
  EXPECT_FALSE(oldChoice);
  EXPECT_NE(quiz->QuestionObject(), nullptr);
  EXPECT_EQ(Choices().size(), 1u);  // the first choice of the new question
}

// Tapping the question repeats its card in colour matching; in the other games it has no clip.
TEST_F(AnswerTest, TappingTheQuestionPlaysItsClipWhenItHasOne) {
  Load("color_matching");
  WaitForChoices();
  const std::string clip =
      quiz->flashCard[static_cast<std::size_t>(quiz->flashCardIndex)].audioAlphabet->name();
  ASSERT_EQ(watch->ClipsNamed(clip).size(), 1u);  // spoken once the choices were in
  const double t = Tap(quiz->QuestionObject());
  ASSERT_EQ(watch->ClipsNamed(clip).size(), 2u);
  EXPECT_NEAR(watch->ClipsNamed(clip)[1].time, t, kEps);
  EXPECT_EQ(quiz->totalWrongAnswer, 0);

  Load("siapa_saya");
  WaitForChoices();
  const std::size_t before = watch->clips.size();
  Tap(quiz->QuestionObject());
  EXPECT_EQ(watch->clips.size(), before);
}

}  // namespace
}  // namespace taman::quiztest
