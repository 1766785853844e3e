// WorldRenderer: the base of what is drawn in world space (vector pictures, texts, lines,
// particles): a tint from Graphic plus its place in the draw order, a named sorting layer and an
// order within it. RenderList sorts by these.
#pragma once

#include <string>

#include "platform/TypeRegistry.hpp"
#include "platform/render/Graphic.hpp"

namespace taman {

class WorldRenderer : public Graphic {
 public:
  std::string sortingLayer = "Default";
  int orderInLayer = 0;  // higher draws later, on top

  // The fields every world renderer has, for the derived types' Describe.
  template <class T>
  static void DescribeRenderer(TypeBuilder<T>& t) {
    t.template Field<Color>("color", &T::color);
    t.template Field<std::string>("sortingLayer", &T::sortingLayer);
    t.template Field<int>("orderInLayer", &T::orderInLayer);
  }
};

}  // namespace taman
