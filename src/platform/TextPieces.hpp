// TextPieces: walks the pieces of a text between one separator, as lines of a file or words of a
// line, without copying them.
#pragma once

#include <cstddef>
#include <string_view>

namespace taman {

// Calls `piece` with each run of `text` between `separator`s, in order. Two separators side by
// side pass an empty piece; a separator at the very end opens none, and an empty text has none.
template <class F>
void ForEachPiece(std::string_view text, char separator, F&& piece) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(separator, at);
    if (end == std::string_view::npos) end = text.size();
    piece(text.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace taman
