// ChildAvatarButton: home's way back to the "siapa main?" chooser. With one child it hides
// itself, so home looks as it always did; with several it shows the avatar of the child playing
// (on its own image, or the first image below it).
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class ChildAvatarButton : public Component {
 public:
  static void Describe(TypeBuilder<ChildAvatarButton>& t);
  void Start() override;
};

}  // namespace taman
