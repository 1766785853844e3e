// ForestColor: forest scenery that picks one of its colour pairs at random on its first frame,
// tinting the vector picture on its own object with the first colour and the one on its first
// child with the second. A pair is color1[i] with color2[i], so color2 may not be the shorter
// list; a scene that breaks this is refused when it loads.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class ForestColor : public Component {
 public:
  std::vector<Color> color1;
  std::vector<Color> color2;

  static void Describe(TypeBuilder<ForestColor>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;
  void Start() override;
};

}  // namespace taman
