// AutoPlay: the flash-card scene's request to move on by itself. The scene calls CheckAutoPlay
// when a card's presentation is over; two seconds later the deck advances if auto-play is still
// on (GameManager::CheckAutoPlay checks the switch again, so switching off during the wait wins).
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class AutoPlay : public Component {
 public:
  static void Describe(TypeBuilder<AutoPlay>& t);

  static constexpr double kAdvanceDelay = 2.0;

  void CheckAutoPlay();

 private:
  TimedRoutine IECheckAutoPlay();
};

}  // namespace taman
