// ReturnWhenOffScreen: on a drifting letter, brings it back once it has left the view on the left
// (the side things drift to), re-entering from beyond the right edge, the side letters are sent
// from, at its own height. Without it a letter the character misses drifts away for ever and the
// word can never be finished; with it the child gets the letter again.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class ReturnWhenOffScreen : public Component {
 public:
  static void Describe(TypeBuilder<ReturnWhenOffScreen>& t);

  // World units beyond the view's edges: the letter is wholly out of sight before it jumps and
  // comes back in from out of sight. At least the letter's half width.
  float margin = 1;

  void LateUpdate() override;

  // The x left of which the object counts as gone, and the x it comes back at, for the main
  // camera as it is now.
  [[nodiscard]] float leaveX() const;
  [[nodiscard]] float returnX() const;
};

}  // namespace taman
