// AnimationAction: one named event list of an AnimationActions component (a plain record, not a
// component), configured in the scene.
#pragma once

#include <string>

#include "platform/EventList.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

struct AnimationAction {
  std::string name;       // the name under which the entry is invoked
  EventList actionEvent;  // called without arguments

  static void Describe(FieldBuilder<AnimationAction>& b);

  // Calls every operation bound to actionEvent, in order.
  void InvokeAnimationAction() const { actionEvent.Invoke(); }
};

}  // namespace taman
