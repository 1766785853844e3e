/*
 * Plays the reaction to a correct answer: the question moves first, then the teacher, then each
 * choice, which is compared with the answered id. The flags of the struct only switch single steps
 * on or off, and absent objects skip their own steps.
 */
#include "quiz/QuizFeedback.hpp"

#include <vector>

#include "flashcards/CardParts.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "quiz/FlashCardID.hpp"
#include "quiz/GameManagerSiapaSaya.hpp"

namespace taman {

void QuizFeedback::Play(GameManagerSiapaSaya& quiz, int id) const {
  World& world = quiz.world();
  TweenSystem& tweens = world.tweens();
  CardParts parts(quiz);

  if (SceneObject* question = quiz.QuestionObject()) {
    if (tintQuestionPicture) parts.SetPictureTint(question, 1, quiz.color[2], "pictureGo");
    tweens.Pause(*question);
    tweens.Play(*question, "center");
    if (scaleOut) tweens.PlayAll("scale out");
  }
  if (quiz.teacher) tweens.Restart(*quiz.teacher, "appear");

  if (!quiz.parentSukuKata) return;
  // A snapshot: the tweens started below must not change what is visited.
  std::vector<Ref<SceneObject>> choices;
  // Children already marked as destroyed can still be listed under the parent, so they are left
  // out.
  for (std::size_t i = 0; i < quiz.parentSukuKata->childCount(); ++i)
    if (SceneObject* c = quiz.parentSukuKata->child(i); !c->destroyed()) choices.emplace_back(c);
  for (const Ref<SceneObject>& ref : choices) {
    SceneObject* choice = ref.get();
    // A choice may have gone since the snapshot was taken, which leaves its reference null.
    if (!choice) continue;
    const auto* card = choice->GetComponent<FlashCardID>();
    // A choice without a FlashCardID falls into the wrong branch.
    if (card && card->id == id) {
      tweens.Play(*choice, "move center");
      tweens.Play(*choice, "correct");
      if (tintCorrectChoice)
        parts.SetPictureTint(choice, CardParts::kSelf, quiz.color[1], "sukuKataGo");
      if (hideCorrectLabel)
        if (SceneObject* label = parts.Part(choice, 2, "sukuKataGo")) label->SetActive(false);
    } else {
      tweens.Pause(*choice);
      tweens.Play(*choice, "wrong");
    }
  }
}

}  // namespace taman
