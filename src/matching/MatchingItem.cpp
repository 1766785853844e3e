/*
 * Registers the matching item's fields and item types under their names, and reports an object
 * that lacks the tag or the collider.
 */
#include "matching/MatchingItem.hpp"

#include "platform/SceneObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(MatchingItem::ItemType, {{"SOURCE", 0}, {"DESTINATION", 1}});

void MatchingItem::Describe(TypeBuilder<MatchingItem>& t) {
  t.Field("dragAudioClip", &MatchingItem::dragAudioClip);
  t.Field("dropAudioClip", &MatchingItem::dropAudioClip);
  t.Field("id", &MatchingItem::id);
  t.Field("connected", &MatchingItem::connected);
  t.Field("itemType", &MatchingItem::itemType);
}
TAMAN_REGISTER_COMPONENT(MatchingItem);

// The tag is tested first, so an object lacking both is reported for its tag alone.
std::string MatchingItem::CheckConfiguration() const {
  if (!object().CompareTag(kTag))
    return "its object must carry the tag \"MatchingItem\" (it has \"" + object().tag() + "\")";
  if (!object().GetComponent<Collider2D>()) return "its object needs a 2D collider";
  return {};
}

}  // namespace taman
