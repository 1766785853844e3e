// The content tables' reader: comments, blank lines, a header, CR line ends and short rows.
#include <gtest/gtest.h>

#include "platform/TabTable.hpp"

namespace taman {
namespace {

TEST(TabTable, ReadsTheHeaderAndRowsPastCommentsBlankLinesAndCarriageReturns) {
  const TabTable t = TabTable::Parse(
      "# first words\r\n\nid\trumi\tjawi\r\nkuda\tku-da\tكودا\r\n# a note\nbas\tbas\n\t\t\n");
  ASSERT_EQ(t.header, (std::vector<std::string>{"id", "rumi", "jawi"}));
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0], (std::vector<std::string>{"kuda", "ku-da", "كودا"}));
  EXPECT_EQ(t.Column("jawi"), 2);
  EXPECT_EQ(t.Column("gloss"), -1);
  // A short row has no cell past its end, and a missing column none at all.
  EXPECT_EQ(TabTable::Cell(t.rows[1], t.Column("jawi")), nullptr);
  EXPECT_EQ(TabTable::Cell(t.rows[1], -1), nullptr);
  ASSERT_NE(TabTable::Cell(t.rows[1], 1), nullptr);
  EXPECT_EQ(*TabTable::Cell(t.rows[1], 1), "bas");
  // Empty cells are kept as cells, so columns do not shift.
  EXPECT_EQ(t.rows[2], (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace taman
