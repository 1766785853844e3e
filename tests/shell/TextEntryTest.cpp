// Typing a name: the keyboard reaches the box only after a tap, the erase key takes back whole
// characters, the box holds one character more than a name may have, Enter submits.
#include <gtest/gtest.h>

#include "GateTestKit.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "shell/TextEntry.hpp"

namespace taman::testing {
namespace {

class Typing : public ::testing::Test {
 protected:
  Typing() {
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    SceneObject& box = w.CreateObject("Name", &canvas);
    box.AddComponent<RectTransform>().SetSizeDelta({400, 80});
    box.AddComponent<Image>();
    label = &w.CreateObject("Text", &box).AddComponent<Text>();
    entry = &box.AddComponent<TextEntry>();
    entry->label = label;
    entry->placeholder = "Taip nama";
    entry->onSubmit.AddListener([this] { ++submits; });
    w.Step(kDt);
  }
  void Type(const std::string& s) {
    w.input().QueueText(s);
    w.Step(kDt);
  }

  World w;
  Text* label = nullptr;
  TextEntry* entry = nullptr;
  int submits = 0;
};

TEST_F(Typing, KeysReachTheBoxOnlyAfterATap) {
  Type("abc");
  EXPECT_EQ(entry->value(), "");
  TapOn(w, "Canvas/Name");
  EXPECT_TRUE(entry->focused());
  Type("Nur ");
  Type("Ain");
  EXPECT_EQ(entry->value(), "Nur Ain");
  EXPECT_EQ(label->text, "Nur Ain|");
  w.input().QueueEraseKey();
  w.input().QueueEraseKey();
  w.Step(kDt);
  EXPECT_EQ(entry->value(), "Nur A");
  // Keys pressed within one frame keep their order.
  w.input().QueueEraseKey();
  w.input().QueueText("li");
  w.input().QueueText("x");
  w.input().QueueEraseKey();
  w.Step(kDt);
  EXPECT_EQ(entry->value(), "Nur li");
  w.input().QueueEnterKey();
  w.Step(kDt);
  EXPECT_EQ(submits, 1);
  entry->Focus(false);
  entry->SetValue("");
  EXPECT_EQ(label->text, "Taip nama");
}

TEST_F(Typing, CharactersNotBytesAndNeverPastTheLimit) {
  entry->Focus(true);
  Type("عائشة");  // five letters, ten bytes
  EXPECT_EQ(TextEntry::Length(entry->value()), 5);
  w.input().QueueEraseKey();
  w.Step(kDt);
  EXPECT_EQ(entry->value(), "عائش") << "the erase key takes a whole letter";
  entry->SetValue("");
  Type(std::string(30, 'a'));
  EXPECT_EQ(TextEntry::Length(entry->value()), entry->maxCharacters);
  Type("\t\x01z");
  EXPECT_EQ(TextEntry::Length(entry->value()), entry->maxCharacters) << "nothing past the limit";
}

}  // namespace
}  // namespace taman::testing
