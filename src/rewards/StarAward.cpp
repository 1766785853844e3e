/*
 * Runs the end-of-game award as a coroutine that shows the panel, lights the stars one by one,
 * credits the wallet and plays the closing sounds. The Variant decides the waits, the sounds and
 * whether the credit comes first or last; the Stage supplies the objects and clips. Each step
 * looks up the audio, particle or wallet singleton when it runs, and a missing one is logged while
 * the sequence goes on. CheckStage tests the same Stage beforehand for what the Variant will need.
 */
#include "rewards/StarAward.hpp"

#include <string>

#include "audio/PlayAudio.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "rewards/StarManager.hpp"

namespace taman {
namespace {

// Faults in a stage built at run time are reported once each and the award goes on without the
// missing piece: the child still gets the stars.
void Report(Component& owner, const std::string& what) {
  owner.world().log().Write(std::string(owner.typeName()) + ": star award: " + what);
}

void Play(Component& owner, const AudioClipRef& clip) {
  if (!clip) return;
  if (Ref<PlayAudio> audio = PlayAudio::Instance())
    audio->PlayAudioClip(clip);
  else
    Report(owner, "no PlayAudio to play " + clip->name());
}

void PlayEntry(Component& owner, const std::vector<AudioClipRef>& clips, int index,
               const char* list) {
  // The negative test must come first: cast to size_t, -1 would become a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
    Report(owner, std::string(list) + " has no entry " + std::to_string(index));
    return;
  }
  Play(owner, clips[static_cast<std::size_t>(index)]);
}

void CreditWallet(Component& owner, int totalStar) {
  if (Ref<StarManager> wallet = StarManager::Instance())
    wallet->IncreaseStar(totalStar);
  else
    Report(owner,
           "no StarManager in the scene; " + std::to_string(totalStar) + " stars not credited");
}

void ShowPanel(Component& owner, const StarAward::Variant& variant, const StarAward::Stage& stage) {
  if (SceneObject* panel = stage.panel.get()) {
    panel->SetActive(true);
    owner.world().tweens().Play(*panel, "move in");
  } else {
    Report(owner, "no game-over panel");
  }
  if (variant.panelSound) Play(owner, stage.panelClip);
}

void LightStar(Component& owner, const StarAward::Variant& variant, const StarAward::Stage& stage,
               int i) {
  // A totalStar above the number of star objects ends up as a logged null here, not as a read past
  // the vector.
  const auto at = static_cast<std::size_t>(i);
  SceneObject* star = at < stage.stars.size() ? stage.stars[at].get() : nullptr;
  if (!star) {
    Report(owner, "no star object " + std::to_string(i));
  } else {
    TweenSystem& tweens = owner.world().tweens();
    star->SetActive(true);
    tweens.Play(*star, "receive star");
    if (SceneObject* parent = star->parent()) tweens.Play(*parent, "rotate");
    if (Ref<PlayParticleEffect> bursts = PlayParticleEffect::Instance())
      bursts->SpawnParticleEffect(star->position(), variant.burstKind);
    else
      Report(owner, "no PlayParticleEffect for the burst of star " + std::to_string(i));
  }
  // Outside the else on purpose of order: the sound for star i plays even when its object is
  // missing.
  if (variant.starSounds) PlayEntry(owner, stage.starClips, i, "clipStar");
}

void Close(Component& owner, const StarAward::Variant& variant, const StarAward::Stage& stage) {
  switch (variant.closing) {
    case StarAward::Closing::None:
      break;
    case StarAward::Closing::Cheer:
      PlayEntry(owner, stage.compliments, StarAward::kCheerIndex, "clipCompliment");
      break;
    case StarAward::Closing::ComplimentAndCheer:
      // The upper bound is exclusive, so the draw gives 0, 1 or 2 and never picks the cheer, which
      // follows on the next line.
      PlayEntry(owner, stage.compliments, owner.world().random().Range(0, StarAward::kCheerIndex),
                "clipCompliment");
      PlayEntry(owner, stage.compliments, StarAward::kCheerIndex, "clipCompliment");
      break;
  }
}

}  // namespace

TimedRoutine StarAward::IEStarAward(Component& owner, Variant variant, Stage stage, int totalStar) {
  // No co_await has run yet, so this credit cannot be lost by leaving the scene during the waits.
  if (variant.credit == Credit::BeforeSequence) {
    // The panel is up before the credit, as the game shows it when the last letter lands.
    if (SceneObject* panel = stage.panel.get()) panel->SetActive(true);
    CreditWallet(owner, totalStar);
  }
  // A lead-in of 0 skips the wait altogether, so the panel shows in the same step and not a frame
  // later.
  if (variant.leadIn > 0) co_await Wait(variant.leadIn);
  ShowPanel(owner, variant, stage);
  co_await Wait(variant.panelTime);
  for (int i = 0; i < totalStar; ++i) {
    LightStar(owner, variant, stage, i);
    // The wait also follows the last star. With the quiz variant and 3 stars, they light at 2, 3
    // and 4 seconds and the credit comes at 5. With 0 stars the loop is skipped and the credit
    // step follows the panel time directly.
    co_await Wait(kStarInterval);
  }
  if (variant.credit == Credit::AfterStars) CreditWallet(owner, totalStar);
  Close(owner, variant, stage);
}

RoutineId StarAward::Start(Component& owner, Variant variant, Stage stage, int totalStar) {
  // Variant and Stage are passed by value, so the coroutine keeps its own copies across its waits;
  // owner is only a reference and has to outlive the routine.
  return owner.StartRoutine(IEStarAward(owner, variant, std::move(stage), totalStar));
}

std::string StarAward::CheckStage(const Variant& variant, const Stage& stage) {
  std::size_t stars = 0;
  // Only the first three slots count, and null ones do not, because LightStar addresses stars by
  // index from 0.
  for (std::size_t i = 0; i < stage.stars.size() && i < kMaxStars; ++i)
    if (stage.stars[i]) ++stars;
  if (stars < kMaxStars)
    return "star needs " + std::to_string(kMaxStars) + " star objects, found " +
           std::to_string(stars);
  if (!stage.panel) return "panelGameOver is not set";
  // The cheer sits at index 3, so a list of 3 clips is still too short and 4 are needed.
  if (variant.closing != Closing::None && stage.compliments.size() <= kCheerIndex)
    return "clipCompliment needs " + std::to_string(kCheerIndex + 1) + " clips, found " +
           std::to_string(stage.compliments.size());
  if (variant.starSounds && stage.starClips.size() < kMaxStars)
    return "clipStar needs " + std::to_string(kMaxStars) + " clips, found " +
           std::to_string(stage.starClips.size());
  return {};
}

}  // namespace taman
