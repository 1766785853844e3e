// Text: a UI label. The front end shapes it (Jawi and Arabic join and run right to left) in the
// named font at fontSize canvas units and places it in the rectangle by its alignment. fontSize
// is the Rumi size: Jawi and Arabic are drawn larger, so their letters' body matches Rumi's.
// Rich-text markup is off by default, so a label shows exactly the characters it holds.
#pragma once

#include <string>

#include "platform/ui/TextAnchor.hpp"
#include "platform/ui/UIGraphic.hpp"

namespace taman {

class Text : public UIGraphic {
 public:
  std::string text;
  std::string font;  // a name from the fonts list; empty: the default font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  float lineSpacing = 1;
  // One line that would run over the rectangle's sides is drawn smaller to fit (down to half of
  // fontSize) instead of wrapping: a name on a small card, whatever its length.
  bool shrinkToFit = false;

  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
  static void Describe(TypeBuilder<Text>& t);
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace taman
