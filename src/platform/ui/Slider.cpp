/*
 * Turns pointer positions into a value, and the value into anchors. A press sets dragging_, and
 * Update then follows the world's input each frame until the pointer is released or the control
 * stops taking input. Press, drag and release all pass through SetFromScreen to SetValue, which
 * notifies listeners of a real change. Start conforms and shows the loaded value without
 * notifying.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(Slider::Direction, {{"LeftToRight", 0},
                                        {"RightToLeft", 1},
                                        {"BottomToTop", 2},
                                        {"TopToBottom", 3}});

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("value", &Slider::value_);
  t.Field("direction", &Slider::direction);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Operation("SetValue", &Slider::SetValue);
}
TAMAN_REGISTER_COMPONENT(Slider);

void Slider::Start() {
  value_ = Conform(value_);
  UpdateVisuals();
}

// Ordering the limits first meets std::clamp's need for lo <= hi even when minValue is the larger.
// Halves round away from zero: in a range of 0 to 10, 2.5 becomes 3.
float Slider::Conform(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Conforming before the comparison keeps a drag within one whole step silent: with wholeNumbers
// and a value of 3, 3.2 becomes 3 and returns. The new value is stored and shown before listeners
// run, so value() already agrees with what they receive.
void Slider::SetValue(float v) {
  v = Conform(v);
  if (v == value_) return;
  SetValueWithoutNotify(v);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Conform(v);
  UpdateVisuals();
}

// Equal limits would divide by zero. Reversed ones still work: from 10 to 0, a value of 4 gives -6
// / -10 = 0.6.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

// Measures against a parent, not the handle or fill, because UpdateVisuals moves those two with
// the value.
const RectTransform* Slider::Track() const {
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
    if (const RectTransform* rt = part->get())
      if (const SceneObject* p = rt->object().parent())
        if (const auto* track = p->GetComponent<RectTransform>()) return track;
  return GetComponent<RectTransform>();
}

// A point that can't be mapped leaves the value alone. Reversed directions flip the fraction:
// RightToLeft at n.x = 0.25 gives 0.75.
void Slider::SetFromScreen(Vector2 screen) {
  const RectTransform* track = Track();
  Vector2 n;
  if (!track || !track->ScreenPointToNormalized(screen, n)) return;
  float t = 0;
  switch (direction) {
    case Direction::LeftToRight:
      t = n.x;
      break;
    case Direction::RightToLeft:
      t = 1 - n.x;
      break;
    case Direction::BottomToTop:
      t = n.y;
      break;
    case Direction::TopToBottom:
      t = 1 - n.y;
      break;
  }
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  dragging_ = true;
  SetFromScreen({e.x, e.y});
}

void Slider::Update() {
  if (!dragging_) return;
  const InputState& in = world().input().state();
  if (!in.pointerHeld || !IsInteractable()) {
    dragging_ = false;
    return;
  }
  SetFromScreen(in.pointerPosition);
}

void Slider::OnPointerUp(const PointerEvent& e) {
  // The release point is the drag's last position, unless Update has already ended the drag.
  if (dragging_ && IsInteractable()) SetFromScreen({e.x, e.y});
  dragging_ = false;
  Selectable::OnPointerUp(e);
}

void Slider::OnDisable() {
  dragging_ = false;
  Selectable::OnDisable();
}

// Changes only the anchors' coordinate along the slider's axis. At t = 0.3 a reversed slider fills
// 0.7 to 1 with its handle at 0.7.
void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  auto along = [vertical](Vector2 v, float value) {
    (vertical ? v.y : v.x) = value;
    return v;
  };
  if (RectTransform* fill = fillRect.get()) {
    fill->SetAnchorMin(along(fill->anchorMin(), reverse ? 1 - t : 0));
    fill->SetAnchorMax(along(fill->anchorMax(), reverse ? 1 : t));
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reverse ? 1 - t : t;
    handle->SetAnchorMin(along(handle->anchorMin(), at));
    handle->SetAnchorMax(along(handle->anchorMax(), at));
  }
}

}  // namespace taman
