/*
 * Turns the word table and a letter table into words made of letters. Read loads both texts and
 * passes them to FromTables, which indexes the letters by the script's key column, then splits
 * each spelling into code points and looks them up. A word is kept only if each code point is
 * found and their number is within the limits. An empty result with no error text can simply mean
 * that no word qualified.
 */
#include "letters/KumpulHurufWords.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Assets.hpp"
#include "platform/TabTable.hpp"

namespace taman {
namespace {

using Table = TabTable;

const std::string* Cell(const std::vector<std::string>& row, int column) {
  return TabTable::Cell(row, column);
}

// The UTF-8 sequences of a string, one code point each.
std::vector<std::string> CodePoints(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence: 0xD8 >> 5 is 6, so it starts one of two
    // bytes. substr stops at the end of the text, so a sequence cut off there comes out short
    // instead of reading past it.
    const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string ReadFile(const Assets& assets, std::string_view relative, std::string* error) {
  const std::filesystem::path file = assets.Resolve(relative);
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) {
    if (error) *error = "no table '" + std::string(relative) + "' under the asset folders";
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<KumpulHurufWords::Word> KumpulHurufWords::FromTables(
    std::string_view kata, std::string_view letterTable, Script script, std::size_t minLetters,
    std::size_t maxLetters, std::string* error, std::vector<std::string>* skipped) {
  const Table words = TabTable::Parse(kata);
  const Table letters = TabTable::Parse(letterTable);
  const bool jawi = script == Script::jawi;
  // Rumi letters are looked up by their small form, Jawi ones by the letter itself; a Jawi
  // bubble shows the letter standing alone.
  const char* key = jawi ? "letter" : "small";
  const char* shown = jawi ? "isolated" : "small";
  const char* spelling = jawi ? "jawi" : "rumi";
  const int idColumn = letters.Column("id"), keyColumn = letters.Column(key),
            shownColumn = letters.Column(shown);
  const int wordId = words.Column("id"), wordSpelling = words.Column(spelling);
  auto missing = [&](const char* table, const char* column) {
    if (error) *error = std::string(table) + " has no column '" + column + "'";
    return std::vector<Word>{};
  };
  // All five columns are checked before any row is read, so the lookups below work only with
  // columns that exist.
  if (idColumn < 0) return missing("the letter table", "id");
  if (keyColumn < 0) return missing("the letter table", key);
  if (shownColumn < 0) return missing("the letter table", shown);
  if (wordId < 0) return missing("kata.tsv", "id");
  if (wordSpelling < 0) return missing("kata.tsv", spelling);

  std::map<std::string, Letter, std::less<>> byKey;
  for (const auto& row : letters.rows) {
    const std::string* id = Cell(row, idColumn);
    const std::string* k = Cell(row, keyColumn);
    const std::string* glyph = Cell(row, shownColumn);
    // The first row wins: a later one with the same letter is a variant of it.
    if (id && k && glyph && !k->empty()) byKey.try_emplace(*k, Letter{*id, *glyph});
  }

  std::vector<Word> out;
  for (const auto& row : words.rows) {
    const std::string* id = Cell(row, wordId);
    const std::string* text = Cell(row, wordSpelling);
    // Rows without an id or a spelling cell are passed over without a line in skipped. An empty
    // spelling goes on and is left out only by the length check, as 0 letters.
    if (!id || id->empty() || !text) continue;
    Word word{*id, {}};
    std::string why;
    // Each code point counts as one letter, so a combining mark in a spelling needs its own row in
    // the letter table and adds to the word's length.
    for (const std::string& cp : CodePoints(*text)) {
      const auto it = byKey.find(cp);
      if (it == byKey.end()) {
        why = "'" + cp + "' is not in the letter table";
        break;
      }
      word.letters.push_back(it->second);
    }
    // After an unknown code point the letters are incomplete and n means nothing, so the length is
    // judged only while why is still empty. With limits of 3 and 6, a word of 7 letters is left
    // out here.
    const std::size_t n = word.letters.size();
    if (why.empty() && (n < minLetters || n > maxLetters))
      why = std::to_string(n) + " letters, outside " + std::to_string(minLetters) + " to " +
            std::to_string(maxLetters);
    if (!why.empty()) {
      if (skipped) skipped->push_back(*id + ": " + why);
      continue;
    }
    out.push_back(std::move(word));
  }
  return out;
}

std::vector<KumpulHurufWords::Word> KumpulHurufWords::Read(const Assets& assets, Script script,
                                                           std::size_t minLetters,
                                                           std::size_t maxLetters,
                                                           std::string* error) {
  const std::string kata = ReadFile(assets, "content/kata.tsv", error);
  // Stops at the first table that gives no text, so a reason ReadFile put in error is not
  // overwritten by the next table's.
  if (kata.empty()) return {};
  const std::string letters =
      ReadFile(assets, std::string("content/") + Name(script) + ".tsv", error);
  if (letters.empty()) return {};
  return FromTables(kata, letters, script, minLetters, maxLetters, error);
}

}  // namespace taman
