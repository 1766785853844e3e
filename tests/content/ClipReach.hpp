// ClipReach: the clips a scene file can make heard, read from the file alone. A clip counts only
// where something in the scene plays it: a component field its component plays, an argument of
// an event binding, and, for the flash-card deck, only the parts of a card that a bound operation
// or a tappable card part says (the name, the first word's readings and its first three
// syllables). A clip the deck names that nothing says is not reached.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace taman::testing {

struct ReachedClip {
  std::string clip;   // as the scene names it, e.g. "audio/narration/Tamsa/suku_ku.wav"
  std::string where;  // JSON path in the scene file
};

// Every clip `scene` can play, in file order (a clip may appear more than once).
[[nodiscard]] std::vector<ReachedClip> ReachableClips(const nlohmann::json& scene);

// The narration line of a clip path: "audio/narration/<voice>/<line>.wav" gives <line> and
// sets `voiced`; "audio/narration/<line>.wav" gives <line>; any other path gives "".
[[nodiscard]] std::string NarrationLine(const std::string& clip, bool* voiced = nullptr);

}  // namespace taman::testing
