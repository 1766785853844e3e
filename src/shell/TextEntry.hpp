// TextEntry: a box a parent types a name into. A tap gives it the keyboard; typed characters
// are added (up to maxCharacters code points, so a name never grows past what can be kept), the
// erase key takes the last one back and Enter calls onSubmit. The label shows the text with a
// caret while it has the keyboard, and the placeholder while it is empty.
#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Text;

class TextEntry : public Component {
 public:
  static void Describe(TypeBuilder<TextEntry>& t);

  Ref<Text> label;
  std::string placeholder;
  // One more than a name may have, so an over-long name is seen and refused, not cut silently.
  int maxCharacters = 21;
  EventList onSubmit;

  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
  void Update() override;

  void Focus(bool on);
  [[nodiscard]] bool focused() const noexcept { return focused_; }
  [[nodiscard]] const std::string& value() const noexcept { return value_; }
  void SetValue(std::string v);

  // Code points in a UTF-8 text.
  [[nodiscard]] static int Length(std::string_view utf8) noexcept;

 private:
  void Show();
  std::string value_;
  bool focused_ = false;
};

}  // namespace taman
