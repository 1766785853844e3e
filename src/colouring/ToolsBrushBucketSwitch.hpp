// ToolsBrushBucketSwitch: a tool control that switches the line settings to its brush and turns
// its toggle on, unless the brush last chosen for those settings (remembered under their name)
// is "Bucket Tool" or "Ink Tool": then a tap changes nothing.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/canvas/Brush.hpp"

namespace taman {

class LineSettings;
class Toggle;

class ToolsBrushBucketSwitch : public Component {
 public:
  Ref<LineSettings> lineSettings;
  BrushRef brush;  // none: the round brush
  Ref<Toggle> toggle;

  static void Describe(TypeBuilder<ToolsBrushBucketSwitch>& t);
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace taman
