// The decks of the flash-card, quiz and matching scenes are what the content tables give
// (through the same mapping scripts/decks.sh writes with), and the mapping refuses a table it
// cannot use, naming the file, the line and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decks/Decks.hpp"

namespace taman::testing {
namespace {

using decks::Card;
using decks::DeckEntry;
using decks::DeckError;
using decks::DeckKind;
using decks::Json;
using decks::Table;

const std::filesystem::path kRoot = TAMAN_SOURCE_DIR;
const std::filesystem::path kAssets = kRoot / "assets";
const std::vector<std::string> kVoices = {"Tamsa", "Dorvi", "Vessa"};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const DeckEntry& Entry(DeckKind kind) {
  for (const DeckEntry& s : decks::ShippedDecks()) {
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

TEST(ShippedDecks, EachSceneShowsEveryRowOfItsTable) {
  const std::vector<std::string> voices = decks::LoadVoices(kRoot / "tools/narration/voices.tsv");
  ASSERT_EQ(voices, kVoices) << "the narrators' order is the voice ids the app uses";
  for (const DeckEntry& entry : decks::ShippedDecks()) {
    SCOPED_TRACE(entry.scene);
    const Table table = Table::Load(kRoot / "assets/content" / entry.table);
    const std::vector<Card> deck = decks::BuildDeck(entry, table, voices, kAssets);
    if (entry.kind == DeckKind::LetterBoard) {
      std::set<std::string> sounds;
      for (const Table::Row& row : table.rows()) sounds.insert(row.cells[table.Column("sound")]);
      EXPECT_EQ(deck.size(), sounds.size()) << "one letter a sound";
    } else {
      EXPECT_EQ(deck.size(), table.rows().size());
    }
    const std::string text = ReadText(kRoot / "assets/scenes" / entry.scene);
    ASSERT_FALSE(text.empty()) << entry.scene << " cannot be read";
    const Json scene = Json::parse(text);
    const Json& current = decks::SceneDeck(scene, entry);
    for (const decks::Difference& d : decks::CompareDeck(current, deck, entry.table)) {
      ADD_FAILURE() << entry.scene << ": " << d.what
                    << "\nRun scripts/decks.sh to rewrite the decks from assets/content.";
    }
    for (const std::string& problem : decks::SceneProblems(scene, entry, deck)) {
      ADD_FAILURE() << entry.scene << ": " << problem;
    }
    // What a run of scripts/decks.sh would write is the file as it is.
    EXPECT_TRUE(decks::RewriteScene(text, entry.scene, entry, deck) == text)
        << entry.scene << " is not in the layout scripts/decks.sh writes; run it";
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
     "# numbers\nnumber\trumi\tjawi\tjawi_digits\tcounts\n1\tsatu\tساتو\t١\tnumbers/belon\n"
     "3\ttiga\tتيݢ\t٣\twords/ikan\n",
     "nombor.tsv:4: field 'number': '3' stands where the count 2 belongs"},
    {"a number that counts nothing", DeckKind::Nombor, "nombor.tsv",
     "# numbers\nnumber\trumi\tcounts\n1\tsatu\t\n", "nombor.tsv:3: field 'counts': is empty"},
    {"a number counting a thing not drawn", DeckKind::Nombor, "nombor.tsv",
     "# numbers\nnumber\trumi\tcounts\n1\tsatu\twords/zirafah2\n",
     "nombor.tsv:3: field 'number': '1' has no picture pictures/words/zirafah2.svg"},
    {"a letter without its letter", DeckKind::Jawi, "jawi.tsv",
     "# letters\nid\tletter\tname\nalif\t\talif\n", "jawi.tsv:3: field 'letter': is empty"},
    // The quizzes and boards show a word's picture: a row whose drawing is not there yet is
    // refused, not left out of the deck.
    {"a quiz word without its picture", DeckKind::WordQuiz, "kata.tsv",
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n"
     "unta\tunta\tun-ta\tاونتا\tcamel\n",
     "kata.tsv:4: field 'rumi': 'unta' has no picture pictures/words/unta.svg"},
    {"a board pair without its picture", DeckKind::JawiBoard, "kata.tsv",
     "# words\nid\trumi\tjawi\nunta\tunta\tاونتا\n",
     "kata.tsv:3: field 'rumi': 'unta' has no picture pictures/words/unta.svg"},
    {"a quiz colour without its splash", DeckKind::ColourQuiz, "warna.tsv",
     "# colours\nid\trumi\tjawi\trgb\nperak\tperak\tڤيرق\t#C0C0C0\n",
     "warna.tsv:3: field 'id': 'perak' has no picture pictures/colours/perak.svg"},
    {"a quiz colour not written #RRGGBB", DeckKind::ColourQuiz, "warna.tsv",
     "# colours\nid\trumi\tjawi\trgb\nmerah\tmerah\tميره\tred\n",
     "warna.tsv:3: field 'rgb': 'red' is not a colour"},
    {"a board pair without its Jawi word", DeckKind::WordBoard, "kata.tsv",
     "# words\nid\trumi\tjawi\nkuda\tkuda\t\n", "kata.tsv:3: field 'jawi': is empty"},
    {"a board table without the Jawi column", DeckKind::WordBoard, "kata.tsv",
     "# words\nid\trumi\nkuda\tkuda\n", "kata.tsv:2: field 'jawi': no such column"},
    {"a quiz letter without its small form", DeckKind::LetterQuiz, "rumi.tsv",
     "# letters\nid\tcapital\tsmall\na\tA\t\n", "rumi.tsv:3: field 'small': is empty"},
    {"a board letter without its Rumi sound", DeckKind::LetterBoard, "jawi.tsv",
     "# letters\nid\tisolated\tsound\nalif\tا\ta\nba\tب\t\n",
     "jawi.tsv:4: field 'sound': is empty"},
    // The card shows the sound as a child writes it.
    {"a board sound not in small Rumi letters", DeckKind::LetterBoard, "jawi.tsv",
     "# letters\nid\tisolated\tsound\nsyin\tش\tSy\n",
     "jawi.tsv:3: field 'sound': 'Sy' is not a Rumi sound"},
    {"a board letter table without the isolated forms", DeckKind::LetterBoard, "jawi.tsv",
     "# letters\nid\tletter\tsound\nalif\tا\ta\n", "jawi.tsv:2: field 'isolated': no such column"},
};

TEST(DeckTables, AreRefusedNamingTheFileLineAndField) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    const std::string message = Refusal([&] {
      (void)decks::BuildDeck(Entry(c.kind), Table::Parse(c.text, c.name), kVoices, kAssets);
    });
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
  EXPECT_NE(Refusal([] {
              (void)Table::Load(kRoot / "assets/content/no such table.tsv");
            }).find("no such table.tsv: cannot be read"),
            std::string::npos);
}

// ---- the words as a whole ------------------------------------------------------------------

// The shipped letter tables are what a word is held to; each fixture has one fault.
struct WordCase {
  const char* what;
  const char* rows;  // kata.tsv after its header (line 3 is the first row)
  std::vector<std::string> pictures;
  std::vector<std::string> problems;  // whole messages, none for a table without a fault
};

const WordCase kWordCases[] = {
    {"a well-formed table",
     "kuda\tkuda\tku-da\tكودا\thorse\nrama_rama\trama-rama\tra-ma-ra-ma\tراما٢\tbutterfly\n",
     {"kuda.svg", "rama-rama.svg", "notes.txt"},
     {}},
    {"an id that is not its word",
     "kuda\tkereta\tke-re-ta\tكريتا\tcar\n",
     {"kereta.svg"},
     {"kata.tsv:3: field 'id': 'kuda' is not the word 'kereta' written as an id ('kereta')"}},
    {"a word without its picture",
     "kuda\tkuda\tku-da\tكودا\thorse\nbuku\tbuku\tbu-ku\tبوكو\tbook\n",
     {"kuda.svg"},
     {"kata.tsv:4: field 'rumi': 'buku' has no picture pictures/words/buku.svg"}},
    {"a picture without its word",
     "kuda\tkuda\tku-da\tكودا\thorse\n",
     {"kuda.svg", "zirafah.svg"},
     {"pictures/words/zirafah.svg: field 'rumi': no row of kata.tsv has the word 'zirafah'"}},
    {"syllables that do not join back",
     "kuda\tkuda\tku-di\tكودا\thorse\n",
     {"kuda.svg"},
     {"kata.tsv:3: field 'syllables': 'ku-di' joins to 'kudi', not to the word 'kuda'"}},
    {"a repeat read with a syllable short",
     "rama_rama\trama-rama\tra-ma-ra\tراما٢\tbutterfly\n",
     {"rama-rama.svg"},
     {"kata.tsv:3: field 'syllables': 'ra-ma-ra' joins to 'ramara', not to the word 'rama-rama'"}},
    // The Persian keheh looks like kaf but is no Jawi letter: a font may draw it, a child
    // should not learn it.
    {"a Jawi look-alike",
     "kuda\tkuda\tku-da\tکودا\thorse\n",
     {"kuda.svg"},
     {"kata.tsv:3: field 'jawi': 'کودا' has 'ک' (U+06A9), which is not a letter of jawi.tsv"}},
    {"a Jawi repeat mark on a word that does not repeat",
     "kuda\tkuda\tku-da\tكودا٢\thorse\n",
     {"kuda.svg"},
     {"kata.tsv:3: field 'jawi': 'كودا٢' has '٢' (U+0662), which is not a letter of jawi.tsv (it "
      "doubles a word only at its end, where the Rumi word repeats)"}},
    {"a repeated word written out in Jawi",
     "rama_rama\trama-rama\tra-ma-ra-ma\tراماراما\tbutterfly\n",
     {"rama-rama.svg"},
     {"kata.tsv:3: field 'jawi': 'راماراما' lacks the mark U+0662 at its end that doubles the "
      "word, as 'rama-rama' does"}},
    {"two words with one id",
     "kuda\tkuda\tku-da\tكودا\thorse\nkuda\tkuda\tku-da\tكودا\tpony\n",
     {"kuda.svg"},
     {"kata.tsv:4: field 'id': 'kuda' is already the id of line 3"}},
    // Texting writes a repeat with a digit; syllables and ids may hold digits, a word may not.
    {"a digit in the word",
     "rama2\trama2\tra-ma2\tراما\tbutterfly\n",
     {"rama2.svg"},
     {"kata.tsv:3: field 'rumi': 'rama2' has '2' (U+0032), which is not a letter of rumi.tsv"}},
    {"a dash that repeats nothing",
     "kuda_laut\tkuda-laut\tku-da-la-ut\tكودا لاءوت\tseahorse\n",
     {"kuda-laut.svg"},
     {"kata.tsv:3: field 'rumi': 'kuda-laut' has '-' (U+002D), which is not a letter of rumi.tsv "
      "(a dash only joins a word to its repeat: rama-rama)"}},
};

TEST(WordContent, EachFaultIsNamedByItsFileLineAndField) {
  const Table rumi = Table::Load(kRoot / "assets/content/rumi.tsv");
  const Table jawi = Table::Load(kRoot / "assets/content/jawi.tsv");
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(c.what);
    const Table kata = Table::Parse(
        std::string("# words\nid\trumi\tsyllables\tjawi\tenglish\n") + c.rows, "kata.tsv");
    const std::vector<std::string> problems =
        decks::CheckWords(kata, rumi, jawi, c.pictures, "pictures/words");
    EXPECT_EQ(problems, c.problems);
  }
}

TEST(WordContent, TheShippedWordsAndPicturesPass) {
  const std::vector<std::string> problems = decks::CheckShippedWords(kAssets);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// ---- the mapping -----------------------------------------------------------------------------

const char* const kTwoWords =
    "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n"
    "kereta\tkereta\tke-re-ta\tكريتا\tcar\n";

TEST(DeckMapping, AWordCardHasItsPictureNameClipsSyllablesAndJawiSpelling) {
  const std::vector<Card> deck = decks::BuildDeck(
      Entry(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), {"A", "B"}, kAssets);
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
  const Table letterTable = Table::Parse(rumi, "rumi.tsv");
  const std::vector<Card> letters =
      decks::BuildDeck(Entry(DeckKind::Rumi), letterTable, kVoices, kAssets);
  ASSERT_EQ(letters.size(), 10u);
  EXPECT_EQ(letters[0].json["color"], "#FFCDD2");
  EXPECT_EQ(letters[7].json["color"], "#B2DFDB");
  EXPECT_EQ(letters[8].json["color"], letters[0].json["color"]) << "eight colours, then again";
  EXPECT_EQ(letters[9].json["words"][0]["sukuKata"], Json::array({"J j"}));

  // The quizzes have a palette of their own, the boards' row backgrounds another.
  const std::vector<Card> quiz =
      decks::BuildDeck(Entry(DeckKind::LetterQuiz), letterTable, kVoices, kAssets);
  ASSERT_EQ(quiz.size(), 10u);
  EXPECT_EQ(quiz[0].json["color"], "#FF8A65");
  EXPECT_EQ(quiz[7].json["color"], "#7986CB");
  EXPECT_EQ(quiz[8].json["color"], quiz[0].json["color"]);
  std::string words = "id\trumi\tjawi\n";
  for (const char* w :
       {"kuda", "buku", "ikan", "baju", "batu", "bola", "kucing", "ayam", "rumah"}) {
    words += std::string(w) + "\t" + w + "\tج\n";
  }
  const std::vector<Card> pairs = decks::BuildDeck(
      Entry(DeckKind::WordBoard), Table::Parse(words, "kata.tsv"), kVoices, kAssets);
  ASSERT_EQ(pairs.size(), 9u);
  EXPECT_EQ(pairs[0].json["colorBg"], "#FFCC80");
  EXPECT_EQ(pairs[7].json["colorBg"], "#9FA8DA");
  EXPECT_EQ(pairs[8].json["colorBg"], pairs[0].json["colorBg"]);

  const Table colourTable = Table::Parse(
      "id\trumi\tjawi\trgb\nmerah_jambu\tmerah jambu\tميره جمبو\t#F48FB1\n", "warna.tsv");
  for (const DeckKind kind : {DeckKind::Warna, DeckKind::ColourQuiz}) {
    const std::vector<Card> colours = decks::BuildDeck(Entry(kind), colourTable, kVoices, kAssets);
    EXPECT_EQ(colours[0].json["color"], "#F48FB1");
    EXPECT_EQ(colours[0].json.value("alphabet", colours[0].json.value("name", "")), "merah jambu");
    EXPECT_EQ(colours[0].json["picture"], "pictures/colours/merah_jambu.svg");
  }
}

// What each quiz and board reads of a card (the fields and their order are the records' own).
struct QuizCardCase {
  DeckKind kind;
  const char* table;
  const char* text;
  const char* want;  // the second card (the first when there is one)
};

const QuizCardCase kQuizCards[] = {
    {DeckKind::WordQuiz, "kata.tsv", kTwoWords,
     R"({"name": "kereta", "color": "#4FC3F7", "picture": "pictures/words/kereta.svg",
         "audioAlphabet": "audio/narration/A/kata_kereta.wav", "audioPopup": "audio/sfx/pop.wav"})"},
    // The game upper-cases the name for the capital-letter side.
    {DeckKind::LetterQuiz, "rumi.tsv", "id\tcapital\tsmall\tname\nq\tQ\tq\tkiu\n",
     R"({"name": "q", "color": "#FF8A65", "audioAlphabet": "audio/narration/A/huruf_rumi_q.wav",
         "audioPopup": "audio/sfx/pop.wav"})"},
    {DeckKind::ColourQuiz, "warna.tsv", "id\trumi\tjawi\trgb\nemas\temas\tامس\t#FFC107\n",
     R"({"name": "emas", "color": "#FFC107", "picture": "pictures/colours/emas.svg",
         "audioAlphabet": "audio/narration/A/warna_emas.wav", "audioPopup": "audio/sfx/pop.wav"})"},
    {DeckKind::WordBoard, "kata.tsv", kTwoWords,
     R"({"arabWord": "كريتا", "colorBg": "#81D4FA",
         "audioAlphabet": "audio/narration/A/kata_kereta.wav",
         "svgArabWord": "pictures/words/kereta.svg"})"},
    {DeckKind::JawiBoard, "kata.tsv", kTwoWords,
     R"({"jawiWord": "كريتا", "colorBg": "#81D4FA",
         "audioAlphabet": "audio/narration/A/kata_kereta.wav",
         "svgArabWord": "pictures/words/kereta.svg"})"},
    // The letter board reads the isolated form, not the letter column, and names the letter's
    // name clip.
    {DeckKind::LetterBoard, "jawi.tsv",
     "id\tletter\tisolated\tname\tsound\nalif\tا\tا\talif\ta\nnga\t-\tڠ\tnga\tng\n",
     R"({"symbol": "ڠ", "name": "ng", "colorBg": "#81D4FA",
         "audioAlphabet": "audio/narration/A/huruf_jawi_nga.wav"})"},
};

TEST(DeckMapping, QuizAndBoardCardsHoldTheWordItsPictureAndOneClipInTheFirstVoice) {
  for (const QuizCardCase& c : kQuizCards) {
    SCOPED_TRACE(c.text);
    const std::vector<Card> deck =
        decks::BuildDeck(Entry(c.kind), Table::Parse(c.text, c.table), {"A", "B"}, kAssets);
    ASSERT_FALSE(deck.empty());
    const Json want = Json::parse(c.want);
    // Compared as text so that the order of the fields counts too.
    EXPECT_EQ(deck.back().json.dump(), want.dump());
  }
}

// Letters that write the same sound: the board keeps the first, so no two cards of a board read
// the same; the kept pairs take the board palette without gaps.
TEST(DeckMapping, TheLetterBoardKeepsTheFirstLetterOfEachSound) {
  const Table letters = Table::Parse(
      "# letters\nid\tisolated\tsound\nalif\tا\ta\nba\tب\tb\nain\tع\ta\nsa\tث\ts\n"
      "sin\tس\ts\nhamzah\tء\ta\nta\tت\tt\n",
      "jawi.tsv");
  const std::vector<Card> deck =
      decks::BuildDeck(Entry(DeckKind::LetterBoard), letters, kVoices, kAssets);
  std::vector<std::string> ids, colours;
  for (const Card& c : deck) {
    ids.push_back(c.rowId);
    colours.push_back(c.json["colorBg"].get<std::string>());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"alif", "ba", "sa", "ta"}));
  EXPECT_EQ(colours, (std::vector<std::string>{"#FFCC80", "#81D4FA", "#C5E1A5", "#FFF59D"}));
  ASSERT_EQ(deck.size(), 4u);
  EXPECT_EQ(deck[3].line, 9);
  EXPECT_EQ(deck[2].json["symbol"], "ث");
  // A letter left out still counts for the table's checks: its id cannot come again.
  EXPECT_EQ(
      Refusal([] {
        (void)decks::BuildDeck(
            Entry(DeckKind::LetterBoard),
            Table::Parse("id\tisolated\tsound\nalif\tا\ta\nain\tع\ta\nain\tع\ta\n", "jawi.tsv"),
            kVoices, kAssets);
      }),
      "jawi.tsv:4: field 'id': 'ain' is already the id of line 3");
}

// With a "usual" column the board shows, for each sound, the letter marked as the usual one (sin
// for s, whatever comes first in the alphabet); a sound must have exactly one.
TEST(DeckMapping, TheLetterBoardShowsTheUsualLetterOfASoundWhereTheTableMarksIt) {
  const std::string head = "# letters\nid\tisolated\tsound\tusual\n";
  const std::vector<Card> deck = decks::BuildDeck(
      Entry(DeckKind::LetterBoard),
      Table::Parse(head + "alif\tا\ta\tya\nsa\tث\ts\ttidak\nsin\tس\ts\tya\nain\tع\ta\ttidak\n",
                   "jawi.tsv"),
      kVoices, kAssets);
  std::vector<std::string> ids;
  for (const Card& c : deck) ids.push_back(c.rowId);
  EXPECT_EQ(ids, (std::vector<std::string>{"alif", "sin"}));
  const struct {
    std::string rows, refusal;
  } refused[] = {
      {"alif\tا\ta\tya\nain\tع\ta\tya\n",
       "jawi.tsv:4: field 'usual': a second usual letter for the sound 'a'"},
      {"alif\tا\ta\tya\nsa\tث\ts\ttidak\n",
       "jawi.tsv:4: field 'usual': no letter of the sound 's' is marked 'ya'"},
      {"alif\tا\ta\tmaybe\n", "jawi.tsv:3: field 'usual': 'maybe' is neither 'ya' nor 'tidak'"},
  };
  for (const auto& c : refused) {
    const std::string refusal = Refusal([&] {
      (void)decks::BuildDeck(Entry(DeckKind::LetterBoard), Table::Parse(head + c.rows, "jawi.tsv"),
                             kVoices, kAssets);
    });
    EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
  }
}

// ---- scenes ------------------------------------------------------------------------------------

// A small scene in the shipped layout: a camera, the deck's component among other fields, a
// template.
Json SceneAround(const Json& holder) {
  Json scene;
  scene["objects"] = Json::array(
      {Json{{"name", "Main Camera"},
            {"position", Json::array({0, 0, -10})},
            {"components", Json::array({Json{{"type", "Camera"}, {"orthographicSize", 5}}})}},
       Json{{"name", "_SCRIPTS_"}, {"components", Json::array({holder})}}});
  scene["templates"] = Json::array({Json{{"name", "CardDetails"}, {"id", "jawi_alif"}}});
  return scene;
}

Json FixtureScene(const Json& deck, const char* learnType = "words") {
  Json manager;
  manager["type"] = "GameManager";
  manager["parentAlphabet"] = "Canvas/Alphabet";
  manager["color"] = Json::array({"#3E2723", "#1565C0"});
  manager["learnType"] = learnType;
  manager["flashCard"] = deck;
  manager["ParticleEffectLifetimes"] = Json::array({2.5});
  return SceneAround(manager);
}

Json QuizScene(const Json& deck, const char* gameType, int choices) {
  Json quiz;
  quiz["type"] = "GameManagerSiapaSaya";
  quiz["gameType"] = gameType;
  quiz["flashCard"] = deck;
  quiz["totalSetOfAnswer"] = choices;
  quiz["totalQuestion"] = 10;
  return SceneAround(quiz);
}

Json BoardScene(const char* type, const Json& deck, int rows) {
  Json board;
  board["type"] = type;
  board["sampleQuestions"] = deck;
  board["goQuestion"] = Json::array();
  for (int i = 0; i < rows; ++i) board["goQuestion"].push_back("Question" + std::to_string(i));
  board["totalDestination"] = rows;
  return SceneAround(board);
}

Json Cards(const std::vector<Card>& deck) {
  Json cards = Json::array();
  for (const Card& c : deck) cards.push_back(c.json);
  return cards;
}

TEST(DeckScenes, ARewriteReplacesOnlyTheDeckAndASecondOneChangesNothing) {
  const Table words = Table::Parse(kTwoWords, "kata.tsv");
  const std::vector<Card> deck = decks::BuildDeck(Entry(DeckKind::Kata), words, kVoices, kAssets);
  const Json stale = FixtureScene(Json::array({deck[1].json}));
  for (const std::string end : {"", "\n"}) {
    SCOPED_TRACE(end.empty() ? "no line break at the end" : "a line break at the end");
    const std::string before = stale.dump(1) + end;
    ASSERT_TRUE(decks::InWrittenLayout(before));
    const std::string after =
        decks::RewriteScene(before, "fixture.json", Entry(DeckKind::Kata), deck);
    Json expected = stale;
    expected["objects"][1]["components"][0]["flashCard"] =
        Json::array({deck[0].json, deck[1].json});
    EXPECT_EQ(after, expected.dump(1) + end);
    EXPECT_EQ(decks::RewriteScene(after, "fixture.json", Entry(DeckKind::Kata), deck), after);
    EXPECT_TRUE(decks::CompareDeck(Json::parse(after)["objects"][1]["components"][0]["flashCard"],
                                   deck, "kata.tsv")
                    .empty());
  }

  // A board's pairs go into its sampleQuestions; its other fields stay as they were.
  const DeckEntry& board = Entry(DeckKind::JawiBoard);
  const std::vector<Card> pairs = decks::BuildDeck(board, words, kVoices, kAssets);
  const Json staleBoard = BoardScene(board.component, Json::array({pairs[1].json}), 3);
  const std::string after = decks::RewriteScene(staleBoard.dump(1), "board.json", board, pairs);
  Json expected = staleBoard;
  expected["objects"][1]["components"][0]["sampleQuestions"] = Cards(pairs);
  EXPECT_EQ(after, expected.dump(1));
  EXPECT_EQ(decks::SceneDeck(Json::parse(after), board), Cards(pairs));
  // A quiz deck is not a flash-card deck: the rewrite looks for the quiz's own component.
  EXPECT_EQ(Refusal([&] {
              (void)decks::RewriteScene(staleBoard.dump(1), "board.json", Entry(DeckKind::WordQuiz),
                                        pairs);
            }),
            "board.json: expected one GameManagerSiapaSaya component, found 0");
}

TEST(DeckScenes, TheCheckNamesTheRowOfEveryCardThatDiffers) {
  const std::vector<Card> deck = decks::BuildDeck(
      Entry(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), kVoices, kAssets);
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

  // A pair is called by its word: the board's cards have no "alphabet".
  const std::vector<Card> pairs = decks::BuildDeck(
      Entry(DeckKind::WordBoard), Table::Parse(kTwoWords, "kata.tsv"), kVoices, kAssets);
  const auto extra = decks::CompareDeck(Json::array({pairs[0].json, pairs[1].json, pairs[1].json}),
                                        pairs, "kata.tsv");
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].what, "card 2 (كريتا) has no row in kata.tsv");
}

TEST(DeckScenes, ASceneWithoutOneDeckControllerOrItsLetterTemplatesIsRefused) {
  const std::vector<Card> none;
  const DeckEntry& kata = Entry(DeckKind::Kata);
  Json two = FixtureScene(Json::array());
  two["objects"][0]["components"].push_back(
      Json{{"type", "GameManager"}, {"flashCard", Json::array()}});
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(two.dump(1), "two.json", kata, none); }),
            "two.json: expected one GameManager component, found 2");
  Json zero = FixtureScene(Json::array());
  zero["objects"].erase(1);
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(zero.dump(1), "zero.json", kata, none); }),
            "zero.json: expected one GameManager component, found 0");
  EXPECT_EQ(Refusal([&] {
              (void)decks::RewriteScene("{\"objects\": [", "cut.json", kata, none);
            }).rfind("cut.json: ", 0),
            0u);

  // A Jawi letter shows its forms from a template of the scene named after it.
  const DeckEntry& jawi = Entry(DeckKind::Jawi);
  const std::vector<Card> letters = decks::BuildDeck(
      jawi, Table::Parse("id\tletter\nalif\tا\nba\tب\n", "jawi.tsv"), kVoices, kAssets);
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

TEST(DeckScenes, AQuizOrBoardWithTooFewCardsForItsChoicesOrRowsIsRefused) {
  const Table words = Table::Parse(kTwoWords, "kata.tsv");
  const DeckEntry& quiz = Entry(DeckKind::WordQuiz);
  const std::vector<Card> two = decks::BuildDeck(quiz, words, kVoices, kAssets);
  EXPECT_TRUE(decks::SceneProblems(QuizScene(Json::array(), "siapaSaya", 2), quiz, two).empty());
  EXPECT_EQ(decks::SceneProblems(QuizScene(Json::array(), "siapaSaya", 3), quiz, two),
            (std::vector<std::string>{"its deck of 2 cards from kata.tsv cannot fill the 3 "
                                      "choices of a question (totalSetOfAnswer)"}));
  // The capital and small letter quizzes share a table; each scene must play its own game.
  const DeckEntry* big = nullptr;
  for (const DeckEntry& s : decks::ShippedDecks()) {
    if (std::string(s.scene) == "huruf besar.json") big = &s;
  }
  ASSERT_NE(big, nullptr);
  const std::vector<Card> letters = decks::BuildDeck(
      *big, Table::Parse("id\tcapital\tsmall\na\tA\ta\nb\tB\tb\nc\tC\tc\n", "rumi.tsv"), kVoices,
      kAssets);
  EXPECT_TRUE(
      decks::SceneProblems(QuizScene(Json::array(), "bigAlphabet", 3), *big, letters).empty());
  EXPECT_EQ(decks::SceneProblems(QuizScene(Json::array(), "smallAlphabet", 3), *big, letters),
            (std::vector<std::string>{"its GameManagerSiapaSaya's gameType is \"smallAlphabet\", "
                                      "a rumi.tsv deck needs \"bigAlphabet\""}));

  const DeckEntry& board = Entry(DeckKind::WordBoard);
  const std::vector<Card> pairs = decks::BuildDeck(board, words, kVoices, kAssets);
  EXPECT_TRUE(
      decks::SceneProblems(BoardScene(board.component, Json::array(), 2), board, pairs).empty());
  EXPECT_EQ(decks::SceneProblems(BoardScene(board.component, Json::array(), 3), board, pairs),
            (std::vector<std::string>{"its 2 pairs from kata.tsv cannot fill the 3 rows of a "
                                      "board (goQuestion)"}));
}

}  // namespace
}  // namespace taman::testing
