// SetActiveOnClickController: a tap on its object shows or hides one configured object.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

// What a tap does to the configured object. Values other than activeTrue hide it.
enum class FlagSetActive : std::int32_t { activeTrue = 0, activeFalse = 1 };

class SetActiveOnClickController : public Component {
 public:
  static void Describe(TypeBuilder<SetActiveOnClickController>& t);

  Ref<SceneObject> go;
  FlagSetActive flag = FlagSetActive::activeTrue;

  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace taman
