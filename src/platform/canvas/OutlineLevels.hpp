// OutlineLevels: what the outline layer's alpha means to the painting tools. The outline is drawn
// over the paint, so it always shows; these levels decide where paint may go beneath it.
#pragma once

#include <cstdint>

namespace taman {

struct OutlineLevels {
  // From this coverage on, a pixel is part of a line: a flood fill does not pass it.
  static constexpr std::uint8_t kWall = 128;
  // From this coverage on, a pixel is inked through: strokes leave the paint beneath it alone.
  static constexpr std::uint8_t kSolid = 250;
};

}  // namespace taman
