// QuizFeedback: what a correct answer does to the question object, the answer choices and the
// teacher, as one row of flags per game (who am I, colour matching, the letter games). The steps
// run in a fixed order; a flag that is off skips its step. Tween ids: "center" on the question,
// "scale out" anywhere in the scene, "move center", "correct" and "wrong" on the choices,
// "appear" on the teacher.
#pragma once

namespace taman {

class GameManagerSiapaSaya;

struct QuizFeedback {
  bool tintQuestionPicture;  // 1. the question's child 1 takes color[2]
  bool scaleOut;             // 3. every "scale out" tween of the scene plays
  bool tintCorrectChoice;    // 5a. the correct choice takes color[1]
  bool hideCorrectLabel;     // 5b. the correct choice's label group (child 2) goes

  [[nodiscard]] static constexpr QuizFeedback SiapaSaya() noexcept {
    return {true, true, true, true};
  }
  [[nodiscard]] static constexpr QuizFeedback ColorMatching() noexcept {
    return {false, true, false, true};
  }
  [[nodiscard]] static constexpr QuizFeedback AlphabetMatching() noexcept {
    return {false, false, false, false};
  }

  // The feedback steps for the answered card `id` (2, 4, 5 and 5c run in every game).
  void Play(GameManagerSiapaSaya& quiz, int id) const;
};

}  // namespace taman
