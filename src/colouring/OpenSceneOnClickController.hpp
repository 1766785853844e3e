// OpenSceneOnClickController: a control that opens another scene with no page selected, so a
// canvas scene opened this way shows its own default page.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class OpenSceneOnClickController : public Component {
 public:
  std::string SceneName;

  static void Describe(TypeBuilder<OpenSceneOnClickController>& t);
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace taman
