// ReturnWhenOffScreen: on a drifting letter, brings it back once it has left the view on the left
// (the side things drift to), re-entering from beyond the right edge, the side letters are sent
// from, at its own height. Without it a letter the character misses drifts away for ever and the
// word can never be finished; with it the child gets the letter again.
#pragma once

#include "letters/BeyondView.hpp"

namespace taman {

class ReturnWhenOffScreen : public BeyondView {
 public:
  static void Describe(TypeBuilder<ReturnWhenOffScreen>& t);

  void LateUpdate() override;
};

}  // namespace taman
