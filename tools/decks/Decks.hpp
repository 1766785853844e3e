// Decks: the flash-card decks of the six "kenal ..." scenes, made from the teacher-editable
// tables under assets/content/. One mapping turns a table row into a card; the tool's write mode
// puts the cards into the scene's GameManager, its check mode and the content tests compare the
// scene's deck with them. Nothing else of a scene is touched, and the scene is written back in
// the layout the scene files use (one-space indent, keys in their order), so a rewrite changes
// only the deck.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace taman::decks {

using Json = nlohmann::ordered_json;

// A table or scene the decks cannot be made from. The message starts with the file and, for a
// table, the line and the field, so a teacher can find what to fix.
class DeckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One of the tables: UTF-8, tab-separated, '#' comment lines, a header line naming the columns
// (read the way the narration generator reads them).
class Table {
 public:
  static Table Load(const std::filesystem::path& file);
  // `name` is what messages call the file.
  static Table Parse(std::string_view text, const std::string& name);

  struct Row {
    int line = 0;
    std::vector<std::string> cells;
  };

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] const std::vector<Row>& rows() const noexcept { return rows_; }
  // The index of a column; throws DeckError at the header line when the table lacks it.
  [[nodiscard]] std::size_t Column(std::string_view column) const;
  // "<file>:<line>: field '<column>': " for messages about a cell.
  [[nodiscard]] std::string Where(const Row& row, std::string_view column) const;

 private:
  std::string name_;
  int headerLine_ = 0;
  std::vector<std::string> header_;
  std::vector<Row> rows_;
};

enum class DeckKind { Jawi, Hijaiyah, Rumi, Nombor, Warna, Kata };

// Which scene shows which table.
struct DeckSpec {
  DeckKind kind;
  const char* scene;      // file name under assets/scenes/
  const char* table;      // file name under assets/content/
  const char* learnType;  // the GameManager mode the scene must have
};
[[nodiscard]] const std::vector<DeckSpec>& ShippedDecks();

// A card and the row it came from.
struct Card {
  std::string rowId;
  int line = 0;
  Json json;
};

// The narrators' names in voice-id order, from tools/narration/voices.tsv.
[[nodiscard]] std::vector<std::string> LoadVoices(const std::filesystem::path& voicesTsv);
[[nodiscard]] std::vector<std::string> VoicesFrom(const Table& voices);

// The deck a table gives, one card a row in table order. Throws DeckError for a missing column,
// an empty or malformed cell, a duplicate id or syllables that do not join to the word.
[[nodiscard]] std::vector<Card> BuildDeck(const DeckSpec& spec, const Table& table,
                                          const std::vector<std::string>& voices);

// The GameManager component of a parsed scene; throws DeckError naming `sceneName` when the
// scene has none or more than one.
[[nodiscard]] Json& FindGameManager(Json& scene, const std::string& sceneName);
[[nodiscard]] const Json& FindGameManager(const Json& scene, const std::string& sceneName);

// Where a scene's deck and the tables part.
struct Difference {
  std::size_t index = 0;  // card position
  std::string rowId;      // the row's id, or empty for a card the table does not have
  std::string what;
};
[[nodiscard]] std::vector<Difference> CompareDeck(const Json& sceneDeck,
                                                  const std::vector<Card>& expected,
                                                  const std::string& tableName);

// What a scene lacks for the cards to show: the learn type the deck needs and the letter
// templates the cards' goAnimation names. Empty when the scene fits.
[[nodiscard]] std::vector<std::string> SceneProblems(const Json& scene, const DeckSpec& spec,
                                                     const std::vector<Card>& deck);

// The scene text with its deck replaced by `deck`, in the scene files' layout; a trailing line
// break is kept as the original has it. Throws DeckError when the text is no scene.
[[nodiscard]] std::string RewriteScene(const std::string& sceneText, const std::string& sceneName,
                                       const std::vector<Card>& deck);
// True when `sceneText` is already in the layout RewriteScene writes.
[[nodiscard]] bool InWrittenLayout(const std::string& sceneText);

}  // namespace taman::decks
