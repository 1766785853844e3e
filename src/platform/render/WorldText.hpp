// WorldText: a line or a few lines of text in world space (labels on cards, letters in Jawi,
// Arabic or Rumi), drawn by the front end with the named font; Jawi and Arabic are shaped there.
#pragma once

#include <string>

#include "platform/render/WorldRenderer.hpp"

namespace taman {

class WorldText : public WorldRenderer {
 public:
  // Where the object's position sits on the text block, and how its lines line up.
  enum class Alignment : int {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
  };

  std::string text;
  // Height of a Rumi line in world units, before the object's scale; Jawi and Arabic are drawn
  // larger so their letters' body matches Rumi's.
  float fontSize = 0.5f;
  std::string font = "Andika";
  Alignment alignment = Alignment::middleCenter;
  float lineSpacing = 1;  // times the line height

  static void Describe(TypeBuilder<WorldText>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;

  // Bindable.
  void SetText(std::string value) { text = std::move(value); }

  // -1, 0 or 1: left, centre or right; bottom, middle or top.
  [[nodiscard]] int horizontal() const noexcept;
  [[nodiscard]] int vertical() const noexcept;
};

}  // namespace taman
