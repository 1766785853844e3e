// Answering: wrong and correct taps through the input layer, the move to the next question 2.5 s
// after a correct answer, and the question's own clip.
#include <algorithm>
#include <cmath>

#include "QuizTestKit.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman::quiztest {
namespace {

int CountLog(World& w, std::string_view line) {
  int n = 0;
  for (const std::string& l : w.log().lines()) n += l == line;
  return n;
}

// Every graphic of a choice with its colour, in a fixed order.
std::vector<std::pair<UIGraphic*, Color>> GraphicsOf(SceneObject& o) {
  std::vector<std::pair<UIGraphic*, Color>> out;
  for (UIGraphic* g : o.GetComponents<UIGraphic>()) out.emplace_back(g, g->color);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    for (auto& entry : GraphicsOf(*o.child(i))) out.push_back(entry);
  return out;
}

// A wrong choice of the first who-am-I question, as it stands before any tap.
struct ChoiceAtRest {
  SceneObject* object;
  FlashCardID* card;
  RectTransform* rect;
  Vector2 rest;
  std::vector<std::pair<UIGraphic*, Color>> before;
};

class AnswerTest : public QuizWorld {
 protected:
  ChoiceAtRest FirstWrongChoice() {
    Load("siapa_saya");
    WaitForChoices();
    SceneObject* wrong = WrongChoice();
    EXPECT_NE(wrong, nullptr);
    if (!wrong) return {};
    auto* rect = wrong->GetComponent<RectTransform>();
    return {wrong, wrong->GetComponent<FlashCardID>(), rect, rect->anchoredPosition(),
            GraphicsOf(*wrong)};
  }
};

// How far a colour is from the try-again red, over the three channels.
float FromRed(Color c) {
  const Color& red = FlashCardID::kTryAgainRed;
  return std::abs(c.r - red.r) + std::abs(c.g - red.g) + std::abs(c.b - red.b);
}

// A wrong tap shows as well as sounds: the card swings to both sides, no further than the shake
// allows, and leans towards red; when the shake is over it is back exactly where and as it was.
TEST_F(AnswerTest, AWrongTapShakesAndTintsTheCardThenPutsItBack) {
  const auto [wrong, card, rect, rest, before] = FirstWrongChoice();
  ASSERT_NE(wrong, nullptr);
  ASSERT_GE(before.size(), 3u);

  const double t = Tap(wrong);
  EXPECT_TRUE(card->isTryingAgain());
  for (const auto& [g, colour] : before) {
    EXPECT_LE(FromRed(g->color), FromRed(colour) * (1 - FlashCardID::kTryAgainTint) + 1e-4f);
    if (FromRed(colour) > 0.5f) {
      EXPECT_LT(FromRed(g->color), FromRed(colour) - 0.2f);
    }
    EXPECT_FLOAT_EQ(g->color.a, colour.a);
  }
  float left = 0, right = 0;
  while (Now() < t + FlashCardID::kTryAgainSeconds - kEps) {
    w.Step(kDt);
    const Vector2 at = rect->anchoredPosition();
    EXPECT_FLOAT_EQ(at.y, rest.y);
    left = std::min(left, at.x - rest.x);
    right = std::max(right, at.x - rest.x);
  }
  EXPECT_LT(left, -FlashCardID::kShakeWidth / 3);
  EXPECT_GT(right, FlashCardID::kShakeWidth / 3);
  EXPECT_LE(right, FlashCardID::kShakeWidth);
  EXPECT_GE(left, -FlashCardID::kShakeWidth);

  Steps(1);
  EXPECT_FALSE(card->isTryingAgain());
  EXPECT_EQ(rect->anchoredPosition().x, rest.x);
  EXPECT_EQ(rect->anchoredPosition().y, rest.y);
  for (const auto& [g, colour] : before) EXPECT_EQ(g->color, colour);
  // The correct choice never shakes.
  Tap(CorrectChoice());
  EXPECT_FALSE(CorrectChoice()->GetComponent<FlashCardID>()->isTryingAgain());
}

// Taps that come faster than the shake: each starts it over, and the card still comes to rest
// at its own place and colour, not at a point or tint of the shake it interrupted. A fade that
// begins meanwhile (the wrong choices dim once the right one is found) keeps its alpha.
TEST_F(AnswerTest, WrongTapsDuringTheShakeStartItOverAndLeaveNoTrace) {
  const auto [wrong, card, rect, rest, before] = FirstWrongChoice();
  ASSERT_NE(wrong, nullptr);

  const double first = Tap(wrong);
  StepTo(first, 0.05);
  ASSERT_NE(rect->anchoredPosition().x, rest.x);  // mid-swing
  const double second = Tap(wrong);
  StepTo(first, FlashCardID::kTryAgainSeconds + 0.05);
  EXPECT_TRUE(card->isTryingAgain());  // the second tap's shake is still on
  Tap(CorrectChoice());                // the other choices start to fade
  StepTo(second, FlashCardID::kTryAgainSeconds + kDt);
  EXPECT_FALSE(card->isTryingAgain());
  EXPECT_EQ(rect->anchoredPosition().x, rest.x);
  EXPECT_EQ(rect->anchoredPosition().y, rest.y);
  StepTo(second, 1.0);  // the fade is over
  for (const auto& [g, colour] : before) {
    EXPECT_EQ(g->color.r, colour.r);
    EXPECT_EQ(g->color.g, colour.g);
    EXPECT_EQ(g->color.b, colour.b);
    EXPECT_NEAR(g->color.a, 0.3f, 1e-4);
  }
  EXPECT_EQ(quiz->totalWrongAnswer, 2);
}

// Every tap on a wrong choice counts, plays the try-again clip from that choice's own player
// (on its own place) and leaves it tappable.
TEST_F(AnswerTest, EveryWrongTapCountsAndSaysTryAgain) {
  Load("siapa_saya");
  WaitForChoices();
  SceneObject* wrong = WrongChoice();
  const Vector3 place = wrong->position();
  for (int i = 0; i < 3; ++i) StepTo(Tap(wrong), FlashCardID::kTryAgainSeconds);  // each shake ends
  Tap(WrongChoice(1));
  EXPECT_EQ(quiz->totalWrongAnswer, 4);
  EXPECT_EQ(CountLog(w, "Salah"), 4);
  EXPECT_EQ(CountLog(w, "Betul"), 0);
  const auto tries = watch->ClipsNamed("cuba_lagi");
  ASSERT_EQ(tries.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tries[static_cast<std::size_t>(i)].position, place);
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
