// AnimationActions: named event lists that an animation (or any event) fires by name, so one
// animation event can drive several objects without code.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"
#include "shell/AnimationAction.hpp"

namespace taman {

class AnimationActions : public Component {
 public:
  static void Describe(TypeBuilder<AnimationActions>& t);

  std::vector<AnimationAction> events;

  // Invokes every entry whose name equals `name` exactly, in array order; no match does nothing.
  void InvokeAnimationAction(std::string name);
};

}  // namespace taman
