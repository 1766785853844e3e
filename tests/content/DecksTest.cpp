// The flash-card decks of the "kenal ..." scenes are what the content tables give (through the
// same mapping scripts/decks.sh writes with), and the mapping refuses a table it cannot use,
// naming the file, the line and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decks/Decks.hpp"

namespace taman::testing {
namespace {

using decks::Card;
using decks::DeckError;
using decks::DeckKind;
using decks::DeckSpec;
using decks::Json;
using decks::Table;

const std::filesystem::path kRoot = TAMAN_SOURCE_DIR;
const std::vector<std::string> kVoices = {"Tamsa", "Dorvi", "Vessa"};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const DeckSpec& Spec(DeckKind kind) {
  for (const DeckSpec& s : decks::ShippedDecks()) {
    if (s.kind == kind) return s;
  }
  throw std::logic_error("no deck of that kind");
}

// The message of the DeckError that `f` throws, or "" when it throws none.
template <typename F>
std::string Refusal(F&& f) {
  try {
    f();
  } catch (const DeckError& e) {
    return e.what();
  }
  return "";
}

TEST(ShippedDecks, EachKenalSceneShowsEveryRowOfItsTable) {
  const std::vector<std::string> voices = decks::LoadVoices(kRoot / "tools/narration/voices.tsv");
  ASSERT_EQ(voices, kVoices) << "the narrators' order is the voice ids the app uses";
  for (const DeckSpec& spec : decks::ShippedDecks()) {
    SCOPED_TRACE(spec.scene);
    const Table table = Table::Load(kRoot / "assets/content" / spec.table);
    const std::vector<Card> deck = decks::BuildDeck(spec, table, voices);
    EXPECT_EQ(deck.size(), table.rows().size());
    const std::string text = ReadText(kRoot / "assets/scenes" / spec.scene);
    ASSERT_FALSE(text.empty()) << spec.scene << " cannot be read";
    const Json scene = Json::parse(text);
    const Json& current = decks::FindGameManager(scene, spec.scene).at("flashCard");
    for (const decks::Difference& d : decks::CompareDeck(current, deck, spec.table)) {
      ADD_FAILURE() << spec.scene << ": " << d.what
                    << "\nRun scripts/decks.sh to rewrite the decks from assets/content.";
    }
    for (const std::string& problem : decks::SceneProblems(scene, spec, deck)) {
      ADD_FAILURE() << spec.scene << ": " << problem;
    }
    // What a run of scripts/decks.sh would write is the file as it is.
    EXPECT_TRUE(decks::RewriteScene(text, spec.scene, deck) == text)
        << spec.scene << " is not in the layout scripts/decks.sh writes; run it";
  }
}

// ---- refusals --------------------------------------------------------------------------------

struct RefusalCase {
  const char* what;
  DeckKind kind;
  const char* name;
  const char* text;
  const char* message;  // the start of the message: file, line, field
};

// Line 1 of every fixture is a comment, so a row's line is not its index.
const RefusalCase kRefusals[] = {
    {"a missing column", DeckKind::Kata, "kata.tsv",
     "# words\nid\trumi\tjawi\tenglish\nkuda\tkuda\tكودا\thorse\n",
     "kata.tsv:2: field 'syllables': no such column"},
    {"syllables that do not join to the word", DeckKind::Kata, "kata.tsv",
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nbuku\tbuku\tbu-ku\tبوكو\tbook\n"
     "kuda\tkuda\tku-di\tكودا\thorse\n",
     "kata.tsv:4: field 'syllables': 'ku-di' joins to 'kudi', not to the word 'kuda'"},
    {"an empty syllable", DeckKind::Kata, "kata.tsv",
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku--da\tكودا\thorse\n",
     "kata.tsv:3: field 'syllables': 'ku--da' has an empty syllable"},
    {"a duplicate id", DeckKind::Kata, "kata.tsv",
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n\n"
     "buku\tbuku\tbu-ku\tبوكو\tbook\nkuda\tkuda\tku-da\tكودا\thorse\n",
     "kata.tsv:6: field 'id': 'kuda' is already the id of line 3"},
    {"an empty Jawi spelling", DeckKind::Kata, "kata.tsv",
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\t\thorse\n",
     "kata.tsv:3: field 'jawi': is empty"},
    {"an id no clip can be named by", DeckKind::Warna, "warna.tsv",
     "# colours\nid\trumi\tjawi\trgb\nMerah\tmerah\tميره\t#E53935\n",
     "warna.tsv:3: field 'id': 'Merah' cannot name a clip"},
    {"a colour not written #RRGGBB", DeckKind::Warna, "warna.tsv",
     "# colours\nid\trumi\tjawi\trgb\nmerah\tmerah\tميره\t#E5393\n",
     "warna.tsv:3: field 'rgb': '#E5393' is not a colour"},
    {"numbers out of order", DeckKind::Nombor, "nombor.tsv",
     "# numbers\nnumber\trumi\tjawi\tjawi_digits\n1\tsatu\tساتو\t١\n3\ttiga\tتيݢ\t٣\n",
     "nombor.tsv:4: field 'number': '3' stands where the count 2 belongs"},
    {"a letter without its letter", DeckKind::Jawi, "jawi.tsv",
     "# letters\nid\tletter\tname\nalif\t\talif\n", "jawi.tsv:3: field 'letter': is empty"},
};

TEST(DeckTables, AreRefusedNamingTheFileLineAndField) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    const std::string message = Refusal(
        [&] { (void)decks::BuildDeck(Spec(c.kind), Table::Parse(c.text, c.name), kVoices); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << "message: '" << message << "'";
  }
}

TEST(DeckTables, ARowWithTooFewFieldsOrNoHeaderIsRefusedWhenRead) {
  EXPECT_EQ(Refusal([] {
              (void)Table::Parse("# words\nid\trumi\tsyllables\n\nkuda\tkuda\n", "kata.tsv");
            }),
            "kata.tsv:4: expected 3 tab-separated fields, found 2");
  EXPECT_EQ(Refusal([] { (void)Table::Parse("# only comments\n\n", "kata.tsv"); }),
            "kata.tsv: no header line naming the columns");
  EXPECT_NE(Refusal([] { (void)Table::Load(kRoot / "assets/content/no such table.tsv"); })
                .find("no such table.tsv: cannot be read"),
            std::string::npos);
}

// ---- the mapping -----------------------------------------------------------------------------

const char* const kTwoWords =
    "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n"
    "kereta\tkereta\tke-re-ta\tكريتا\tcar\n";

TEST(DeckMapping, AWordCardHasItsPictureNameClipsSyllablesAndJawiSpelling) {
  const std::vector<Card> deck =
      decks::BuildDeck(Spec(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), {"A", "B"});
  ASSERT_EQ(deck.size(), 2u);
  EXPECT_EQ(deck[1].rowId, "kereta");
  EXPECT_EQ(deck[1].line, 4);
  const Json want = Json::parse(R"({
    "alphabet": "kereta", "color": "#FFE0B2", "picture": "pictures/words/kereta.svg",
    "audioAlphabet": ["audio/narration/A/kata_kereta.wav", "audio/narration/B/kata_kereta.wav"],
    "audioPopup": "audio/sfx/pop.wav",
    "words": [
      {"word": "", "sukuKata": ["ke", "re", "ta"],
       "audioSukuKata": ["audio/narration/A/suku_ke.wav", "audio/narration/A/suku_re.wav",
                         "audio/narration/A/suku_ta.wav"],
       "audioWord": "audio/narration/A/kata_kereta.wav"},
      {"word": "", "sukuKata": ["كريتا"]}]})");
  EXPECT_EQ(deck[1].json, want) << deck[1].json.dump(1);
}

TEST(DeckMapping, CardColoursCycleThroughThePaletteAndColourCardsTakeTheirOwn) {
  std::string rumi = "# letters\nid\tcapital\tsmall\tname\n";
  for (char c = 'a'; c <= 'j'; ++c) {
    rumi += std::string(1, c) + "\t" + char(c - 32) + "\t" + c + "\tx\n";
  }
  const std::vector<Card> letters =
      decks::BuildDeck(Spec(DeckKind::Rumi), Table::Parse(rumi, "rumi.tsv"), kVoices);
  ASSERT_EQ(letters.size(), 10u);
  EXPECT_EQ(letters[0].json["color"], "#FFCDD2");
  EXPECT_EQ(letters[7].json["color"], "#B2DFDB");
  EXPECT_EQ(letters[8].json["color"], letters[0].json["color"]) << "eight colours, then again";
  EXPECT_EQ(letters[9].json["words"][0]["sukuKata"], Json::array({"J j"}));

  const std::vector<Card> colours = decks::BuildDeck(
      Spec(DeckKind::Warna),
      Table::Parse("id\trumi\tjawi\trgb\nmerah_jambu\tmerah jambu\tميره جمبو\t#F48FB1\n",
                   "warna.tsv"),
      kVoices);
  EXPECT_EQ(colours[0].json["color"], "#F48FB1");
  EXPECT_EQ(colours[0].json["alphabet"], "merah jambu");
  EXPECT_EQ(colours[0].json["picture"], "pictures/colours/merah_jambu.svg");
}

// ---- scenes ------------------------------------------------------------------------------------

// A small scene in the shipped layout: a camera, the deck controller among other fields, a
// template.
Json FixtureScene(const Json& deck, const char* learnType = "words") {
  Json manager;
  manager["type"] = "GameManager";
  manager["parentAlphabet"] = "Canvas/Alphabet";
  manager["color"] = Json::array({"#3E2723", "#1565C0"});
  manager["learnType"] = learnType;
  manager["flashCard"] = deck;
  manager["ParticleEffectLifetimes"] = Json::array({2.5});
  Json scene;
  scene["objects"] = Json::array(
      {Json{{"name", "Main Camera"},
            {"position", Json::array({0, 0, -10})},
            {"components", Json::array({Json{{"type", "Camera"}, {"orthographicSize", 5}}})}},
       Json{{"name", "_SCRIPTS_"}, {"components", Json::array({manager})}}});
  scene["templates"] = Json::array({Json{{"name", "CardDetails"}, {"id", "jawi_alif"}}});
  return scene;
}

TEST(DeckScenes, ARewriteReplacesOnlyTheDeckAndASecondOneChangesNothing) {
  const std::vector<Card> deck =
      decks::BuildDeck(Spec(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), kVoices);
  const Json stale = FixtureScene(Json::array({deck[1].json}));
  for (const std::string end : {"", "\n"}) {
    SCOPED_TRACE(end.empty() ? "no line break at the end" : "a line break at the end");
    const std::string before = stale.dump(1) + end;
    ASSERT_TRUE(decks::InWrittenLayout(before));
    const std::string after = decks::RewriteScene(before, "fixture.json", deck);
    Json expected = stale;
    expected["objects"][1]["components"][0]["flashCard"] = Json::array({deck[0].json, deck[1].json});
    EXPECT_EQ(after, expected.dump(1) + end);
    EXPECT_EQ(decks::RewriteScene(after, "fixture.json", deck), after);
    EXPECT_TRUE(decks::CompareDeck(Json::parse(after)["objects"][1]["components"][0]["flashCard"],
                                   deck, "kata.tsv")
                    .empty());
  }
}

TEST(DeckScenes, TheCheckNamesTheRowOfEveryCardThatDiffers) {
  const std::vector<Card> deck =
      decks::BuildDeck(Spec(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), kVoices);
  Json edited = deck[1].json;
  edited["words"][1]["sukuKata"][0] = "كرتا";
  const auto diffs = decks::CompareDeck(Json::array({deck[0].json, edited}), deck, "kata.tsv");
  ASSERT_EQ(diffs.size(), 1u);
  EXPECT_EQ(diffs[0].index, 1u);
  EXPECT_EQ(diffs[0].rowId, "kereta");
  EXPECT_NE(diffs[0].what.find("row 'kereta' (kata.tsv:4): 'words'"), std::string::npos)
      << diffs[0].what;

  const auto shorter = decks::CompareDeck(Json::array({deck[0].json}), deck, "kata.tsv");
  ASSERT_EQ(shorter.size(), 1u);
  EXPECT_EQ(shorter[0].what, "row 'kereta' (kata.tsv:4) has no card");

  const auto longer =
      decks::CompareDeck(Json::array({deck[0].json, deck[1].json, deck[0].json}), deck, "kata.tsv");
  ASSERT_EQ(longer.size(), 1u);
  EXPECT_EQ(longer[0].rowId, "");
  EXPECT_EQ(longer[0].what, "card 2 (kuda) has no row in kata.tsv");
}

TEST(DeckScenes, ASceneWithoutOneDeckControllerOrItsLetterTemplatesIsRefused) {
  const std::vector<Card> none;
  Json two = FixtureScene(Json::array());
  two["objects"][0]["components"].push_back(
      Json{{"type", "GameManager"}, {"flashCard", Json::array()}});
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(two.dump(1), "two.json", none); }),
            "two.json: expected one GameManager component, found 2");
  Json zero = FixtureScene(Json::array());
  zero["objects"].erase(1);
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(zero.dump(1), "zero.json", none); }),
            "zero.json: expected one GameManager component, found 0");
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene("{\"objects\": [", "cut.json", none); })
                .rfind("cut.json: ", 0),
            0u);

  // A Jawi letter shows its forms from a template of the scene named after it.
  const DeckSpec& jawi = Spec(DeckKind::Jawi);
  const std::vector<Card> letters = decks::BuildDeck(
      jawi, Table::Parse("id\tletter\nalif\tا\nba\tب\n", "jawi.tsv"), kVoices);
  EXPECT_EQ(letters[1].json["goAnimation"], "jawi_ba");
  const Json scene = FixtureScene(Json::array(), "aplhabets");
  EXPECT_EQ(decks::SceneProblems(scene, jawi, letters),
            (std::vector<std::string>{"row 'ba' (jawi.tsv:3) needs the template \"jawi_ba\", "
                                      "which the scene does not have"}));
  const Json wrongMode = FixtureScene(Json::array(), "words");
  EXPECT_EQ(decks::SceneProblems(wrongMode, jawi, {letters[0]}),
            (std::vector<std::string>{"its GameManager's learnType is \"words\", a jawi.tsv deck "
                                      "needs \"aplhabets\""}));
}

}  // namespace
}  // namespace taman::testing
