// Decks: the card decks of the flash-card, quiz and matching scenes, made from the
// teacher-editable tables under assets/content/. Each activity's activity.json says which table
// its scene shows and which component field holds the cards; one card maker per record shape
// turns a table row into a card. The tool's write mode puts the cards into that field, its check
// mode and the content tests compare the scene's deck with them. Nothing else of a scene is
// touched, and the scene is written back in the layout the scene files use (one-space indent, keys
// in their order), so a rewrite changes only the deck.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  [[nodiscard]] bool HasColumn(std::string_view column) const;
  // "<file>:<line>: field '<column>': " for messages about a cell.
  [[nodiscard]] std::string Where(const Row& row, std::string_view column) const;

 private:
  std::string name_;
  int headerLine_ = 0;
  std::vector<std::string> header_;
  std::vector<Row> rows_;
};

// The record shapes: the flash cards of the six "kenal ..." scenes, the quiz cards (words with
// pictures, letters, colours) and the matching boards' pairs (Jawi word to picture, picture to
// Jawi word, Jawi letter to its Rumi sound).
enum class DeckKind {
  Jawi,
  Hijaiyah,
  Rumi,
  Nombor,
  Warna,
  Kata,
  WordQuiz,
  LetterQuiz,
  ColourQuiz,
  WordBoard,
  JawiBoard,
  LetterBoard,
};

// Which scene shows which table, and where in the scene the cards go.
struct DeckEntry {
  DeckKind kind;
  std::string scene;      // the activity's name (its folder under assets/activities/)
  std::string table;      // file name under assets/content/
  std::string component;  // the type of the one component that holds the deck
  std::string field;      // its field the cards fill
  std::string modeField;  // its field naming the game the cards are made for, or empty
  std::string mode;       // the value that field must have
  [[nodiscard]] std::filesystem::path File() const {
    return std::filesystem::path("activities") / scene / "scene.json";
  }
};
// The decks the activities under `assets`/activities/ name in their activity.json, in folder
// order. Throws DeckError for a manifest that cannot be read or names an unknown kind of cards.
[[nodiscard]] std::vector<DeckEntry> ShippedDecks(const std::filesystem::path& assets);

// A card and the row it came from.
struct Card {
  std::string rowId;
  int line = 0;
  Json json;
};

// The narrators' names in voice-id order, from tools/narration/voices.tsv.
[[nodiscard]] std::vector<std::string> LoadVoices(const std::filesystem::path& voicesTsv);
[[nodiscard]] std::vector<std::string> VoicesFrom(const Table& voices);

// The deck a table gives, one card a row in table order. Every picture a card names must exist
// under `assets` (the folder scenes name their files from). Throws DeckError for a missing
// column, an empty or malformed cell, a duplicate id, syllables that do not join to the word or
// a row without its picture. The letter board keeps one letter a sound, the first in the table:
// two cards of a board that read the same would each fit only one of the two lines.
[[nodiscard]] std::vector<Card> BuildDeck(const DeckEntry& entry, const Table& table,
                                          const std::vector<std::string>& voices,
                                          const std::filesystem::path& assets);

// The first words checked against the letter tables and the word pictures, every problem a
// line naming the file, the line and the field: a word without its picture or a picture without
// its word, syllables that do not join back to the word, two words with one id, a Rumi letter
// that rumi.tsv lacks or a Jawi character that is not a letter of jawi.tsv. A reduplicated word
// is written with '-' in Rumi (rama-rama) and the mark U+0662 at the end in Jawi (راما٢).
// `pictures` are the file names found in `picturesName`, the folder messages call it.
[[nodiscard]] std::vector<std::string> CheckWords(const Table& kata, const Table& rumi,
                                                  const Table& jawi,
                                                  const std::vector<std::string>& pictures,
                                                  const std::string& picturesName);
// The same for the shipped tables and assets/pictures/words under `assets`.
[[nodiscard]] std::vector<std::string> CheckShippedWords(const std::filesystem::path& assets);

// The one component of type `type` in a parsed scene; throws DeckError naming `sceneName` when
// the scene has none or more than one.
[[nodiscard]] Json& FindComponent(Json& scene, const std::string& sceneName, std::string_view type);
[[nodiscard]] const Json& FindComponent(const Json& scene, const std::string& sceneName,
                                        std::string_view type);
// The deck a scene holds now (the field `entry` names); throws DeckError when it has none.
[[nodiscard]] const Json& SceneDeck(const Json& scene, const DeckEntry& entry);

// Where a scene's deck and the tables part.
struct Difference {
  std::size_t index = 0;  // card position
  std::string rowId;      // the row's id, or empty for a card the table does not have
  std::string what;
};
[[nodiscard]] std::vector<Difference> CompareDeck(const Json& sceneDeck,
                                                  const std::vector<Card>& expected,
                                                  const std::string& tableName);

// What a scene lacks for the cards to show: the game mode the deck is made for, the letter
// templates the cards' goAnimation names, enough cards for a quiz question's choices or for
// a board's rows. Empty when the scene fits.
[[nodiscard]] std::vector<std::string> SceneProblems(const Json& scene, const DeckEntry& entry,
                                                     const std::vector<Card>& deck);

// The scene text with the deck field `entry` names replaced by `deck`, in the scene files'
// layout; a trailing line break is kept as the original has it. Throws DeckError when the text
// is no scene or lacks that field.
[[nodiscard]] std::string RewriteScene(const std::string& sceneText, const std::string& sceneName,
                                       const DeckEntry& entry, const std::vector<Card>& deck);
// True when `sceneText` is already in the layout RewriteScene writes.
[[nodiscard]] bool InWrittenLayout(const std::string& sceneText);

}  // namespace taman::decks
