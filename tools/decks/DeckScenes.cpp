// The scenes that hold the decks: finding a deck, comparing it with its table and writing it in.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "decks/Decks.hpp"

namespace taman::decks {
namespace {

// What a difference message calls a card: its word or letter.
std::string CardLabel(const Json& card) {
  // The keys are tried in this order and the first that holds text wins, so a letter-board card,
  // which has a `symbol` and a `name`, is labelled by its sound. A card that is no object, or has
  // none of these keys as text, becomes "?" instead of throwing, because the label goes into a
  // message about a scene that may be malformed.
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
  // Parts of the wrong shape are passed over without an error, so a malformed object simply counts
  // as holding no components. FindComponentIn then reports the shortage through its count. J is
  // Json or const Json, which lets one walk serve the reading and the rewriting callers.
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

// The reference returned points into `scene`: it is usable only while the scene lives, and writing
// through the non-const form changes the scene itself.
template <typename J>
J& FindComponentIn(J& scene, const std::string& sceneName, std::string_view type) {
  std::vector<J*> found;
  // The key is tested before it is indexed: `[]` on a missing key would add a null to a mutable
  // scene and is not allowed on a const one.
  if (scene.is_object() && scene.contains("objects")) {
    CollectComponents(scene["objects"], type, found);
  }
  // None and several are both errors. With two matching components there would be no telling which
  // one holds the deck, and RewriteScene could fill the wrong one.
  if (found.size() != 1) {
    throw DeckError(sceneName + ": expected one " + std::string(type) + " component, found " +
                    std::to_string(found.size()));
  }
  return *found.front();
}

// A whole-number field of a component, or `otherwise` when it has none.
long long IntField(const Json& component, const char* field, long long otherwise) {
  // Only a JSON integer counts: 4 is read, while 4.5 or "4" gives `otherwise`, just as a missing
  // field does.
  const auto it = component.find(field);
  return it != component.end() && it->is_number_integer() ? it->get<long long>() : otherwise;
}

// The layout taman-decks writes a scene in, ending in a newline where the text it replaces did.
std::string Written(const Json& scene, const std::string& like) {
  // One space of indent per level. dump() ends without a newline, so the one the old text had must
  // be put back, or each rewrite would drop it.
  std::string out = scene.dump(1);
  if (!like.empty() && like.back() == '\n') out += '\n';
  return out;
}

// The first field in which two cards part, for a message.
std::string FirstDifference(const Json& have, const Json& want) {
  // Called for cards already found unequal. The table's fields are checked first, for absence and
  // then for value, and after them the scene's extra ones. The last return is therefore reached
  // only when both hold the same keys with equal values and still compare unequal.
  if (!have.is_object()) return "the card is not an object";
  for (const auto& [key, value] : want.items()) {
    if (!have.contains(key)) return "it has no '" + key + "', the table gives " + value.dump();
    // Both values are dumped as JSON, so text keeps its quotes and "1" can be told from 1 in the
    // message.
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

// Reads the "decks" list of each activity's manifest. Entries come out by folder path and, within
// a folder, in the order the manifest lists them. The first bad manifest or deck throws, so a
// caller gets the whole list or none of it.
std::vector<DeckEntry> ShippedDecks(const std::filesystem::path& assets) {
  static const std::pair<std::string_view, DeckKind> kKinds[] = {
      {"jawi", DeckKind::Jawi},
      {"hijaiyah", DeckKind::Hijaiyah},
      {"rumi", DeckKind::Rumi},
      {"nombor", DeckKind::Nombor},
      {"warna", DeckKind::Warna},
      {"kata", DeckKind::Kata},
      {"word quiz", DeckKind::WordQuiz},
      {"letter quiz", DeckKind::LetterQuiz},
      {"colour quiz", DeckKind::ColourQuiz},
      {"word board", DeckKind::WordBoard},
      {"jawi board", DeckKind::JawiBoard},
      {"letter board", DeckKind::LetterBoard},
  };
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  // If the folder cannot be opened, `ec` is set and the loop runs zero times. The check after it
  // is what keeps a missing folder from looking like one without decks.
  for (const auto& e : std::filesystem::directory_iterator(assets / "activities", ec))
    if (e.is_directory()) folders.push_back(e.path());
  if (ec) throw DeckError((assets / "activities").string() + ": " + ec.message());
  // Directory iteration has no specified order; sorting gives the same list on every run and
  // machine.
  std::sort(folders.begin(), folders.end());
  std::vector<DeckEntry> decks;
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path manifest = folder / "activity.json";
    std::ifstream in(manifest);
    if (!in) throw DeckError(manifest.string() + ": cannot be read");
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // anything is looked up in it.
    const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) throw DeckError(manifest.string() + ": not valid JSON");
    const auto list = j.find("decks");
    // An activity without decks is legitimate, though its manifest itself must exist and parse.
    if (list == j.end()) continue;
    if (!list->is_array()) throw DeckError(manifest.string() + ": decks: expected an array");
    for (const Json& d : *list) {
      // An entry that is not an object is treated as having no keys, so it fails at the first
      // required one, "cards". An optional key that is absent or not text gives an empty string.
      auto text = [&](const char* key, bool required) {
        const auto it = d.is_object() ? d.find(key) : d.end();
        if (it != d.end() && it->is_string()) return it->get<std::string>();
        if (required) throw DeckError(manifest.string() + ": a deck needs a text '" + key + "'");
        return std::string();
      };
      const std::string kindName = text("cards", true);
      const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [&](const auto& k) { return k.first == kindName; });
      if (kind == std::end(kKinds))
        throw DeckError(manifest.string() + ": no kind of cards called '" + kindName + "'");
      // An empty modeField is how a deck says it has no mode to check: SceneProblems skips that
      // test for it.
      decks.push_back({kind->second, folder.filename().string(), text("table", true),
                       text("component", true), text("field", true), text("modeField", false),
                       text("mode", false)});
    }
  }
  return decks;
}

Json& FindComponent(Json& scene, const std::string& sceneName, std::string_view type) {
  return FindComponentIn(scene, sceneName, type);
}

const Json& FindComponent(const Json& scene, const std::string& sceneName, std::string_view type) {
  return FindComponentIn(scene, sceneName, type);
}

// Returns the field as it stands, whatever its type; CompareDeck is the one that reports a deck
// that is not an array.
const Json& SceneDeck(const Json& scene, const DeckEntry& entry) {
  const Json& component = FindComponent(scene, entry.scene, entry.component);
  const auto it = component.find(entry.field);
  if (it == component.end()) {
    throw DeckError(std::string(entry.scene) + ": its " + entry.component + " has no " +
                    entry.field + " field");
  }
  return *it;
}

// Cards are matched to rows by position, not by id, since position decides a card's palette
// colour. A row x put before a, b and c in the table gives four differences against a scene of a,
// b, c: cards 0 to 2 each differ from the row now in their place, and the last row has no card.
std::vector<Difference> CompareDeck(const Json& sceneDeck, const std::vector<Card>& expected,
                                    const std::string& tableName) {
  std::vector<Difference> out;
  if (!sceneDeck.is_array()) {
    // Position 0 stands for the whole deck here. front() must not be called on an empty list,
    // hence the test.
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

// Problems are gathered so that one run shows them all, but a scene without exactly one such
// component still throws, from FindComponent, as there is then nothing to check.
std::vector<std::string> SceneProblems(const Json& scene, const DeckEntry& entry,
                                       const std::vector<Card>& deck) {
  std::vector<std::string> problems;
  const Json& holder = FindComponent(scene, entry.scene, entry.component);
  if (!entry.modeField.empty() &&
      (!holder.contains(entry.modeField) || holder[entry.modeField] != entry.mode)) {
    problems.push_back(
        std::string("its ") + entry.component + "'s " + entry.modeField + " is " +
        (holder.contains(entry.modeField) ? holder[entry.modeField].dump() : "missing") + ", a " +
        entry.table + " deck needs \"" + entry.mode + "\"");
  }
  // A question draws its wrong choices from the other cards, and a board its rows from distinct
  // pairs: a shorter deck leaves the game looking for cards it does not have.
  if (std::string_view(entry.component) == "GameManagerSiapaSaya") {
    // A missing, zero or negative count is taken as 1, so an empty deck is a problem in any case.
    // With totalSetOfAnswer at 4, three cards are reported and four pass. Both sides are compared
    // as signed numbers.
    const long long choices = std::max(1LL, IntField(holder, "totalSetOfAnswer", 1));
    if (static_cast<long long>(deck.size()) < choices) {
      problems.push_back("its deck of " + std::to_string(deck.size()) + " cards from " +
                         entry.table + " cannot fill the " + std::to_string(choices) +
                         " choices of a question (totalSetOfAnswer)");
    }
  }
  // This goes by the field and not by the component's type: whichever component has a goQuestion
  // array needs at least as many cards as the array has entries. Five pairs for five rows are
  // enough.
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
  // Only the Jawi and Hijaiyah cards carry goAnimation. MakeCard builds it from the deck's prefix
  // and the row's id, so the id "ba" in the Jawi deck needs a template "jawi_ba". Renaming an id
  // therefore means renaming its template too.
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

// Returns the new text and writes no file. The whole scene is parsed and written again, not just
// the deck, so text in another layout changes throughout; InWrittenLayout tells beforehand whether
// that would happen.
std::string RewriteScene(const std::string& sceneText, const std::string& sceneName,
                         const DeckEntry& entry, const std::vector<Card>& deck) {
  Json scene;
  try {
    scene = Json::parse(sceneText);
  } catch (const Json::parse_error& e) {
    throw DeckError(sceneName + ": " + e.what());
  }
  // Starting from an array makes an empty deck come out as [] and not as null.
  Json cards = Json::array();
  for (const Card& c : deck) cards.push_back(c.json);
  Json& holder = FindComponent(scene, sceneName, entry.component);
  // Assigning to a missing key would quietly create it, so a misspelt field would leave the old
  // deck in place beside a new one.
  if (!holder.contains(entry.field)) {
    throw DeckError(sceneName + ": its " + entry.component + " has no " + entry.field +
                    " field to replace");
  }
  holder[entry.field] = std::move(cards);
  return Written(scene, sceneText);
}

// True when parsing and writing the text gives back the same bytes. A final newline may be there
// or not, as Written follows the text it is given, but two-space indents or a second newline at
// the end make it false. Text that does not parse is false too, not an error.
bool InWrittenLayout(const std::string& sceneText) {
  try {
    return Written(Json::parse(sceneText), sceneText) == sceneText;
  } catch (const Json::parse_error&) {
    return false;
  }
}

}  // namespace taman::decks
