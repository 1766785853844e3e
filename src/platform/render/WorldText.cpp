/*
 * Registers the text component with its alignment names and fields, and splits an alignment into
 * its column and row.
 */
#include "platform/render/WorldText.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

// The numbers run row by row from the top left, three to a row; horizontal() and vertical() rely
// on that order.
TAMAN_REGISTER_ENUM(WorldText::Alignment, {{"upperLeft", 0},
                                           {"upperCenter", 1},
                                           {"upperRight", 2},
                                           {"middleLeft", 3},
                                           {"middleCenter", 4},
                                           {"middleRight", 5},
                                           {"lowerLeft", 6},
                                           {"lowerCenter", 7},
                                           {"lowerRight", 8}});

void WorldText::Describe(TypeBuilder<WorldText>& t) {
  t.Field("text", &WorldText::text);
  DescribeRenderer(t);
  t.Field("fontSize", &WorldText::fontSize);
  t.Field("font", &WorldText::font);
  t.Field("alignment", &WorldText::alignment);
  t.Field("lineSpacing", &WorldText::lineSpacing);
  t.Operation("SetText", &WorldText::SetText);
}
TAMAN_REGISTER_COMPONENT(WorldText);

std::string WorldText::CheckConfiguration() const {
  if (fontSize <= 0) return "fontSize must be above 0";
  // A value outside 0 to 8 would give anchors beyond the range -1 to 1.
  const int a = static_cast<int>(alignment);
  if (a < 0 || a > 8) return "alignment must be one of the nine anchors";
  return {};
}

// The remainder is the column and the quotient the row. middleRight is 5: 5 % 3 - 1 = 1 (right)
// and 1 - 5 / 3 = 0 (middle). lowerLeft is 6, giving -1 and -1.
int WorldText::horizontal() const noexcept { return static_cast<int>(alignment) % 3 - 1; }
int WorldText::vertical() const noexcept { return 1 - static_cast<int>(alignment) / 3; }

}  // namespace taman
