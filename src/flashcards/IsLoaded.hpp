// IsLoaded: the flash-card scene's release hook. A card build locks navigation; the scene calls
// IsLoadedFinish when the card's presentation has settled (say, at the end of its entrance
// animation) to lift the lock and show the navigation buttons again.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class IsLoaded : public Component {
 public:
  static void Describe(TypeBuilder<IsLoaded>& t);

  // Clears GameManager::Instance()'s lock and shows its next and previous buttons; the button
  // rules hide the one at a deck end on the following frame.
  void IsLoadedFinish();
};

}  // namespace taman
