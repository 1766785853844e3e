#include "decks/Decks.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace taman::decks {
namespace {

// The card faces of the letter, number and word decks cycle through these, card by card.
constexpr std::array<const char*, 8> kCardPalette = {"#FFCDD2", "#FFE0B2", "#FFF59D", "#C8E6C9",
                                                     "#B3E5FC", "#D1C4E9", "#F8BBD0", "#B2DFDB"};
constexpr const char* kPop = "audio/sfx/pop.wav";
// What a number card repeats, once for each unit of its count.
constexpr const char* kCountingPicture = "pictures/numbers/belon.svg";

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
  if (joined != word) {
    row.Fail("syllables", "'" + field + "' joins to '" + joined + "', not to the word '" + word +
                              "'");
  }
  return syllables;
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
      return {"number", "rumi"};
    case DeckKind::Warna:
      return {"id", "rumi", "jawi", "rgb"};
    case DeckKind::Kata:
      return {"id", "rumi", "syllables", "jawi"};
  }
  return {};
}

Json MakeCard(DeckKind kind, const RowReader& row, const std::string& id, std::size_t position,
              const std::vector<std::string>& voices) {
  const std::string paletteColour = kCardPalette[position % kCardPalette.size()];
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
      card["picture"] = kCountingPicture;
      card["audioAlphabet"] = NameClips(voices, "nombor_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({OneWord(rumi, rumi)});
      break;
    }
    case DeckKind::Warna: {
      const std::string& rgb = row.Required("rgb");
      if (!IsRgb(rgb)) row.Fail("rgb", "'" + rgb + "' is not a colour written #RRGGBB");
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
      card["picture"] = "pictures/words/" + id + ".svg";
      card["audioAlphabet"] = NameClips(voices, "kata_" + id);
      card["audioPopup"] = kPop;
      card["words"] = Json::array({std::move(reading), OneWord("", row.Required("jawi"))});
      break;
    }
  }
  return card;
}

// Every GameManager component under `objects`, children included.
template <typename J>
void CollectGameManagers(J& objects, std::vector<J*>& found) {
  if (!objects.is_array()) return;
  for (auto& object : objects) {
    if (!object.is_object()) continue;
    if (auto components = object.find("components");
        components != object.end() && components->is_array()) {
      for (auto& component : *components) {
        if (component.is_object() && component.value("type", "") == "GameManager") {
          found.push_back(&component);
        }
      }
    }
    if (auto children = object.find("children"); children != object.end()) {
      CollectGameManagers(*children, found);
    }
  }
}

template <typename J>
J& FindGameManagerIn(J& scene, const std::string& sceneName) {
  std::vector<J*> found;
  if (scene.is_object() && scene.contains("objects")) CollectGameManagers(scene["objects"], found);
  if (found.size() != 1) {
    throw DeckError(sceneName + ": expected one GameManager component, found " +
                    std::to_string(found.size()));
  }
  return *found.front();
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

std::string Table::Where(const Row& row, std::string_view column) const {
  return name_ + ":" + std::to_string(row.line) + ": field '" + std::string(column) + "': ";
}

const std::vector<DeckSpec>& ShippedDecks() {
  static const std::vector<DeckSpec> decks = {
      {DeckKind::Jawi, "kenal huruf jawi.json", "jawi.tsv", "aplhabets"},
      {DeckKind::Hijaiyah, "kenal huruf hijaiyah.json", "hijaiyah.tsv", "aplhabets"},
      {DeckKind::Rumi, "kenal huruf rumi.json", "rumi.tsv", "aplhabets"},
      {DeckKind::Nombor, "kenal nombor.json", "nombor.tsv", "numbers"},
      {DeckKind::Warna, "kenal warna.json", "warna.tsv", "colors"},
      {DeckKind::Kata, "kenal perkataan.json", "kata.tsv", "words"},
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

std::vector<Card> BuildDeck(const DeckSpec& spec, const Table& table,
                            const std::vector<std::string>& voices) {
  if (voices.empty()) throw DeckError("no narrators to name the clips by");
  for (const char* column : ColumnsOf(spec.kind)) (void)table.Column(column);
  const char* idColumn = spec.kind == DeckKind::Nombor ? "number" : "id";
  std::vector<Card> deck;
  std::map<std::string, int> seen;  // id -> line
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
    if (spec.kind == DeckKind::Nombor && id != std::to_string(deck.size() + 1)) {
      cells.Fail(idColumn, "'" + id + "' stands where the count " +
                               std::to_string(deck.size() + 1) +
                               " belongs (the numbers run from 1 in order)");
    }
    deck.push_back(Card{id, row.line, MakeCard(spec.kind, cells, id, deck.size(), voices)});
  }
  return deck;
}

Json& FindGameManager(Json& scene, const std::string& sceneName) {
  return FindGameManagerIn(scene, sceneName);
}

const Json& FindGameManager(const Json& scene, const std::string& sceneName) {
  return FindGameManagerIn(scene, sceneName);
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
      out.push_back({i, c.rowId,
                     "row '" + c.rowId + "' (" + tableName + ":" + std::to_string(c.line) +
                         ") has no card"});
    } else if (i >= expected.size()) {
      out.push_back({i, "",
                     "card " + std::to_string(i) + " (" + sceneDeck[i].value("alphabet", "?") +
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

std::vector<std::string> SceneProblems(const Json& scene, const DeckSpec& spec,
                                       const std::vector<Card>& deck) {
  std::vector<std::string> problems;
  const Json& manager = FindGameManager(scene, spec.scene);
  if (manager.value("learnType", "") != spec.learnType) {
    problems.push_back("its GameManager's learnType is " +
                       (manager.contains("learnType") ? manager["learnType"].dump() : "missing") +
                       ", a " + spec.table + " deck needs \"" + spec.learnType + "\"");
  }
  std::vector<std::string> templates;
  if (scene.contains("templates") && scene["templates"].is_array()) {
    for (const Json& t : scene["templates"]) {
      if (t.is_object() && t.contains("id") && t["id"].is_string()) templates.push_back(t["id"].get<std::string>());
    }
  }
  for (const Card& card : deck) {
    if (!card.json.contains("goAnimation")) continue;
    const std::string name = card.json["goAnimation"].get<std::string>();
    if (std::find(templates.begin(), templates.end(), name) == templates.end()) {
      problems.push_back("row '" + card.rowId + "' (" + spec.table + ":" +
                         std::to_string(card.line) + ") needs the template \"" + name +
                         "\", which the scene does not have");
    }
  }
  return problems;
}

std::string RewriteScene(const std::string& sceneText, const std::string& sceneName,
                         const std::vector<Card>& deck) {
  Json scene;
  try {
    scene = Json::parse(sceneText);
  } catch (const Json::parse_error& e) {
    throw DeckError(sceneName + ": " + e.what());
  }
  Json cards = Json::array();
  for (const Card& c : deck) cards.push_back(c.json);
  Json& manager = FindGameManager(scene, sceneName);
  if (!manager.contains("flashCard")) {
    throw DeckError(sceneName + ": its GameManager has no flashCard field to replace");
  }
  manager["flashCard"] = std::move(cards);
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
