#include "decks/Decks.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace taman::decks {
namespace {

// The card faces of the letter, number and word decks cycle through these, card by card.
constexpr std::array<const char*, 8> kCardPalette = {"#FFCDD2", "#FFE0B2", "#FFF59D", "#C8E6C9",
                                                     "#B3E5FC", "#D1C4E9", "#F8BBD0", "#B2DFDB"};
// The quiz cards cycle through the first, the matching boards' rows through the second.
constexpr std::array<const char*, 8> kQuizPalette = {"#FF8A65", "#4FC3F7", "#AED581", "#FFD54F",
                                                     "#BA68C8", "#F06292", "#4DB6AC", "#7986CB"};
constexpr std::array<const char*, 8> kBoardPalette = {"#FFCC80", "#81D4FA", "#C5E1A5", "#FFF59D",
                                                      "#CE93D8", "#F48FB1", "#80CBC4", "#9FA8DA"};
// The card fields that name a picture the game draws.
constexpr std::array<const char*, 4> kPictureFields = {"picture", "pictureAlphabet", "svgArabWord",
                                                       "svgName"};
constexpr const char* kPop = "audio/sfx/pop.wav";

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

bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Clip and template names are made from ids: lower-case letters, digits and '_'.
bool IsClipName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool IsRgb(const std::string& s) {
  return s.size() == 7 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c) != 0; });
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DeckError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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

Json NameClips(const std::vector<std::string>& voices, const std::string& clip) {
  Json clips = Json::array();
  for (const std::string& v : voices) clips.push_back("audio/narration/" + v + "/" + clip + ".wav");
  return clips;
}

Json OneWord(const std::string& word, const std::string& text) {
  return Json{{"word", word}, {"sukuKata", Json::array({text})}};
}

// The syllables of a word, which must join back to it.
std::vector<std::string> Syllables(const RowReader& row) {
  const std::string& word = row.Required("rumi");
  const std::string& field = row.Required("syllables");
  std::vector<std::string> syllables;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = field.find('-', start);
    syllables.push_back(field.substr(start, dash == std::string::npos ? dash : dash - start));
    if (syllables.back().empty()) row.Fail("syllables", "'" + field + "' has an empty syllable");
    if (!IsClipName(syllables.back())) {
      row.Fail("syllables", "syllable '" + syllables.back() +
                                "' cannot name a clip (lower-case letters and digits only)");
    }
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  std::string joined;
  for (const std::string& s : syllables) joined += s;
  // A reduplicated word (rama-rama) is read syllable by syllable without its dash.
  std::string bare = word;
  bare.erase(std::remove(bare.begin(), bare.end(), '-'), bare.end());
  if (joined != bare) {
    row.Fail("syllables",
             "'" + field + "' joins to '" + joined + "', not to the word '" + word + "'");
  }
  return syllables;
}

// A word's picture is named by its Rumi spelling (rama-rama.svg), its clips by its id.
std::string WordPicture(const RowReader& row) {
  return "pictures/words/" + row.Required("rumi") + ".svg";
}

// The columns each deck reads, checked on the header before any row.
std::vector<const char*> ColumnsOf(DeckKind kind) {
  switch (kind) {
    case DeckKind::Jawi:
    case DeckKind::Hijaiyah:
      return {"id", "letter"};
    case DeckKind::Rumi:
      return {"id", "capital", "small"};
    case DeckKind::Nombor:
      return {"number", "rumi", "counts"};
    case DeckKind::Warna:
      return {"id", "rumi", "jawi", "rgb"};
    case DeckKind::Kata:
      return {"id", "rumi", "syllables", "jawi"};
    case DeckKind::WordQuiz:
      return {"id", "rumi"};
    case DeckKind::LetterQuiz:
      return {"id", "small"};
    case DeckKind::ColourQuiz:
      return {"id", "rumi", "rgb"};
    case DeckKind::WordBoard:
    case DeckKind::JawiBoard:
      return {"id", "rumi", "jawi"};
    case DeckKind::LetterBoard:
      return {"id", "isolated", "sound"};
  }
  return {};
}

const std::string& Colour(const RowReader& row) {
  const std::string& rgb = row.Required("rgb");
  if (!IsRgb(rgb)) row.Fail("rgb", "'" + rgb + "' is not a colour written #RRGGBB");
  return rgb;
}

// A quiz card: the game upper- or lower-cases `name` in the letter quizzes; its one clip is in
// the first narrator's voice, which the player swaps for the chosen one.
Json QuizCard(const std::string& name, const std::string& colour, const std::string& picture,
              const std::string& clip, const std::vector<std::string>& voices) {
  Json card;
  card["name"] = name;
  card["color"] = colour;
  if (!picture.empty()) card["picture"] = picture;
  card["audioAlphabet"] = "audio/narration/" + voices.front() + "/" + clip + ".wav";
  card["audioPopup"] = kPop;
  return card;
}

Json MakeCard(DeckKind kind, const RowReader& row, const std::string& id, std::size_t position,
              const std::vector<std::string>& voices) {
  const std::string paletteColour = kCardPalette[position % kCardPalette.size()];
  const std::string quizColour = kQuizPalette[position % kQuizPalette.size()];
  const std::string boardColour = kBoardPalette[position % kBoardPalette.size()];
  Json card;
  switch (kind) {
    case DeckKind::Jawi:
    case DeckKind::Hijaiyah: {
      const std::string prefix = kind == DeckKind::Jawi ? "jawi" : "hijaiyah";
      const std::string& letter = row.Required("letter");
      card["alphabet"] = letter;
      card["color"] = paletteColour;
      card["audioAlphabet"] = NameClips(voices, "huruf_" + prefix + "_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", letter)});
      // The scene's template of this letter: its forms or its Arabic name beneath the glyph.
      card["goAnimation"] = prefix + "_" + id;
      break;
    }
    case DeckKind::Rumi: {
      const std::string& capital = row.Required("capital");
      card["alphabet"] = capital;
      card["color"] = paletteColour;
      card["audioAlphabet"] = NameClips(voices, "huruf_rumi_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", capital + " " + row.Required("small"))});
      break;
    }
    case DeckKind::Nombor: {
      const std::string& rumi = row.Required("rumi");
      card["alphabet"] = id;
      card["pictureAlphabet"] = "pictures/numbers/" + id + ".svg";
      card["color"] = paletteColour;
      // What the card repeats, once for each unit of its count: a picture under pictures/.
      card["picture"] = "pictures/" + row.Required("counts") + ".svg";
      card["audioAlphabet"] = NameClips(voices, "nombor_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord(rumi, rumi)});
      break;
    }
    case DeckKind::Warna: {
      const std::string& rgb = Colour(row);
      const std::string& rumi = row.Required("rumi");
      card["alphabet"] = rumi;
      card["color"] = rgb;
      card["picture"] = "pictures/colours/" + id + ".svg";
      card["audioAlphabet"] = NameClips(voices, "warna_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord("", rumi), OneWord("", row.Required("jawi"))});
      break;
    }
    case DeckKind::Kata: {
      const std::vector<std::string> syllables = Syllables(row);
      // Syllables and the word are read by the first narrator, whichever voice is chosen.
      Json syllableClips = Json::array();
      for (const std::string& s : syllables) {
        syllableClips.push_back("audio/narration/" + voices.front() + "/suku_" + s + ".wav");
      }
      Json reading;
      reading["word"] = "";
      reading["sukuKata"] = syllables;
      reading["audioSukuKata"] = std::move(syllableClips);
      reading["audioWord"] = "audio/narration/" + voices.front() + "/kata_" + id + ".wav";
      card["alphabet"] = row.Required("rumi");
      card["color"] = paletteColour;
      card["picture"] = WordPicture(row);
      card["audioAlphabet"] = NameClips(voices, "kata_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({std::move(reading), OneWord("", row.Required("jawi"))});
      break;
    }
    case DeckKind::WordQuiz:
      card = QuizCard(row.Required("rumi"), quizColour, WordPicture(row), "kata_" + id, voices);
      break;
    case DeckKind::LetterQuiz:
      card = QuizCard(row.Required("small"), quizColour, "", "huruf_rumi_" + id, voices);
      break;
    case DeckKind::ColourQuiz:
      // The question and the choices are tinted with the colour itself.
      card = QuizCard(row.Required("rumi"), Colour(row), "pictures/colours/" + id + ".svg",
                      "warna_" + id, voices);
      break;
    case DeckKind::WordBoard:
    case DeckKind::JawiBoard:
      // The same pair either way round: the board shows the picture and the card the word, or
      // the reverse; only the record's name for the word differs.
      card[kind == DeckKind::WordBoard ? "arabWord" : "jawiWord"] = row.Required("jawi");
      card["colorBg"] = boardColour;
      card["audioAlphabet"] = "audio/narration/" + voices.front() + "/kata_" + id + ".wav";
      card["svgArabWord"] = WordPicture(row);
      break;
    case DeckKind::LetterBoard: {
      // The row shows the letter standing alone, the card the sound it writes in Rumi.
      const std::string& sound = row.Required("sound");
      if (!std::all_of(sound.begin(), sound.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        row.Fail("sound", "'" + sound + "' is not a Rumi sound (lower-case letters a to z)");
      card["symbol"] = row.Required("isolated");
      card["name"] = sound;
      card["colorBg"] = boardColour;
      card["audioAlphabet"] = "audio/narration/" + voices.front() + "/huruf_jawi_" + id + ".wav";
      break;
    }
  }
  return card;
}

// What a difference message calls a card: its word or letter.
std::string CardLabel(const Json& card) {
  if (card.is_object()) {
    for (const char* key : {"alphabet", "name", "arabWord", "jawiWord"}) {
      if (auto it = card.find(key); it != card.end() && it->is_string()) {
        return it->get<std::string>();
      }
    }
  }
  return "?";
}

// Every component of type `type` under `objects`, children included.
template <typename J>
void CollectComponents(J& objects, std::string_view type, std::vector<J*>& found) {
  if (!objects.is_array()) return;
  for (auto& object : objects) {
    if (!object.is_object()) continue;
    if (auto components = object.find("components");
        components != object.end() && components->is_array()) {
      for (auto& component : *components) {
        if (!component.is_object()) continue;
        const auto t = component.find("type");
        if (t != component.end() && t->is_string() && t->template get<std::string>() == type) {
          found.push_back(&component);
        }
      }
    }
    if (auto children = object.find("children"); children != object.end()) {
      CollectComponents(*children, type, found);
    }
  }
}

template <typename J>
J& FindComponentIn(J& scene, const std::string& sceneName, std::string_view type) {
  std::vector<J*> found;
  if (scene.is_object() && scene.contains("objects")) {
    CollectComponents(scene["objects"], type, found);
  }
  if (found.size() != 1) {
    throw DeckError(sceneName + ": expected one " + std::string(type) + " component, found " +
                    std::to_string(found.size()));
  }
  return *found.front();
}

// A whole-number field of a component, or `otherwise` when it has none.
long long IntField(const Json& component, const char* field, long long otherwise) {
  const auto it = component.find(field);
  return it != component.end() && it->is_number_integer() ? it->get<long long>() : otherwise;
}

std::string Dump(const Json& j) { return j.dump(1); }

// The first field in which two cards part, for a message.
std::string FirstDifference(const Json& have, const Json& want) {
  if (!have.is_object()) return "the card is not an object";
  for (const auto& [key, value] : want.items()) {
    if (!have.contains(key)) return "it has no '" + key + "', the table gives " + value.dump();
    if (have.at(key) != value) {
      return "'" + key + "' is " + have.at(key).dump() + ", the table gives " + value.dump();
    }
  }
  for (const auto& [key, value] : have.items()) {
    if (!want.contains(key)) return "it has '" + key + "', which the table does not give";
  }
  return "its fields are in another order";
}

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
    if (n == 0 || i + n > text.size()) {
      out.push_back({text.substr(i, 1), 0xFFFD});
      ++i;
      continue;
    }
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
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return hex;
}

// The mark that doubles a Jawi word (ARABIC-INDIC DIGIT TWO), written where Rumi repeats it.
constexpr char32_t kJawiRepeat = 0x0662;

// True for a word written as itself, a dash and itself again (rama-rama).
bool Reduplicated(const std::string& word) {
  const std::size_t dash = word.find('-');
  if (dash == std::string::npos || dash == 0) return false;
  return word.substr(0, dash) == word.substr(dash + 1);
}

}  // namespace

std::vector<std::string> CheckWords(const Table& kata, const Table& rumi, const Table& jawi,
                                    const std::vector<std::string>& pictures,
                                    const std::string& picturesName) {
  for (const char* column : {"id", "rumi", "syllables", "jawi"}) (void)kata.Column(column);
  std::set<std::string> rumiLetters;
  for (const Table::Row& row : rumi.rows()) rumiLetters.insert(row.cells[rumi.Column("small")]);
  std::set<char32_t> jawiLetters;
  for (const Table::Row& row : jawi.rows()) {
    const std::vector<Character> letter = Characters(row.cells[jawi.Column("letter")]);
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
    const std::string& id = cells["id"];
    const std::string& word = cells["rumi"];
    const bool doubled = Reduplicated(word);
    // The letter game finds a word's picture by its id: the id is the word, a dash or a space
    // written '_'.
    std::string asId = word;
    std::replace(asId.begin(), asId.end(), '-', '_');
    std::replace(asId.begin(), asId.end(), ' ', '_');
    if (id.empty()) {
      fail("id", "is empty");
    } else if (const auto [it, fresh] = seen.emplace(id, row.line); !fresh) {
      fail("id", "'" + id + "' is already the id of line " + std::to_string(it->second));
    } else if (id != asId) {
      fail("id", "'" + id + "' is not the word '" + word + "' written as an id ('" + asId + "')");
    }
    if (!word.empty() && !drawn.count(word + ".svg")) {
      fail("rumi", "'" + word + "' has no picture " + picturesName + "/" + word + ".svg");
    }
    spelled.insert(word);

    for (const Character& c : Characters(word)) {
      if (c.bytes == " " || (c.bytes == "-" && doubled) || rumiLetters.count(c.bytes)) continue;
      fail("rumi",
           "'" + word + "' has '" + c.bytes + "' (" + CodeName(c.code) +
               "), which is not a letter of " +
               std::filesystem::path(rumi.name()).filename().string() +
               (c.bytes == "-" ? " (a dash only joins a word to its repeat: rama-rama)" : ""));
      break;
    }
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
      if (c.code == kJawiRepeat && doubled && i + 1 == jawiChars.size()) continue;
      fail("jawi", "'" + spelling + "' has '" + c.bytes + "' (" + CodeName(c.code) +
                       "), which is not a letter of " +
                       std::filesystem::path(jawi.name()).filename().string() +
                       (c.code == kJawiRepeat ? " (it doubles a word only at its end, where "
                                                "the Rumi word repeats)"
                                              : ""));
      break;
    }
    if (doubled && !jawiChars.empty() && jawiChars.back().code != kJawiRepeat) {
      fail("jawi", "'" + spelling + "' lacks the mark " + CodeName(kJawiRepeat) +
                       " at its end that doubles the word, as '" + word + "' does");
    }
  }
  for (const std::string& picture : drawn) {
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
  for (const auto& entry : std::filesystem::directory_iterator(words, error)) {
    if (entry.is_regular_file()) pictures.push_back(entry.path().filename().string());
  }
  if (error) throw DeckError(words.string() + ": cannot be listed: " + error.message());
  return CheckWords(Table::Load(content / "kata.tsv"), Table::Load(content / "rumi.tsv"),
                    Table::Load(content / "jawi.tsv"), pictures, words.string());
}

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
    ++number;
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

const std::vector<DeckEntry>& ShippedDecks() {
  constexpr const char* kCards = "GameManager";
  constexpr const char* kQuiz = "GameManagerSiapaSaya";
  static const std::vector<DeckEntry> decks = {
      {DeckKind::Jawi, "kenal huruf jawi.json", "jawi.tsv", kCards, "flashCard", "learnType",
       "aplhabets"},
      {DeckKind::Hijaiyah, "kenal huruf hijaiyah.json", "hijaiyah.tsv", kCards, "flashCard",
       "learnType", "aplhabets"},
      {DeckKind::Rumi, "kenal huruf rumi.json", "rumi.tsv", kCards, "flashCard", "learnType",
       "aplhabets"},
      {DeckKind::Nombor, "kenal nombor.json", "nombor.tsv", kCards, "flashCard", "learnType",
       "numbers"},
      {DeckKind::Warna, "kenal warna.json", "warna.tsv", kCards, "flashCard", "learnType",
       "colors"},
      {DeckKind::Kata, "kenal perkataan.json", "kata.tsv", kCards, "flashCard", "learnType",
       "words"},
      {DeckKind::WordQuiz, "siapa saya.json", "kata.tsv", kQuiz, "flashCard", "gameType",
       "siapaSaya"},
      {DeckKind::LetterQuiz, "huruf kecil.json", "rumi.tsv", kQuiz, "flashCard", "gameType",
       "smallAlphabet"},
      {DeckKind::LetterQuiz, "huruf besar.json", "rumi.tsv", kQuiz, "flashCard", "gameType",
       "bigAlphabet"},
      {DeckKind::ColourQuiz, "padan warna.json", "warna.tsv", kQuiz, "flashCard", "gameType",
       "colorMatching"},
      {DeckKind::WordBoard, "padankan perkataan.json", "kata.tsv", "MiniGamePadankanPerkataan",
       "sampleQuestions", nullptr, nullptr},
      {DeckKind::JawiBoard, "padankan rumi jawi.json", "kata.tsv", "MiniGamePadankanRumiJawi",
       "sampleQuestions", nullptr, nullptr},
      {DeckKind::LetterBoard, "padankan huruf.json", "jawi.tsv", "MiniGameSymbolSceneController",
       "sampleQuestions", nullptr, nullptr},
  };
  return decks;
}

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

std::vector<Card> BuildDeck(const DeckEntry& entry, const Table& table,
                            const std::vector<std::string>& voices,
                            const std::filesystem::path& assets) {
  if (voices.empty()) throw DeckError("no narrators to name the clips by");
  for (const char* column : ColumnsOf(entry.kind)) (void)table.Column(column);
  const char* idColumn = entry.kind == DeckKind::Nombor ? "number" : "id";
  std::vector<Card> deck;
  std::map<std::string, int> seen;  // id -> line
  std::set<std::string> sounds;     // the letter board's sounds so far
  // Where several letters write one sound, the table may mark the usual one (sin for s, not sa)
  // in its "usual" column; without the column the board keeps the first.
  const bool usualMarked = entry.kind == DeckKind::LetterBoard && table.HasColumn("usual");
  std::map<std::string, int> soundFirstLine;  // sound -> the line of its first letter
  for (const Table::Row& row : table.rows()) {
    const RowReader cells(table, row);
    const std::string& id = cells.Required(idColumn);
    if (!IsClipName(id)) {
      cells.Fail(idColumn, "'" + id + "' cannot name a clip (lower-case letters, digits, _)");
    }
    if (const auto [it, fresh] = seen.emplace(id, row.line); !fresh) {
      cells.Fail(idColumn, "'" + id + "' is already the id of line " + std::to_string(it->second));
    }
    // The numbers scene shows card k as the count k + 1.
    if (entry.kind == DeckKind::Nombor && id != std::to_string(deck.size() + 1)) {
      cells.Fail(idColumn, "'" + id + "' stands where the count " +
                               std::to_string(deck.size() + 1) +
                               " belongs (the numbers run from 1 in order)");
    }
    Json card = MakeCard(entry.kind, cells, id, deck.size(), voices);
    if (entry.kind == DeckKind::LetterBoard) {
      const std::string sound = card["name"].get<std::string>();
      soundFirstLine.emplace(sound, row.line);
      if (usualMarked) {
        const std::string& usual = cells.Required("usual");
        if (usual != "ya" && usual != "tidak")
          cells.Fail("usual", "'" + usual + "' is neither 'ya' nor 'tidak'");
        if (usual == "tidak") continue;
        if (!sounds.insert(sound).second)
          cells.Fail("usual", "a second usual letter for the sound '" + sound + "'");
      } else if (!sounds.insert(sound).second) {
        continue;  // a later letter of a sound already shown (ain after alif)
      }
    }
    // A card without its picture would show an empty frame: the row waits for its drawing.
    for (const char* field : kPictureFields) {
      const auto it = card.find(field);
      if (it == card.end()) continue;
      const std::string picture = it->get<std::string>();
      if (!std::filesystem::is_regular_file(assets / picture)) {
        // A word's picture is named by its Rumi spelling, so that is the field to mend.
        const bool word = entry.kind == DeckKind::Kata || entry.kind == DeckKind::WordQuiz ||
                          entry.kind == DeckKind::WordBoard || entry.kind == DeckKind::JawiBoard;
        cells.Fail(word ? "rumi" : idColumn, "'" + (word ? cells["rumi"] : id) +
                                                 "' has no picture " + picture + " (not found in " +
                                                 assets.string() + ")");
      }
    }
    deck.push_back(Card{id, row.line, std::move(card)});
  }
  if (usualMarked) {
    for (const auto& [sound, line] : soundFirstLine) {
      if (!sounds.count(sound)) {
        throw DeckError(table.name() + ":" + std::to_string(line) + ": field 'usual': no letter " +
                        "of the sound '" + sound + "' is marked 'ya', so the board would lack it");
      }
    }
  }
  return deck;
}

Json& FindComponent(Json& scene, const std::string& sceneName, std::string_view type) {
  return FindComponentIn(scene, sceneName, type);
}

const Json& FindComponent(const Json& scene, const std::string& sceneName, std::string_view type) {
  return FindComponentIn(scene, sceneName, type);
}

const Json& SceneDeck(const Json& scene, const DeckEntry& entry) {
  const Json& component = FindComponent(scene, entry.scene, entry.component);
  const auto it = component.find(entry.field);
  if (it == component.end()) {
    throw DeckError(std::string(entry.scene) + ": its " + entry.component + " has no " +
                    entry.field + " field");
  }
  return *it;
}

std::vector<Difference> CompareDeck(const Json& sceneDeck, const std::vector<Card>& expected,
                                    const std::string& tableName) {
  std::vector<Difference> out;
  if (!sceneDeck.is_array()) {
    out.push_back({0, expected.empty() ? "" : expected.front().rowId, "the deck is not an array"});
    return out;
  }
  const std::size_t n = std::max(sceneDeck.size(), expected.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= sceneDeck.size()) {
      const Card& c = expected[i];
      out.push_back(
          {i, c.rowId,
           "row '" + c.rowId + "' (" + tableName + ":" + std::to_string(c.line) + ") has no card"});
    } else if (i >= expected.size()) {
      out.push_back({i, "",
                     "card " + std::to_string(i) + " (" + CardLabel(sceneDeck[i]) +
                         ") has no row in " + tableName});
    } else if (sceneDeck[i] != expected[i].json) {
      const Card& c = expected[i];
      out.push_back({i, c.rowId,
                     "card " + std::to_string(i) + " differs from row '" + c.rowId + "' (" +
                         tableName + ":" + std::to_string(c.line) +
                         "): " + FirstDifference(sceneDeck[i], c.json)});
    }
  }
  return out;
}

std::vector<std::string> SceneProblems(const Json& scene, const DeckEntry& entry,
                                       const std::vector<Card>& deck) {
  std::vector<std::string> problems;
  const Json& holder = FindComponent(scene, entry.scene, entry.component);
  if (entry.modeField != nullptr &&
      (!holder.contains(entry.modeField) || holder[entry.modeField] != entry.mode)) {
    problems.push_back(
        std::string("its ") + entry.component + "'s " + entry.modeField + " is " +
        (holder.contains(entry.modeField) ? holder[entry.modeField].dump() : "missing") + ", a " +
        entry.table + " deck needs \"" + entry.mode + "\"");
  }
  // A question draws its wrong choices from the other cards, and a board its rows from distinct
  // pairs: a shorter deck leaves the game looking for cards it does not have.
  if (std::string_view(entry.component) == "GameManagerSiapaSaya") {
    const long long choices = std::max(1LL, IntField(holder, "totalSetOfAnswer", 1));
    if (static_cast<long long>(deck.size()) < choices) {
      problems.push_back("its deck of " + std::to_string(deck.size()) + " cards from " +
                         entry.table + " cannot fill the " + std::to_string(choices) +
                         " choices of a question (totalSetOfAnswer)");
    }
  }
  if (const auto rows = holder.find("goQuestion"); rows != holder.end() && rows->is_array()) {
    if (deck.size() < rows->size()) {
      problems.push_back("its " + std::to_string(deck.size()) + " pairs from " + entry.table +
                         " cannot fill the " + std::to_string(rows->size()) +
                         " rows of a board (goQuestion)");
    }
  }
  std::vector<std::string> templates;
  if (scene.contains("templates") && scene["templates"].is_array()) {
    for (const Json& t : scene["templates"]) {
      if (t.is_object() && t.contains("id") && t["id"].is_string())
        templates.push_back(t["id"].get<std::string>());
    }
  }
  for (const Card& card : deck) {
    if (!card.json.contains("goAnimation")) continue;
    const std::string name = card.json["goAnimation"].get<std::string>();
    if (std::find(templates.begin(), templates.end(), name) == templates.end()) {
      problems.push_back("row '" + card.rowId + "' (" + entry.table + ":" +
                         std::to_string(card.line) + ") needs the template \"" + name +
                         "\", which the scene does not have");
    }
  }
  return problems;
}

std::string RewriteScene(const std::string& sceneText, const std::string& sceneName,
                         const DeckEntry& entry, const std::vector<Card>& deck) {
  Json scene;
  try {
    scene = Json::parse(sceneText);
  } catch (const Json::parse_error& e) {
    throw DeckError(sceneName + ": " + e.what());
  }
  Json cards = Json::array();
  for (const Card& c : deck) cards.push_back(c.json);
  Json& holder = FindComponent(scene, sceneName, entry.component);
  if (!holder.contains(entry.field)) {
    throw DeckError(sceneName + ": its " + entry.component + " has no " + entry.field +
                    " field to replace");
  }
  holder[entry.field] = std::move(cards);
  std::string out = Dump(scene);
  if (!sceneText.empty() && sceneText.back() == '\n') out += '\n';
  return out;
}

bool InWrittenLayout(const std::string& sceneText) {
  try {
    std::string out = Dump(Json::parse(sceneText));
    if (!sceneText.empty() && sceneText.back() == '\n') out += '\n';
    return out == sceneText;
  } catch (const Json::parse_error&) {
    return false;
  }
}

}  // namespace taman::decks
