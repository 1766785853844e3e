// MatchingItem: the item component of every matching game, on each source card and destination.
// A source matches the destination with the same id. Its object carries the tag "MatchingItem"
// and an enabled 2D collider, which the boards find by point queries.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class MatchingItem : public Component {
 public:
  enum class ItemType : int { SOURCE = 0, DESTINATION = 1 };
  static constexpr std::string_view kTag = "MatchingItem";

  static void Describe(TypeBuilder<MatchingItem>& t);

  AudioClipRef dragAudioClip;  // played when a source is picked up
  AudioClipRef dropAudioClip;  // played when a source lands on its destination
  int id = 0;                  // pair number
  bool connected = false;      // the pair has been made
  ItemType itemType = ItemType::SOURCE;
  int misses = 0;  // run time: a source let go off its destination, for the learning record

  // The boards only look at tagged objects with a collider; without either the item could never
  // be picked up or matched, so such a scene is refused.
  [[nodiscard]] std::string CheckConfiguration() const override;
};

}  // namespace taman
