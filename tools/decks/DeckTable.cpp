// The content tables: tab-separated, with comments and a header naming the columns.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "decks/Decks.hpp"

namespace taman::decks {
namespace {

// Empty fields are kept, at the end as well: n tabs give n + 1 fields, so "a", tab, tab, "b" gives
// "a", "" and "b". Parse needs this to hold each row to the header's width.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Tabs count as blank, so a row whose cells are all empty is skipped and not read as a row of
// empty cells.
bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Binary mode keeps the bytes as they are on every platform; Parse strips the carriage returns
// itself.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DeckError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Table Table::Load(const std::filesystem::path& file) {
  return Parse(ReadFile(file), file.string());
}

Table Table::Parse(std::string_view text, const std::string& name) {
  Table table;
  table.name_ = name;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the numbers in messages match those in an editor.
    ++number;
    // This must come before the split, or the last column's name and every last cell would end in
    // a carriage return and lookups of that column would fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || Blank(line)) continue;
    std::vector<std::string> fields = SplitTabs(line);
    if (table.header_.empty()) {
      table.header_ = std::move(fields);
      table.headerLine_ = number;
      for (std::size_t i = 0; i < table.header_.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k) {
          if (table.header_[k] == table.header_[i]) {
            throw DeckError(name + ":" + std::to_string(number) + ": field '" + table.header_[i] +
                            "': the header names this column twice");
          }
        }
      }
      continue;
    }
    // Equal widths are what let RowReader and VoicesFrom index a row's cells with Column() without
    // a range check.
    if (fields.size() != table.header_.size()) {
      throw DeckError(name + ":" + std::to_string(number) + ": expected " +
                      std::to_string(table.header_.size()) + " tab-separated fields, found " +
                      std::to_string(fields.size()));
    }
    table.rows_.push_back(Row{number, std::move(fields)});
  }
  if (table.header_.empty()) throw DeckError(name + ": no header line naming the columns");
  return table;
}

// Throws for an absent column and lists those the header has; HasColumn is for columns a table may
// leave out, such as "usual".
std::size_t Table::Column(std::string_view column) const {
  const auto it = std::find(header_.begin(), header_.end(), column);
  if (it == header_.end()) {
    std::string has;
    for (const std::string& h : header_) has += (has.empty() ? "" : ", ") + h;
    throw DeckError(name_ + ":" + std::to_string(headerLine_) + ": field '" + std::string(column) +
                    "': no such column (the header has " + has + ")");
  }
  return static_cast<std::size_t>(it - header_.begin());
}

bool Table::HasColumn(std::string_view column) const {
  return std::find(header_.begin(), header_.end(), column) != header_.end();
}

std::string Table::Where(const Row& row, std::string_view column) const {
  return name_ + ":" + std::to_string(row.line) + ": field '" + std::string(column) + "': ";
}

// The table's order is kept and matters: the first name is the voice BuildDeck uses where a card
// has a single clip. The list returned is never empty.
std::vector<std::string> VoicesFrom(const Table& voices) {
  std::vector<std::string> names;
  const std::size_t column = voices.Column("name");
  for (const Table::Row& row : voices.rows()) {
    const std::string& name = row.cells[column];
    if (name.empty()) throw DeckError(voices.Where(row, "name") + "is empty");
    names.push_back(name);
  }
  if (names.empty()) throw DeckError(voices.name() + ": no narrator");
  return names;
}

std::vector<std::string> LoadVoices(const std::filesystem::path& voicesTsv) {
  return VoicesFrom(Table::Load(voicesTsv));
}

}  // namespace taman::decks
