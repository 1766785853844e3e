// What the deck and word checks share: a table row read by column name, and the rules for ids
// and syllables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decks/Decks.hpp"

namespace taman::decks {

// Clip and template names are made from ids: lower-case letters, digits and '_'.
inline bool IsClipName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A table's cells by column name, checked once per row.
class RowReader {
 public:
  RowReader(const Table& table, const Table::Row& row) : table_(table), row_(row) {}
  const std::string& operator[](std::string_view column) const {
    return row_.cells[table_.Column(column)];
  }
  // A cell that must not be empty.
  const std::string& Required(std::string_view column) const {
    const std::string& cell = (*this)[column];
    if (cell.empty()) throw DeckError(table_.Where(row_, column) + "is empty");
    return cell;
  }
  [[noreturn]] void Fail(std::string_view column, const std::string& message) const {
    throw DeckError(table_.Where(row_, column) + message);
  }

 private:
  const Table& table_;
  const Table::Row& row_;
};

// The syllables of a word, which must join back to it.
std::vector<std::string> Syllables(const RowReader& row);

}  // namespace taman::decks
