/*
 * Keeps the typed text as UTF-8 in value_ and edits it by whole code points while focused. Update
 * applies a frame's erases, then its new text, then Enter, and redraws only when an edit was made.
 * Focus and SetValue redraw at once through Show, the one place that writes the label.
 */
#include "shell/TextEntry.hpp"

#include "platform/Input.hpp"
#include "platform/World.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

void TextEntry::Describe(TypeBuilder<TextEntry>& t) {
  t.Field("label", &TextEntry::label);
  t.Field("placeholder", &TextEntry::placeholder);
  t.Field("maxCharacters", &TextEntry::maxCharacters);
  t.Field("onSubmit", &TextEntry::onSubmit);
  t.Operation("Focus", &TextEntry::Focus);
}
TAMAN_REGISTER_COMPONENT(TextEntry);

// Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
int TextEntry::Length(std::string_view utf8) noexcept {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void TextEntry::OnPointerClick(const PointerEvent&) { Focus(true); }

void TextEntry::Focus(bool on) {
  focused_ = on;
  Show();
}

void TextEntry::SetValue(std::string v) {
  value_ = std::move(v);
  Show();
}

void TextEntry::Update() {
  if (!focused_) return;
  const InputState& in = world().input().state();
  bool changed = false;
  // Erases beyond this frame's own text come before it (Input keeps the keys' order so).
  for (int k = 0; k < in.eraseKeyDowns && !value_.empty(); ++k) {
    // Continuation bytes go first and the lead byte after them, so one erase removes a whole code
    // point.
    while (!value_.empty() && (static_cast<unsigned char>(value_.back()) & 0xC0) == 0x80)
      value_.pop_back();
    if (!value_.empty()) value_.pop_back();
    changed = true;
  }
  // A whole typed piece, code point by code point, until the box is full.
  for (std::size_t i = 0; i < in.text.size();) {
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(in.text[i]);
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    if (i + len > in.text.size()) break;
    const std::string_view cp(in.text.data() + i, len);
    i += len;
    if (static_cast<unsigned char>(cp[0]) < 0x20) continue;
    // With 20 of 21 places taken, typing "ab" adds the a and drops the b.
    if (Length(value_) >= maxCharacters) break;
    value_ += cp;
    changed = true;
  }
  if (changed) Show();
  // Comes last so that onSubmit finds this frame's text already in value_.
  if (in.enterKeyDown) onSubmit.Invoke();
}

void TextEntry::Show() {
  if (!label) return;
  if (value_.empty() && !focused_) {
    label->SetText(placeholder);
    return;
  }
  label->SetText(value_ + (focused_ ? "|" : ""));
}

}  // namespace taman
