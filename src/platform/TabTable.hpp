// TabTable: a tab-separated table as the content files write it: '#' lines are comments, blank
// lines are skipped, the first other line names the columns, and a CR before a line's end is
// dropped (a file saved on another system still reads).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace taman {

struct TabTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  [[nodiscard]] static TabTable Parse(std::string_view text);
  // The index of a named column; -1 when there is none.
  [[nodiscard]] int Column(std::string_view name) const;
  // A row's cell, null past its end or for a column that is not there.
  [[nodiscard]] static const std::string* Cell(const std::vector<std::string>& row, int column);
};

}  // namespace taman
