/*
 * Supplies the scene-specific half of a drag-and-drop board whose dragging lives in the
 * MatchingBoard base. The base's hooks land here: a match hides its destination and picks a
 * compliment, and a complete board goes through OnBoardComplete to GameOver, which hands over to
 * the star award and the fireworks. OnMatched indexes clipCompliment without a test of its own, so
 * it relies on the size that CheckConfiguration demands.
 */
#include "matching/DragDropMatchingItem.hpp"

#include "audio/PlayAudio.hpp"
#include "flashcards/FireworksShow.hpp"
#include "flashcards/PlayParticleEffect.hpp"
#include "learning/LearningRecord.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "rewards/StarAward.hpp"

namespace taman {

namespace {
constexpr int kCompliments = 3;  // a match praises with one of entries 0 to 2
}  // namespace

void DragDropMatchingItem::Describe(TypeBuilder<DragDropMatchingItem>& t) {
  DescribeDragFields(t);
  t.Field("clipCompliment", &DragDropMatchingItem::clipCompliment);
  t.Field("panelGameOver", &DragDropMatchingItem::panelGameOver);
  t.Field("star", &DragDropMatchingItem::star);
  t.Field("totalStar", &DragDropMatchingItem::totalStar);
}
TAMAN_REGISTER_COMPONENT(DragDropMatchingItem);

std::string DragDropMatchingItem::CheckConfiguration() const {
  if (clipCompliment.size() < kCompliments)
    return "clipCompliment needs at least " + std::to_string(kCompliments) + " clips (it has " +
           std::to_string(clipCompliment.size()) + ")";
  // The award's stage matters only with a panel, because GameOver returns before the award without
  // one.
  if (panelGameOver)
    return StarAward::CheckStage(StarAward::LetterCollection(), StarAward::Stage::Of(*this));
  return {};
}

void DragDropMatchingItem::Start() {
  // A sound source set by the scene wins; the main camera's is only the fallback.
  if (!audioSource) audioSource = Camera::Main(world()).GetComponent<SoundSource>();
  shownAt_ = world().time().time;
}

void DragDropMatchingItem::RemoveDestination(SceneObject& destination) {
  // Deactivated rather than destroyed, so the laid-out object stays in the scene.
  destination.SetActive(false);
}

void DragDropMatchingItem::OnMatched(SceneObject&) {
  // The upper bound is exclusive: with 3 compliments r is 0, 1 or 2.
  const int r = world().random().Range(0, kCompliments);
  if (Ref<PlayAudio> player = PlayAudio::Instance())
    player->PlayAudioClip(clipCompliment[static_cast<std::size_t>(r)]);
}

std::string DragDropMatchingItem::ItemOfCard(const SceneObject& card) const {
  const auto* renderer = card.GetComponent<VectorRenderer>();
  return renderer && renderer->picture ? ItemOfAsset(renderer->picture->path().generic_string())
                                       : std::string();
}

void DragDropMatchingItem::GameOver() {
  world().log().Write("Game Over");
  if (!panelGameOver) return;
  totalStar = kAwardStars;
  StarAward::Start(*this, StarAward::LetterCollection(), StarAward::Stage::Of(*this), totalStar);
  // The kind is drawn inside the callback, so one show mixes templates 3 to 7 from burst to burst.
  StartRoutine(FireworksShow::Run(world(), [this](Vector3 at) {
    const int kind = world().random().Range(kFireworkFirst, kFireworkEnd);
    if (Ref<PlayParticleEffect> bursts = PlayParticleEffect::Instance())
      bursts->SpawnParticleEffect(at, kind);
  }));
}

}  // namespace taman
