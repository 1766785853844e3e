// UIGraphic: the base of graphics drawn on a canvas (images, texts). It is drawn over its
// object's RectTransform, and when it is a raycast target a tap on that rectangle lands on it.
#pragma once

#include "platform/Math.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/render/Graphic.hpp"

namespace taman {

class RectTransform;

class UIGraphic : public Graphic {
 public:
  bool raycastTarget = true;

  [[nodiscard]] RectTransform* rectTransform() const;
  // Whether a screen point falls on the graphic's rectangle as drawn (transparent parts count).
  [[nodiscard]] bool HitTest(Vector2 screen) const;
  // The same on a canvas already brought up to date (the pointer router lays out once for all).
  [[nodiscard]] virtual bool HitTestLaidOut(Vector2 screen) const;

  void SetColor(Color c) { color = c; }

 protected:
  template <class T>
  static void DescribeCommon(TypeBuilder<T>& t) {
    t.Field("color", static_cast<Color T::*>(&Graphic::color));
    t.Field("raycastTarget", static_cast<bool T::*>(&UIGraphic::raycastTarget));
    t.Operation("SetColor", static_cast<void (T::*)(Color)>(&UIGraphic::SetColor));
  }
};

}  // namespace taman
