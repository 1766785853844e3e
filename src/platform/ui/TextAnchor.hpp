// TextAnchor: the nine alignments of a box's content (text in its label, cells in a grid), in
// reading order from the upper left. Scene files name them "UpperLeft" ... "LowerRight".
#pragma once

namespace taman {

enum class TextAnchor : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Where along each axis the content sits: 0 left/top, 0.5 centre, 1 right/bottom.
[[nodiscard]] constexpr float HorizontalFraction(TextAnchor a) noexcept {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
[[nodiscard]] constexpr float VerticalFractionFromTop(TextAnchor a) noexcept {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace taman
