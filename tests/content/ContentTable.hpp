// ContentTable: one of the teacher-editable tables under assets/content/, read by the same reader
// the deck tool uses (UTF-8, tab-separated, '#' comment lines, a header naming the columns), so a
// test can check what the app and the narration will be made from.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "decks/Decks.hpp"

namespace taman::testing {

class ContentTable {
 public:
  // Throws std::runtime_error naming the file (and line) when it cannot be read, has no header
  // or a row with a different number of fields than the header.
  static ContentTable Load(const std::filesystem::path& file);

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  [[nodiscard]] std::size_t size() const noexcept { return table_.rows().size(); }
  // A cell by column name; throws std::runtime_error naming the file when there is no such column.
  [[nodiscard]] const std::string& at(std::size_t row, std::string_view column) const;
  [[nodiscard]] std::vector<std::string> column(std::string_view name) const;
  // The file line a row was read from, for messages a teacher can follow.
  [[nodiscard]] int line(std::size_t row) const { return table_.rows().at(row).line; }

 private:
  std::filesystem::path file_;
  decks::Table table_;
};

// The code points of UTF-8 text; throws std::runtime_error on a malformed sequence.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace taman::testing
