// A letter the character misses: with ReturnWhenOffScreen on the template it comes back from the
// spawn side once it has left the view, so the child can still collect it; without it, it drifts
// away for ever and the word can never be finished.
#include <gtest/gtest.h>

#include "LettersTestKit.hpp"
#include "letters/ReturnWhenOffScreen.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"

namespace taman::letterstest {
namespace {

class MissedLetter : public LettersWorld {
 protected:
  // Loads the game with the character out of the letters' path (they drift along y = 0).
  Ref<SceneObject> SendLetterPastTheCharacter() {
    Load();
    Obj("Player").SetPosition({0, -3, 0});
    Seconds(1.0 + 1.0 / 60);
    return Letter();
  }
};

TEST_F(MissedLetter, ComesBackFromTheSpawnSideAndCanBeCollected) {
  Ref<SceneObject> letter = SendLetterPastTheCharacter();
  ASSERT_TRUE(letter);
  const auto& back = *letter->GetComponent<ReturnWhenOffScreen>();
  const float leave = back.leaveX(), enter = back.returnX();
  // The view of the fixture is 5 × 16/9 wide on each side; one unit of margin beyond it.
  EXPECT_NEAR(leave, -5.0f * 16 / 9 - 1, 1e-4);
  EXPECT_NEAR(enter, 5.0f * 16 / 9 + 1, 1e-4);

  float lowest = letter->position().x;
  ASSERT_TRUE(StepUntil(
      [&] {
        const float x = letter->position().x;
        lowest = std::min(lowest, x);
        return x > 5;
      },
      10));
  EXPECT_LT(lowest, leave + 0.2f) << "it came back before it was out of sight";
  EXPECT_GE(lowest, leave - 0.2f);
  EXPECT_NEAR(letter->position().x, enter, 0.2f);
  EXPECT_NEAR(letter->position().y, 0, 1e-4);
  EXPECT_EQ(LiveLetters(), 1u);
  EXPECT_EQ(Game().currentAnswerIndex, 0) << "no other letter was sent";

  // The child steers into its path and collects it on its second pass.
  TapAt({0, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return Game().totalCorrectAnswer == 1; }, 5));
  EXPECT_EQ(Game().currentAnswerIndex, 1);
}

TEST_F(MissedLetter, TheEdgesAreThoseOfTheViewAsDrawn) {
  Ref<SceneObject> letter = SendLetterPastTheCharacter();
  ASSERT_TRUE(letter);
  const auto& back = *letter->GetComponent<ReturnWhenOffScreen>();
  Camera& camera = Camera::Main(w);
  struct Case {
    int width, height;
    float minimumWidth;
    float halfWidth;  // of the view the camera draws
  };
  for (const Case& c : {Case{1280, 720, 0, 5.0f * 16 / 9}, Case{800, 600, 0, 5.0f * 4 / 3},
                        // Kept 16:9 wide: a 4:3 screen shows more height, not less width.
                        Case{800, 600, 10.0f * 16 / 9, 5.0f * 16 / 9},
                        Case{1280, 720, 4, 5.0f * 16 / 9}}) {  // already wider than the minimum
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " keeping " +
                 std::to_string(c.minimumWidth));
    w.screen().SetSize(c.width, c.height);
    camera.minimumWidth = c.minimumWidth;
    EXPECT_NEAR(back.leaveX(), -c.halfWidth - 1, 1e-4);
    EXPECT_NEAR(back.returnX(), c.halfWidth + 1, 1e-4);
    // The same edges the camera maps to the screen's sides.
    EXPECT_NEAR(camera.ScreenToWorldPoint({0, 0, 0}).x, -c.halfWidth, 1e-3);
  }
}

TEST_F(MissedLetter, WithoutTheReturnItIsLostForGood) {
  Ref<SceneObject> letter = SendLetterPastTheCharacter();
  ASSERT_TRUE(letter);
  w.Destroy(*letter->GetComponent<ReturnWhenOffScreen>());
  Seconds(10);
  ASSERT_TRUE(letter);
  EXPECT_LT(letter->position().x, -50);
  Obj("Player").SetPosition({0, 0, 0});
  Seconds(10);
  EXPECT_EQ(Game().totalCorrectAnswer, 0);
  EXPECT_EQ(Game().currentAnswerIndex, 0);
}

}  // namespace
}  // namespace taman::letterstest
