// Slider: a value between minValue and maxValue chosen by dragging over the slider. While the
// pointer that pressed it is held, the value follows the pointer's place along the track (the
// handle's parent rectangle, else the fill's parent, else the slider's own rectangle). Every
// change of the value moves the fill and the handle and calls onValueChanged with the new value.
#pragma once

#include "platform/EventList.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/Selectable.hpp"

namespace taman {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // anchored at the value
  EventList onValueChanged;       // called with the new value (float)

  static void Describe(TypeBuilder<Slider>& t);
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  [[nodiscard]] float value() const noexcept { return value_; }
  // Clamps (and rounds with wholeNumbers); onValueChanged runs only when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range, 0 at minValue.
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float t);
  [[nodiscard]] bool dragging() const noexcept { return dragging_; }

 private:
  [[nodiscard]] float Conform(float v) const;
  [[nodiscard]] const RectTransform* Track() const;
  void SetFromScreen(Vector2 screen);
  void UpdateVisuals();

  float value_ = 0;
  bool dragging_ = false;
};

}  // namespace taman
