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

#include "DecksTestSupport.hpp"

namespace taman::testing {
namespace {

// Binary mode keeps the line endings as they are on disk, because the deck test compares this text
// with a rewritten scene character for character. A file that cannot be opened gives an empty
// string, not an error, so the caller has to check for that.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes each shipped deck through the same steps: build the cards from the table, check their
// number against the rows, compare them with the deck stored in the scene, then rewrite the scene
// in memory and expect the same text. The EXPECT checks go on to the next scene after a failure;
// the ASSERT checks end the whole test.
TEST(ShippedDecks, EachSceneShowsEveryRowOfItsTable) {
  const std::vector<std::string> voices = decks::LoadVoices(kRoot / "tools/narration/voices.tsv");
  // Comparing vectors checks the order as well as the names. It is an ASSERT because every deck
  // below is built with these voices, so a wrong list would only repeat itself as differences in
  // scene after scene.
  ASSERT_EQ(voices, kVoices) << "the narrators' order is the voice ids the app uses";
  for (const DeckEntry& entry : Shipped()) {
    SCOPED_TRACE(entry.scene);
    const Table table = Table::Load(kRoot / "assets/content" / entry.table);
    const std::vector<Card> deck = decks::BuildDeck(entry, table, voices, kAssets);
    // The letter board is the one kind whose card count is not its row count: rows that share a
    // sound give one card between them. Rows with the sounds a, b and b make a set of two, so two
    // cards are expected.
    if (entry.kind == DeckKind::LetterBoard) {
      std::set<std::string> sounds;
      for (const Table::Row& row : table.rows()) sounds.insert(row.cells[table.Column("sound")]);
      EXPECT_EQ(deck.size(), sounds.size()) << "one letter a sound";
    } else {
      // Counting against the table catches a row the mapping drops. The comparison further down
      // could not, since a scene written from the same short deck would agree with it.
      EXPECT_EQ(deck.size(), table.rows().size());
    }
    const std::string text = ReadText(kAssets / entry.File());
    // Has to stop here: parsing an empty text as JSON throws, and the failure would then no longer
    // say which scene could not be read.
    ASSERT_FALSE(text.empty()) << entry.scene << " cannot be read";
    const Json scene = Json::parse(text);
    const Json& current = decks::SceneDeck(scene, entry);
    // Each difference is reported as a failure of its own, so one run shows everything that has
    // drifted in a scene, not just the first card.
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
  // Label for the trace, so that a failure inside the loop tells which fixture it came from.
  const char* what;
  // Picks the shipped deck entry whose mapping is tried. The entry also gives the table's file
  // name, which is why the word quiz and both picture boards of words expect messages starting
  // with kata.tsv though the text comes from the fixture.
  DeckKind kind;
  const char* text;     // read as the deck's own table
  const char* message;  // the start of the message: file, line, field
};

// Line 1 of every fixture is a comment, so a row's line is not its index.
const RefusalCase kRefusals[] = {
    {"a missing column", DeckKind::Kata,
     "# words\nid\trumi\tjawi\tenglish\nkuda\tkuda\tكودا\thorse\n",
     "kata.tsv:2: field 'syllables': no such column"},
    {"syllables that do not join to the word", DeckKind::Kata,
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nbuku\tbuku\tbu-ku\tبوكو\tbook\n"
     "kuda\tkuda\tku-di\tكودا\thorse\n",
     "kata.tsv:4: field 'syllables': 'ku-di' joins to 'kudi', not to the word 'kuda'"},
    {"an empty syllable", DeckKind::Kata,
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku--da\tكودا\thorse\n",
     "kata.tsv:3: field 'syllables': 'ku--da' has an empty syllable"},
    {"a duplicate id", DeckKind::Kata,
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n\n"
     "buku\tbuku\tbu-ku\tبوكو\tbook\nkuda\tkuda\tku-da\tكودا\thorse\n",
     "kata.tsv:6: field 'id': 'kuda' is already the id of line 3"},
    {"an empty Jawi spelling", DeckKind::Kata,
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\t\thorse\n",
     "kata.tsv:3: field 'jawi': is empty"},
    {"an id no clip can be named by", DeckKind::Warna,
     "# colours\nid\trumi\tjawi\trgb\nMerah\tmerah\tميره\t#E53935\n",
     "warna.tsv:3: field 'id': 'Merah' cannot name a clip"},
    {"a colour not written #RRGGBB", DeckKind::Warna,
     "# colours\nid\trumi\tjawi\trgb\nmerah\tmerah\tميره\t#E5393\n",
     "warna.tsv:3: field 'rgb': '#E5393' is not a colour"},
    {"numbers out of order", DeckKind::Nombor,
     "# numbers\nnumber\trumi\tjawi\tjawi_digits\tcounts\n1\tsatu\tساتو\t١\tnumbers/belon\n"
     "3\ttiga\tتيݢ\t٣\twords/ikan\n",
     "nombor.tsv:4: field 'number': '3' stands where the count 2 belongs"},
    {"a number that counts nothing", DeckKind::Nombor,
     "# numbers\nnumber\trumi\tcounts\n1\tsatu\t\n", "nombor.tsv:3: field 'counts': is empty"},
    {"a number counting a thing not drawn", DeckKind::Nombor,
     "# numbers\nnumber\trumi\tcounts\n1\tsatu\twords/zirafah2\n",
     "nombor.tsv:3: field 'number': '1' has no picture pictures/words/zirafah2.svg"},
    {"a letter without its letter", DeckKind::Jawi, "# letters\nid\tletter\tname\nalif\t\talif\n",
     "jawi.tsv:3: field 'letter': is empty"},
    // The quizzes and boards show a word's picture: a row whose drawing is not there yet is
    // refused, not left out of the deck.
    {"a quiz word without its picture", DeckKind::WordQuiz,
     "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n"
     "unta\tunta\tun-ta\tاونتا\tcamel\n",
     "kata.tsv:4: field 'rumi': 'unta' has no picture pictures/words/unta.svg"},
    {"a board pair without its picture", DeckKind::JawiBoard,
     "# words\nid\trumi\tjawi\nunta\tunta\tاونتا\n",
     "kata.tsv:3: field 'rumi': 'unta' has no picture pictures/words/unta.svg"},
    {"a quiz colour without its splash", DeckKind::ColourQuiz,
     "# colours\nid\trumi\tjawi\trgb\nperak\tperak\tڤيرق\t#C0C0C0\n",
     "warna.tsv:3: field 'id': 'perak' has no picture pictures/colours/perak.svg"},
    {"a quiz colour not written #RRGGBB", DeckKind::ColourQuiz,
     "# colours\nid\trumi\tjawi\trgb\nmerah\tmerah\tميره\tred\n",
     "warna.tsv:3: field 'rgb': 'red' is not a colour"},
    {"a board pair without its Jawi word", DeckKind::WordBoard,
     "# words\nid\trumi\tjawi\nkuda\tkuda\t\n", "kata.tsv:3: field 'jawi': is empty"},
    {"a board table without the Jawi column", DeckKind::WordBoard,
     "# words\nid\trumi\nkuda\tkuda\n", "kata.tsv:2: field 'jawi': no such column"},
    {"a quiz letter without its small form", DeckKind::LetterQuiz,
     "# letters\nid\tcapital\tsmall\na\tA\t\n", "rumi.tsv:3: field 'small': is empty"},
    {"a board letter without its Rumi sound", DeckKind::LetterBoard,
     "# letters\nid\tisolated\tsound\nalif\tا\ta\nba\tب\t\n",
     "jawi.tsv:4: field 'sound': is empty"},
    // The card shows the sound as a child writes it.
    {"a board sound not in small Rumi letters", DeckKind::LetterBoard,
     "# letters\nid\tisolated\tsound\nsyin\tش\tSy\n",
     "jawi.tsv:3: field 'sound': 'Sy' is not a Rumi sound"},
    {"a board letter table without the isolated forms", DeckKind::LetterBoard,
     "# letters\nid\tletter\tsound\nalif\tا\ta\n", "jawi.tsv:2: field 'isolated': no such column"},
};

// The fixtures replace only the table's text; pictures are looked up in the real assets folder.
// The cases about a missing picture therefore depend on unta.svg, zirafah2.svg and perak.svg not
// being drawn. If one is added, its case needs another name.
TEST(DeckTables, AreRefusedNamingTheFileLineAndField) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    // Parsing and building share one lambda, so a refusal from either step counts. A table that is
    // accepted gives an empty message, which cannot begin with the expected text, so the case
    // fails. An exception other than DeckError is not caught by Refusal.
    const std::string message = Refusal([&] {
      (void)decks::BuildDeck(Entry(c.kind), Table::Parse(c.text, Entry(c.kind).table), kVoices,
                             kAssets);
    });
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix: the result is 0 when the message starts with the expected text and npos otherwise.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << "message: '" << message << "'";
  }
}

// These refusals come from reading the table alone, before any deck kind is involved, so no entry
// or mapping is needed.
TEST(DeckTables, ARowWithTooFewFieldsOrNoHeaderIsRefusedWhenRead) {
  // The blank line is skipped as a row but still counted as a line: comment 1, header 2, blank 3,
  // short row 4. The header's three columns set the number of fields expected.
  EXPECT_EQ(Refusal([] {
              (void)Table::Parse("# words\nid\trumi\tsyllables\n\nkuda\tkuda\n", "kata.tsv");
            }),
            "kata.tsv:4: expected 3 tab-separated fields, found 2");
  // Neither a comment nor a blank line is taken as the header. With no line to point at, the
  // message names only the file.
  EXPECT_EQ(Refusal([] { (void)Table::Parse("# only comments\n\n", "kata.tsv"); }),
            "kata.tsv: no header line naming the columns");
  // Looks for the text anywhere in the message, since the file was opened by its full path and
  // what stands before its name depends on where the source tree is. An empty message, meaning no
  // refusal, gives npos and fails.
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
  // File names as a folder would list them, so no drawing has to exist. Names that are not .svg
  // are passed over: notes.txt in the well-formed case raises no problem.
  std::vector<std::string> pictures;
  // Compared in full, including number and order, so a fixture with a second, unintended fault
  // fails too.
  std::vector<std::string> problems;  // whole messages, none for a table without a fault
};

// A word is written three ways in these rows: rama-rama in the rumi column, rama_rama as its id,
// and rama-rama.svg as its picture. The picture follows the word and not the id, which is why the
// row with id kuda and word kereta is given kereta.svg and has only the id fault.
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

// Unlike building a deck, which throws at the first fault, CheckWords returns its findings as a
// list, so a clean table is simply an empty one.
TEST(WordContent, EachFaultIsNamedByItsFileLineAndField) {
  const Table rumi = Table::Load(kRoot / "assets/content/rumi.tsv");
  const Table jawi = Table::Load(kRoot / "assets/content/jawi.tsv");
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(c.what);
    const Table kata = Table::Parse(
        std::string("# words\nid\trumi\tsyllables\tjawi\tenglish\n") + c.rows, "kata.tsv");
    // The last argument is the folder as it should appear in messages, such as
    // pictures/words/zirafah.svg; the pictures themselves come from the case's list.
    const std::vector<std::string> problems =
        decks::CheckWords(kata, rumi, jawi, c.pictures, "pictures/words");
    EXPECT_EQ(problems, c.problems);
  }
}

// Runs the check on the real tables and drawings. An empty list passes, and each problem becomes
// its own failure, so all the words to mend show up in one run.
TEST(WordContent, TheShippedWordsAndPicturesPass) {
  const std::vector<std::string> problems = decks::CheckShippedWords(kAssets);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace taman::testing
