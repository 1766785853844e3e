/*
 * Judges a tapped card against the question's and runs the wrong-tap animation. The three bound
 * handlers differ only in the Game value they pass to CheckAnswer, which compares id with the
 * controller's flashCardIndex and either hands the answer on or counts an error and calls
 * ShowTryAgain. ShowTryAgain saves position and colours, IETryAgain moves the card pass by pass,
 * and EndTryAgain restores what was saved. tryingAgain_ keeps a second tap from saving the
 * shifted, tinted state as the resting one.
 */
#include "quiz/FlashCardID.hpp"

#include <cmath>
#include <numbers>

#include "audio/PlayAudio.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIGraphic.hpp"
#include "quiz/GameManagerSiapaSaya.hpp"

namespace taman {

void FlashCardID::Describe(TypeBuilder<FlashCardID>& t) {
  t.Field("id", &FlashCardID::id);
  t.Field("flagClick", &FlashCardID::flagClick);
  t.Field("clip", &FlashCardID::clip);
  t.Operation("CheckAnswerSiapaSaya", &FlashCardID::CheckAnswerSiapaSaya);
  t.Operation("CheckAnswerColorMatching", &FlashCardID::CheckAnswerColorMatching);
  t.Operation("CheckAnswerAlphabetMatching", &FlashCardID::CheckAnswerAlphabetMatching);
  t.Operation("PlayAudioFlashCard", &FlashCardID::PlayAudioFlashCard);
}
TAMAN_REGISTER_COMPONENT(FlashCardID);

void FlashCardID::CheckAnswerSiapaSaya() { CheckAnswer(Game::siapaSaya); }
void FlashCardID::CheckAnswerColorMatching() { CheckAnswer(Game::colorMatching); }
void FlashCardID::CheckAnswerAlphabetMatching() { CheckAnswer(Game::alphabetMatching); }

void FlashCardID::CheckAnswer(Game game) {
  if (!flagClick) return;
  const Ref<GameManagerSiapaSaya> quiz = GameManagerSiapaSaya::Instance();
  if (!quiz) {
    world().log().Write("FlashCardID: there is no GameManagerSiapaSaya to answer to");
    return;
  }
  // The choice's own player, not the shared one: each choice carries its jingle and try-again.
  PlayAudio* own = GetComponent<PlayAudio>();
  if (id == quiz->flashCardIndex) {
    flagClick = false;  // the correct choice answers once
    world().log().Write("Betul");
    if (own) own->PlayAudioClipJingle();
    switch (game) {
      case Game::siapaSaya:
        quiz->CorrectAnswerSiapaSaya(id);
        break;
      case Game::colorMatching:
        quiz->CorrectAnswerColorMatching(id);
        break;
      case Game::alphabetMatching:
        quiz->CorrectAnswerAlphabetMatching(id);
        break;
    }
  } else {
    world().log().Write("Salah");
    if (own) own->PlayAudioClipCubaLagi();
    // The controller turns this count into stars and also compares it with its value at the start
    // of the question to tell a first-try answer.
    ++quiz->totalWrongAnswer;
    ShowTryAgain();
  }
}

namespace {

// Collects depth first through the whole subtree, so labels and pictures below the root are tinted
// with it.
void AddGraphics(SceneObject& o, std::vector<UIGraphic*>& out) {
  for (UIGraphic* g : o.GetComponents<UIGraphic>()) out.push_back(g);
  for (std::size_t i = 0; i < o.childCount(); ++i) AddGraphics(*o.child(i), out);
}

// Goes half of the way to the red and leaves alpha alone: white (1, 1, 1) becomes (0.95, 0.61,
// 0.605).
Color TowardsRed(Color c) {
  const Color& red = FlashCardID::kTryAgainRed;
  const float k = FlashCardID::kTryAgainTint;
  return {c.r + (red.r - c.r) * k, c.g + (red.g - c.g) * k, c.b + (red.b - c.b) * k, c.a};
}

}  // namespace

void FlashCardID::ShowTryAgain() {
  tryAgainFrom_ = world().time().time;
  if (tryingAgain_) return;  // the running shake picks up the new start
  tryingAgain_ = true;
  if (RectTransform* rect = GetComponent<RectTransform>()) restPosition_ = rect->anchoredPosition();
  std::vector<UIGraphic*> graphics;
  AddGraphics(object(), graphics);
  tinted_.clear();
  for (UIGraphic* g : graphics) {
    // The colour must be saved before the next line overwrites it.
    tinted_.push_back({Ref<UIGraphic>(g), g->color});
    g->color = TowardsRed(g->color);
  }
  StartRoutine(IETryAgain());
}

TimedRoutine FlashCardID::IETryAgain() {
  for (;;) {
    const double t = world().time().time - tryAgainFrom_;
    if (t >= kTryAgainSeconds) break;
    const double left = 1 - t / kTryAgainSeconds;
    // Three full sine swings fit in 0.4 s while left falls from 1 to 0: at t = 0.1 left is 0.75,
    // the sine is -1 and the offset is -7.5.
    const double swing = std::sin(2 * std::numbers::pi * kShakeSwings * t / kTryAgainSeconds);
    if (RectTransform* rect = GetComponent<RectTransform>())
      rect->SetAnchoredPosition(restPosition_ +
                                Vector2{static_cast<float>(kShakeWidth * left * swing), 0});
    co_await Wait(0);
  }
  EndTryAgain();
}

void FlashCardID::EndTryAgain() {
  tryingAgain_ = false;
  // The last pass of the shake can leave a small offset, so the resting position is set outright.
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition(restPosition_);
  // Only the colour goes back: a fade that began meanwhile (the "wrong" of a question just
  // answered) keeps its alpha.
  for (const Tinted& t : tinted_)
    if (UIGraphic* g = t.graphic.get()) g->color = {t.rest.r, t.rest.g, t.rest.b, g->color.a};
  tinted_.clear();
}

void FlashCardID::PlayAudioFlashCard() {
  if (!clip) return;
  if (Ref<PlayAudio> player = PlayAudio::Instance()) player->PlayAudioClip(clip);
}

}  // namespace taman
