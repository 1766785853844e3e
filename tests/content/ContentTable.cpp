/*
 * Gives tests access to a table's cells by row number and column name on top of decks::Table, and
 * decodes UTF-8 cells so that single letters can be compared.
 */
#include "ContentTable.hpp"

#include <stdexcept>

namespace taman::testing {

ContentTable ContentTable::Load(const std::filesystem::path& file) {
  ContentTable table;
  table.file_ = file;
  table.table_ = decks::Table::Load(file);
  return table;
}

const std::string& ContentTable::at(std::size_t row, std::string_view column) const {
  return table_.rows().at(row).cells.at(table_.Column(column));
}

std::vector<std::string> ContentTable::column(std::string_view name) const {
  std::vector<std::string> cells;
  for (std::size_t r = 0; r < size(); ++r) cells.push_back(at(r, name));
  return cells;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // The last continuation byte must lie inside the text: a two-byte lead in the final position
    // gives i + 1 == size and throws before anything is read past the end.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0)) {
      throw std::runtime_error("malformed UTF-8 in '" + std::string(text) + "'");
    }
    // Keeps the payload bits of the lead byte. For D8 A8 the mask is 0x1F, leaving 0x18; shifting
    // by six and adding 0x28 gives U+0628, ب.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next >> 6) != 0x2)
        throw std::runtime_error("malformed UTF-8 in '" + std::string(text) + "'");
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace taman::testing
