// DontDestroy: keeps its object across scene loads from its first frame on. It does not look for
// other copies: every load of a scene holding one adds another survivor.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class DontDestroy : public Component {
 public:
  static void Describe(TypeBuilder<DontDestroy>& t);
  void Start() override;
};

}  // namespace taman
