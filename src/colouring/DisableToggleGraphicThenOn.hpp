// DisableToggleGraphicThenOn: a toggle whose background (its target graphic) hides while it is on
// and shows again when it goes off. Only changes after the first frame count; the scene's own
// state is left as it is until then.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Toggle;

class DisableToggleGraphicThenOn : public Component {
 public:
  static void Describe(TypeBuilder<DisableToggleGraphicThenOn>& t);
  void Start() override;

  void OnToggleChange(bool value);

 private:
  Ref<Toggle> toggle;  // on the same object, found on the first frame
};

}  // namespace taman
