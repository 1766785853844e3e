// LineSettings: the stroke settings a colouring screen shares between its canvas and its tool
// buttons: the current brush, the stroke scale and the colour. It has a name, under which the
// screens remember the last brush chosen. Later strokes and fills use whatever is set when they
// begin.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/canvas/Brush.hpp"

namespace taman {

class LineSettings : public Component {
 public:
  std::string name;
  BrushRef brush;  // none: the round brush
  float scale = 1;
  static constexpr Color kDefaultColor{0.9f, 0.2f, 0.2f, 1};
  Color color = kDefaultColor;

  static void Describe(TypeBuilder<LineSettings>& t);

  [[nodiscard]] const BrushRef& currentBrush() const;
  void SetBrush(BrushRef b) { brush = std::move(b); }
  void SetScale(float s) { scale = s; }
  void SetColor(Color c) { color = c; }
};

}  // namespace taman
