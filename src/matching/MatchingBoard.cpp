#include "matching/MatchingBoard.hpp"

#include "audio/VoiceActorManager.hpp"
#include "learning/Practice.hpp"
#include "matching/FollowTarget.hpp"
#include "matching/MatchingItem.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"

namespace taman {

void MatchingBoard::Update() { FrameStep(); }

void MatchingBoard::FrameStep() {
  if (matchDone) return;
  if (CheckMatchDone()) {
    if (audioSource) audioSource->Stop();
    OnBoardComplete();
    // The rest of the step still runs in this frame.
  }
  const InputState& input = world().input().state();
  const Vector3 pointer(input.pointerPosition);
  // A press and a release in the same frame count as a press only.
  if (input.pointerDown)
    RayCast2D(pointer);
  else if (input.pointerUp)
    Release();
  if (startDraging) {
    if (SceneObject* card = currentMatchingItem.get()) {
      clickPoint = PointerInWorld(pointer);
      card->SetPosition(clickPoint - offset);  // keeps the grab offset and the card's own z
    }
    RayCast2D(pointer);  // what lies beneath the carried card
  }
}

bool MatchingBoard::CheckMatchDone() {
  matchDone = true;
  for (const MatchingItem* item : world().FindObjectsOfType<MatchingItem>())
    if (!item->connected) matchDone = false;
  return matchDone;
}

void MatchingBoard::RayCast2D(Vector3 screenPosition) {
  const Vector3 at = Camera::Main(world()).ScreenToWorldPoint(screenPosition);
  Collider2D* hit = world().physics().OverlapPoint(at.xy());
  if (!hit) return;
  SceneObject& object = hit->object();
  if (!object.CompareTag(MatchingItem::kTag)) return;  // rows, labels, untagged things
  if (!startDraging) {
    if (clickedOnDest) return;
    PickUp(object, screenPosition);
    return;
  }
  SceneObject* card = currentMatchingItem.get();
  const MatchingItem* carried = card ? card->GetComponent<MatchingItem>() : nullptr;
  const MatchingItem* found = object.GetComponent<MatchingItem>();
  if (carried && found && found->id == carried->id &&
      found->itemType == MatchingItem::ItemType::DESTINATION)
    Match(*card, object);
  // Anything else (a wrong destination, another card) changes nothing.
}

void MatchingBoard::PickUp(SceneObject& item, Vector3 screenPosition) {
  currentMatchingItem = &item;  // also when it cannot be dragged
  const MatchingItem* matching = item.GetComponent<MatchingItem>();
  if (!matching || matching->connected || matching->itemType != MatchingItem::ItemType::SOURCE)
    return;
  if (auto* follower = item.GetComponent<FollowTarget>()) follower->isRunning = false;
  // Later queries then see what lies beneath the card.
  if (auto* collider = item.GetComponent<Collider2D>()) collider->SetEnabled(false);
  startDraging = true;
  clickPoint = PointerInWorld(screenPosition);
  offset = clickPoint - item.position();
  PlayOnSource(matching->dragAudioClip);
}

void MatchingBoard::Match(SceneObject& card, SceneObject& destination) {
  startDraging = false;
  clickedOnDest = true;
  destination.GetComponent<MatchingItem>()->connected = true;
  MatchingItem* matching = card.GetComponent<MatchingItem>();
  matching->connected = true;
  card.SetPosition(destination.position());
  card.SetLocalScale(destination.localScale());
  RemoveDestination(destination);
  PlayOnSource(matching->dropAudioClip);
  // Right at the first try: the card reached its place without being let go elsewhere first.
  Practice(world(), world().scenes().activeSceneName())
      .Answer(ItemOfCard(card), matching->misses == 0, world().time().time - shownAt_);
  OnMatched(card);
}

void MatchingBoard::Release() {
  SceneObject* item = currentMatchingItem.get();
  if (!clickedOnDest && item) {
    MatchingItem* matching = item->GetComponent<MatchingItem>();
    if (matching && matching->itemType == MatchingItem::ItemType::SOURCE) {
      if (startDraging) ++matching->misses;
      if (auto* collider = item->GetComponent<Collider2D>()) collider->SetEnabled(true);
      if (auto* follower = item->GetComponent<FollowTarget>()) follower->isRunning = true;
    }
  }
  startDraging = false;
  clickedOnDest = false;
  currentMatchingItem.reset();
}

Vector3 MatchingBoard::PointerInWorld(Vector3 screenPosition) const {
  Vector3 p = Camera::Main(world()).ScreenToWorldPoint(screenPosition);
  p.z = kDragDepth;
  return p;
}

void MatchingBoard::PlayOnSource(const AudioClipRef& clip) {
  if (!audioSource) return;
  audioSource->clip = VoiceActorManager::InChosenVoice(world(), clip);
  audioSource->Play();
}

}  // namespace taman
