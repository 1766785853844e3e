/*
 * Registers the label and its alignment names, so that scenes can set its fields and call SetText.
 */
#include "platform/ui/Text.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

// The numbers must match the enumerators' order, since TextAnchor's fraction helpers calculate
// with them: MiddleRight is 5, so 5 % 3 = 2 gives 1 (right) and 5 / 3 = 1 gives 0.5 (middle).
TAMAN_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0},
                                 {"UpperCenter", 1},
                                 {"UpperRight", 2},
                                 {"MiddleLeft", 3},
                                 {"MiddleCenter", 4},
                                 {"MiddleRight", 5},
                                 {"LowerLeft", 6},
                                 {"LowerCenter", 7},
                                 {"LowerRight", 8}});

void Text::Describe(TypeBuilder<Text>& t) {
  DescribeCommon(t);
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("richText", &Text::richText);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("shrinkToFit", &Text::shrinkToFit);
  t.Operation("SetText", &Text::SetText);
}
TAMAN_REGISTER_COMPONENT(Text);

}  // namespace taman
