// Graphic: the base of everything drawn with a tint colour (UI images and texts, world pictures
// and texts), so fades and tints work the same on all of them.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace taman {

class Graphic : public Component {
 public:
  Color color = Color::White();
};

}  // namespace taman
