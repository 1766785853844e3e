/*
 * Turns tab-separated text into a header and rows of cells in one pass; lookups go from a name
 * through Column to an index, then through Cell.
 */
#include "platform/TabTable.hpp"

#include <algorithm>

#include "platform/TextPieces.hpp"

namespace taman {
namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // Without a further tab the count is npos, so the cell runs to the line's end. A tab at the
    // end adds an empty cell.
    cells.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return cells;
}

}  // namespace

TabTable TabTable::Parse(std::string_view text) {
  TabTable t;
  ForEachPiece(text, '\n', [&t](std::string_view line) {
    // The CR goes before the blank test, so a line holding just a CR is skipped too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return;
    if (t.header.empty())
      t.header = SplitTabs(line);
    else
      t.rows.push_back(SplitTabs(line));
  });
  return t;
}

int TabTable::Column(std::string_view name) const {
  const auto it = std::find(header.begin(), header.end(), name);
  return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

const std::string* TabTable::Cell(const std::vector<std::string>& row, int column) {
  return column >= 0 && static_cast<std::size_t>(column) < row.size() ? &row[column] : nullptr;
}

}  // namespace taman
