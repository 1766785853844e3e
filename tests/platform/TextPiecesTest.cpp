// The pieces of a text between separators: where empty pieces are passed and where none is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextPieces.hpp"

namespace taman {
namespace {

TEST(TextPieces, PassesEveryPieceButNoneAfterAFinalSeparator) {
  struct Case {
    std::string_view text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"kuda", {"kuda"}},
      {"kuda bas", {"kuda", "bas"}},
      {"kuda  bas", {"kuda", "", "bas"}},
      {"kuda ", {"kuda"}},
      {" kuda", {"", "kuda"}},
      {" ", {""}},
      {"a b c", {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    ForEachPiece(c.text, ' ', [&seen](std::string_view piece) { seen.emplace_back(piece); });
    EXPECT_EQ(seen, c.pieces) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace taman
