// MatchingBoard: the dragging and matching that every matching game shares. Each frame it checks
// whether the board is complete, picks a source card up under a press, carries it with the
// pointer, and snaps it onto the destination with the same id as soon as the pointer passes over
// it (before the release). A card let go elsewhere gets its collider back and its FollowTarget
// glides it home. All input comes from the engine's per-frame input state, as a finger or a
// mouse gives it. The games derive from it and say what a match and a complete board do.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SoundSource.hpp"

namespace taman {

class SceneObject;

class MatchingBoard : public Component {
 public:
  bool startDraging = false;             // a source card is being dragged
  bool clickedOnDest = false;            // the drag reached its destination; held until the release
  Ref<SceneObject> currentMatchingItem;  // what lay under the pointer at the last press
  bool matchDone = false;                // complete (or not live yet): the frame step does nothing
  Vector3 clickPoint;                    // the pointer in world space, z forced to 5
  Vector3 offset;                        // clickPoint minus the card's position at the grab
  Ref<SoundSource> audioSource;          // plays the cards' drag and drop clips

  void Update() override;

  // The frame step: completion, press, release, carrying the card.
  void FrameStep();
  // Looks at what lies under a screen point: picks a card up, or makes a match while dragging.
  void RayCast2D(Vector3 screenPosition);
  // True (and matchDone set) when every MatchingItem on an active object is connected.
  bool CheckMatchDone();

 protected:
  static constexpr float kDragDepth = 5;

  // The board became complete in this frame (audioSource is already stopped).
  virtual void OnBoardComplete() = 0;
  // A matched destination leaves the board.
  virtual void RemoveDestination(SceneObject& destination) = 0;
  // Praise for a card that has just landed on its destination.
  virtual void OnMatched(SceneObject& card) = 0;
  // The content item a source card stands for, for the learning record; empty for none.
  [[nodiscard]] virtual std::string ItemOfCard(const SceneObject& card) const = 0;

  double shownAt_ = 0;  // scene time the cards were put before the child

  // The drag fields in the order the games declare them, for their Describe.
  template <class T>
  static void DescribeDragFields(TypeBuilder<T>& t) {
    t.template Field<bool>("startDraging", &T::startDraging);
    t.template Field<bool>("clickedOnDest", &T::clickedOnDest);
    t.template Field<Ref<SceneObject>>("currentMatchingItem", &T::currentMatchingItem);
    t.template Field<bool>("matchDone", &T::matchDone);
    t.template Field<Vector3>("clickPoint", &T::clickPoint);
    t.template Field<Vector3>("offset", &T::offset);
    t.template Field<Ref<SoundSource>>("audioSource", &T::audioSource);
  }

 private:
  [[nodiscard]] Vector3 PointerInWorld(Vector3 screenPosition) const;
  void Release();
  void PickUp(SceneObject& item, Vector3 screenPosition);
  void Match(SceneObject& card, SceneObject& destination);
  void PlayOnSource(const AudioClipRef& clip);
};

}  // namespace taman
