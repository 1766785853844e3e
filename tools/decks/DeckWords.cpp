// The words table against the letters it may be written with and the pictures drawn for it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "decks/DeckRows.hpp"

namespace taman::decks {
namespace {

// The characters of UTF-8 text, each as its bytes with its code point (U+FFFD for a byte that
// starts no character).
struct Character {
  std::string bytes;
  char32_t code = 0;
};

std::vector<Character> Characters(const std::string& text) {
  std::vector<Character> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // A byte that starts no character, or a sequence cut off by the end of the text, is taken as
    // one byte. That keeps the loop moving and stops it reading past the end.
    if (n == 0 || i + n > text.size()) {
      out.push_back({text.substr(i, 1), 0xFFFD});
      ++i;
      continue;
    }
    // The mask leaves the lead byte's payload bits, and each further byte adds six. For D8 A8, n
    // is 2 and the mask 0x1F: D8 gives 0x18, shifted to 0x600, and A8 adds 0x28, making U+0628.
    char32_t code = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back({text.substr(i, n), code});
    i += n;
  }
  return out;
}

std::string CodeName(char32_t code) {
  char hex[16];
  // At least four hex digits, padded with zeros: 0x662 gives U+0662. Even eight digits fit the
  // buffer.
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return hex;
}

// The mark that doubles a Jawi word (ARABIC-INDIC DIGIT TWO), written where Rumi repeats it.
constexpr char32_t kJawiRepeat = 0x0662;

// True for a word written as itself, a dash and itself again (rama-rama).
bool Reduplicated(const std::string& word) {
  // Splits at the first dash, so rama-rama compares "rama" with "rama", while a-b-a-b compares "a"
  // with "b-a-b" and fails. Without the test for 0, a lone dash would pass as an empty word
  // repeated.
  const std::size_t dash = word.find('-');
  if (dash == std::string::npos || dash == 0) return false;
  return word.substr(0, dash) == word.substr(dash + 1);
}

}  // namespace

// Goes through the words first, then through the pictures for those that no word claims. Faults in
// a row are collected, so one run lists them all; a missing column throws, because no row could be
// checked without it.
std::vector<std::string> CheckWords(const Table& kata, const Table& rumi, const Table& jawi,
                                    const std::vector<std::string>& pictures,
                                    const std::string& picturesName) {
  for (const char* column : {"id", "rumi", "syllables", "jawi"}) (void)kata.Column(column);
  std::set<std::string> rumiLetters;
  for (const Table::Row& row : rumi.rows()) rumiLetters.insert(row.cells[rumi.Column("small")]);
  std::set<char32_t> jawiLetters;
  for (const Table::Row& row : jawi.rows()) {
    const std::vector<Character> letter = Characters(row.cells[jawi.Column("letter")]);
    // Words are compared one code point at a time, so a letter cell of several code points could
    // never match and is left out.
    if (letter.size() == 1) jawiLetters.insert(letter.front().code);
  }
  const std::set<std::string> drawn(pictures.begin(), pictures.end());

  std::vector<std::string> problems;
  std::map<std::string, int> seen;  // id -> line
  std::set<std::string> spelled;    // the words, which name the pictures
  for (const Table::Row& row : kata.rows()) {
    const RowReader cells(kata, row);
    auto fail = [&](const char* column, const std::string& message) {
      problems.push_back(kata.Where(row, column) + message);
    };
    // Cells are read with [] and not Required(), which would throw on an empty cell and end the
    // whole check.
    const std::string& id = cells["id"];
    const std::string& word = cells["rumi"];
    const bool doubled = Reduplicated(word);
    // The letter game finds a word's picture by its id: the id is the word, a dash or a space
    // written '_'.
    std::string asId = word;
    // rama-rama becomes rama_rama, the only id accepted for it.
    std::replace(asId.begin(), asId.end(), '-', '_');
    std::replace(asId.begin(), asId.end(), ' ', '_');
    if (id.empty()) {
      // At most one complaint about the id per row, a repeat coming before a mismatch. emplace
      // keeps the first entry, so each later repeat names the line where the id first stood.
      fail("id", "is empty");
    } else if (const auto [it, fresh] = seen.emplace(id, row.line); !fresh) {
      fail("id", "'" + id + "' is already the id of line " + std::to_string(it->second));
    } else if (id != asId) {
      fail("id", "'" + id + "' is not the word '" + word + "' written as an id ('" + asId + "')");
    }
    if (!word.empty() && !drawn.count(word + ".svg")) {
      fail("rumi", "'" + word + "' has no picture " + picturesName + "/" + word + ".svg");
    }
    // Words with other faults are added as well, so that their pictures are not also reported as
    // belonging to no word.
    spelled.insert(word);

    for (const Character& c : Characters(word)) {
      // A space is always allowed, and a dash in a word that repeats itself. Only the first stray
      // character is reported, as the loop stops there.
      if (c.bytes == " " || (c.bytes == "-" && doubled) || rumiLetters.count(c.bytes)) continue;
      fail("rumi",
           "'" + word + "' has '" + c.bytes + "' (" + CodeName(c.code) +
               "), which is not a letter of " +
               std::filesystem::path(rumi.name()).filename().string() +
               (c.bytes == "-" ? " (a dash only joins a word to its repeat: rama-rama)" : ""));
      break;
    }
    // Syllables throws at the first fault it finds, and its message already names the table, line
    // and column, so it is added as it is. An empty word or syllables cell is reported from here
    // as well, which is why neither is tested above.
    try {
      (void)Syllables(cells);
    } catch (const DeckError& e) {
      problems.emplace_back(e.what());
    }

    const std::string& spelling = cells["jawi"];
    const std::vector<Character> jawiChars = Characters(spelling);
    if (jawiChars.empty()) fail("jawi", "is empty");
    for (std::size_t i = 0; i < jawiChars.size(); ++i) {
      const Character& c = jawiChars[i];
      if (c.code == U' ' || jawiLetters.count(c.code)) continue;
      // The repeat mark passes only as the last character, and only if the Rumi word is doubled;
      // anywhere else it is reported like a foreign letter.
      if (c.code == kJawiRepeat && doubled && i + 1 == jawiChars.size()) continue;
      fail("jawi", "'" + spelling + "' has '" + c.bytes + "' (" + CodeName(c.code) +
                       "), which is not a letter of " +
                       std::filesystem::path(jawi.name()).filename().string() +
                       (c.code == kJawiRepeat ? " (it doubles a word only at its end, where "
                                                "the Rumi word repeats)"
                                              : ""));
      break;
    }
    // The converse rule: a doubled Rumi word must have the mark at its end. The emptiness test
    // guards back(), and an empty cell has already been reported.
    if (doubled && !jawiChars.empty() && jawiChars.back().code != kJawiRepeat) {
      fail("jawi", "'" + spelling + "' lacks the mark " + CodeName(kJawiRepeat) +
                       " at its end that doubles the word, as '" + word + "' does");
    }
  }
  for (const std::string& picture : drawn) {
    // Files that are not .svg are ignored. The length is tested first because size() - 4 would
    // wrap round on a shorter name.
    if (picture.size() < 4 || picture.compare(picture.size() - 4, 4, ".svg") != 0) continue;
    const std::string word = picture.substr(0, picture.size() - 4);
    if (!spelled.count(word)) {
      problems.push_back(picturesName + "/" + picture + ": field 'rumi': no row of " + kata.name() +
                         " has the word '" + word + "'");
    }
  }
  return problems;
}

std::vector<std::string> CheckShippedWords(const std::filesystem::path& assets) {
  const std::filesystem::path content = assets / "content";
  const std::filesystem::path words = assets / "pictures" / "words";
  std::vector<std::string> pictures;
  std::error_code error;
  // Only files directly in the folder are listed, by name alone, which is the form CheckWords
  // compares with a word plus ".svg". If the folder cannot be opened the loop does not run, and
  // the test below reports it before any table is loaded.
  for (const auto& entry : std::filesystem::directory_iterator(words, error)) {
    if (entry.is_regular_file()) pictures.push_back(entry.path().filename().string());
  }
  if (error) throw DeckError(words.string() + ": cannot be listed: " + error.message());
  return CheckWords(Table::Load(content / "kata.tsv"), Table::Load(content / "rumi.tsv"),
                    Table::Load(content / "jawi.tsv"), pictures, words.string());
}

}  // namespace taman::decks
