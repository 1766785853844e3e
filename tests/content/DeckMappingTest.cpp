// The mapping from a table's rows to a deck's cards, and the scenes that hold the decks: what a
// rewrite changes and what the check refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DecksTestSupport.hpp"

namespace taman::testing {
namespace {

// ---- the mapping -----------------------------------------------------------------------------

const char* const kTwoWords =
    "# words\nid\trumi\tsyllables\tjawi\tenglish\nkuda\tkuda\tku-da\tكودا\thorse\n"
    "kereta\tkereta\tke-re-ta\tكريتا\tcar\n";

// Two voices are passed to show where each one goes: audioAlphabet lists the name clip in both, in
// the order given, while the syllable and word clips use only the first, A.
TEST(DeckMapping, AWordCardHasItsPictureNameClipsSyllablesAndJawiSpelling) {
  const std::vector<Card> deck = decks::BuildDeck(
      Entry(DeckKind::Kata), Table::Parse(kTwoWords, "kata.tsv"), {"A", "B"}, kAssets);
  ASSERT_EQ(deck.size(), 2u);
  EXPECT_EQ(deck[1].rowId, "kereta");
  EXPECT_EQ(deck[1].line, 4);
  // The second entry of "words" carries the Jawi spelling as a single item of sukuKata and has no
  // clips. The colour is the second of the card palette, since this is the second row.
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
  // Ten rows, a to j, go two past the eight colours of the palette, so the wrap can be seen.
  // Subtracting 32 turns a small ASCII letter into its capital.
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
  // Row j is the tenth: the card shows the capital and the small letter together as one text.
  EXPECT_EQ(letters[9].json["words"][0]["sukuKata"], Json::array({"J j"}));

  // The quizzes have a palette of their own, the boards' row backgrounds another.
  const std::vector<Card> quiz =
      decks::BuildDeck(Entry(DeckKind::LetterQuiz), letterTable, kVoices, kAssets);
  // The same ten rows as above, so the different colours come from the deck's kind and not from
  // the table.
  ASSERT_EQ(quiz.size(), 10u);
  EXPECT_EQ(quiz[0].json["color"], "#FF8A65");
  EXPECT_EQ(quiz[7].json["color"], "#7986CB");
  EXPECT_EQ(quiz[8].json["color"], quiz[0].json["color"]);
  // Nine words, one more than the palette holds, so that the last pair must come back to the first
  // colour.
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
  // Both decks made from the colour table take the colour from the row's rgb cell; a palette would
  // give the first card one of its own colours.
  for (const DeckKind kind : {DeckKind::Warna, DeckKind::ColourQuiz}) {
    const std::vector<Card> colours = decks::BuildDeck(Entry(kind), colourTable, kVoices, kAssets);
    EXPECT_EQ(colours[0].json["color"], "#F48FB1");
    // One kind of card keeps its text under "alphabet" and the other under "name"; the inner
    // lookup is the fallback, so one line checks both.
    EXPECT_EQ(colours[0].json.value("alphabet", colours[0].json.value("name", "")), "merah jambu");
    // The picture's file name comes from the id, with its underscore, while the text shown comes
    // from the rumi column, with a space.
    EXPECT_EQ(colours[0].json["picture"], "pictures/colours/merah_jambu.svg");
  }
}

// What each quiz and board reads of a card (the fields and their order are the records' own).
struct QuizCardCase {
  DeckKind kind;
  // The file name given to Table::Parse; `text` holds the contents, so nothing is read from disk
  // for the table.
  const char* table;
  const char* text;
  const char* want;  // the second card (the first when there is one)
};

// Where the text is kTwoWords the expected card is kereta, so its colour is the second of the quiz
// or board palette. The one-row letter table expects the first quiz colour, and the colour quiz
// takes the row's own rgb. In the letter board's case the nga row has "-" as its letter, so the
// expected ڠ can only have come from the isolated column; the "name" there is the sound, ng.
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

// Voices A and B are both passed, but every expected card holds a plain string with A's clip, not
// the list that a word flash card has.
TEST(DeckMapping, QuizAndBoardCardsHoldTheWordItsPictureAndOneClipInTheFirstVoice) {
  for (const QuizCardCase& c : kQuizCards) {
    SCOPED_TRACE(c.text);
    const std::vector<Card> deck =
        decks::BuildDeck(Entry(c.kind), Table::Parse(c.text, c.table), {"A", "B"}, kAssets);
    // back() is undefined on an empty vector, so an empty deck has to end the test here.
    ASSERT_FALSE(deck.empty());
    // Parsing the expected text and dumping it again removes its spaces and line breaks, so that
    // the layout of the raw string does not matter.
    const Json want = Json::parse(c.want);
    // Compared as text so that the order of the fields counts too.
    EXPECT_EQ(deck.back().json.dump(), want.dump());
  }
}

// Letters that write the same sound: the board keeps the first, so no two cards of a board read
// the same; the kept pairs take the board palette without gaps.
TEST(DeckMapping, TheLetterBoardKeepsTheFirstLetterOfEachSound) {
  // The sounds run a, b, a, s, s, a, t. Ain and hamzah fall to alif, and sin falls to sa, which
  // leaves alif, ba, sa and ta.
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
  // The first four board colours in a row: ta is the seventh row but the fourth card, so the
  // palette is stepped by the cards kept and not by the rows read.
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
  // Sa comes before sin but is marked "tidak", so the sound s is shown by sin. Without the column,
  // the first letter of the sound would have been kept.
  const std::vector<Card> deck = decks::BuildDeck(
      Entry(DeckKind::LetterBoard),
      Table::Parse(head + "alif\tا\ta\tya\nsa\tث\ts\ttidak\nsin\tس\ts\tya\nain\tع\ta\ttidak\n",
                   "jawi.tsv"),
      kVoices, kAssets);
  std::vector<std::string> ids;
  for (const Card& c : deck) ids.push_back(c.rowId);
  EXPECT_EQ(ids, (std::vector<std::string>{"alif", "sin"}));
  // Each case breaks one rule: two usual letters for a, reported at the second one; none for s,
  // reported at its row; and a mark that is neither of the two words. The valid alif row in the
  // second case shows that each sound is judged by itself.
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
    // Only the start of the message is compared, so more text may follow it; the whole message is
    // printed when the check fails.
    EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << refusal;
  }
}

// ---- scenes ------------------------------------------------------------------------------------

// A small scene in the shipped layout: a camera, the deck's component among other fields, a
// template.
Json SceneAround(const Json& holder) {
  // The component that holds the deck always ends up at objects[1].components[0], and the tests
  // reach it by those indexes. An object added before it would break them. The only template is
  // jawi_alif, which the test of missing templates relies on.
  Json scene;
  scene["objects"] = Json::array(
      {Json{{"name", "Main Camera"},
            {"position", Json::array({0, 0, -10})},
            {"components", Json::array({Json{{"type", "Camera"}, {"orthographicSize", 5}}})}},
       Json{{"name", "_SCRIPTS_"}, {"components", Json::array({holder})}}});
  scene["templates"] = Json::array({Json{{"name", "CardDetails"}, {"id", "jawi_alif"}}});
  return scene;
}

// A flash-card scene. The fields around "flashCard" are there to show that a rewrite leaves them
// alone, including a nested list and a number with a fraction. The default learnType suits a word
// deck.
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

// A quiz scene. `choices` becomes totalSetOfAnswer, the number of cards one question needs, which
// the scene check compares with the size of the deck.
Json QuizScene(const Json& deck, const char* gameType, int choices) {
  Json quiz;
  quiz["type"] = "GameManagerSiapaSaya";
  quiz["gameType"] = gameType;
  quiz["flashCard"] = deck;
  quiz["totalSetOfAnswer"] = choices;
  quiz["totalQuestion"] = 10;
  return SceneAround(quiz);
}

// A matching-board scene with `rows` entries in goQuestion, named Question0 onwards. The
// component's type is passed in because the word and Jawi boards may use different ones.
Json BoardScene(const std::string& type, const Json& deck, int rows) {
  Json board;
  board["type"] = type;
  board["sampleQuestions"] = deck;
  board["goQuestion"] = Json::array();
  for (int i = 0; i < rows; ++i) board["goQuestion"].push_back("Question" + std::to_string(i));
  board["totalDestination"] = rows;
  return SceneAround(board);
}

// Drops the row ids and line numbers, leaving the array as it stands in a scene file.
Json Cards(const std::vector<Card>& deck) {
  Json cards = Json::array();
  for (const Card& c : deck) cards.push_back(c.json);
  return cards;
}

TEST(DeckScenes, ARewriteReplacesOnlyTheDeckAndASecondOneChangesNothing) {
  const Table words = Table::Parse(kTwoWords, "kata.tsv");
  const std::vector<Card> deck = decks::BuildDeck(Entry(DeckKind::Kata), words, kVoices, kAssets);
  // The old scene has only the second card, so the rewrite has to add the first one and put it in
  // front.
  const Json stale = FixtureScene(Json::array({deck[1].json}));
  // A file may or may not end in a line break, and the rewrite has to keep whichever it found;
  // otherwise a second run could still change the file.
  for (const std::string end : {"", "\n"}) {
    SCOPED_TRACE(end.empty() ? "no line break at the end" : "a line break at the end");
    const std::string before = stale.dump(1) + end;
    // dump(1), with one space of indent, is the layout the deck code recognises as its own. If it
    // did not, the text comparisons below would mean little, so the test stops here.
    ASSERT_TRUE(decks::InWrittenLayout(before));
    const std::string after =
        decks::RewriteScene(before, "fixture.json", Entry(DeckKind::Kata), deck);
    // The expected scene is the old one with a single field replaced. Comparing the full text
    // therefore shows that nothing else moved, not even spacing or field order.
    Json expected = stale;
    expected["objects"][1]["components"][0]["flashCard"] =
        Json::array({deck[0].json, deck[1].json});
    EXPECT_EQ(after, expected.dump(1) + end);
    // Rewriting the result gives the same text back, so running the tool twice leaves no
    // difference in the file.
    EXPECT_EQ(decks::RewriteScene(after, "fixture.json", Entry(DeckKind::Kata), deck), after);
    EXPECT_TRUE(decks::CompareDeck(Json::parse(after)["objects"][1]["components"][0]["flashCard"],
                                   deck, "kata.tsv")
                    .empty());
  }

  // A board's pairs go into its sampleQuestions; its other fields stay as they were.
  const DeckEntry& board = Entry(DeckKind::JawiBoard);
  const std::vector<Card> pairs = decks::BuildDeck(board, words, kVoices, kAssets);
  // The board starts with one pair although it has three rows. RewriteScene replaces the pairs all
  // the same; whether a deck fills its board is asked separately, through SceneProblems.
  const Json staleBoard = BoardScene(board.component, Json::array({pairs[1].json}), 3);
  const std::string after = decks::RewriteScene(staleBoard.dump(1), "board.json", board, pairs);
  Json expected = staleBoard;
  expected["objects"][1]["components"][0]["sampleQuestions"] = Cards(pairs);
  EXPECT_EQ(after, expected.dump(1));
  // SceneDeck finds the array through the entry, so the same call works for a board's
  // "sampleQuestions" without the test naming the field.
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
  // Takes one letter out of the Jawi spelling, deep inside the card. The difference is reported
  // under the card's outer field, 'words'.
  edited["words"][1]["sukuKata"][0] = "كرتا";
  const auto diffs = decks::CompareDeck(Json::array({deck[0].json, edited}), deck, "kata.tsv");
  ASSERT_EQ(diffs.size(), 1u);
  // The index counts cards from zero, while the message gives the table's line number, 4, for the
  // same card.
  EXPECT_EQ(diffs[0].index, 1u);
  EXPECT_EQ(diffs[0].rowId, "kereta");
  EXPECT_NE(diffs[0].what.find("row 'kereta' (kata.tsv:4): 'words'"), std::string::npos)
      << diffs[0].what;

  // A row without a card is reported by its id and line, since there is no card to describe.
  const auto shorter = decks::CompareDeck(Json::array({deck[0].json}), deck, "kata.tsv");
  ASSERT_EQ(shorter.size(), 1u);
  EXPECT_EQ(shorter[0].what, "row 'kereta' (kata.tsv:4) has no card");

  // The extra card is a copy of kuda, so it does match a row by content. It is still refused,
  // because cards are paired with rows by position and the third place has no row; rowId is
  // therefore empty.
  const auto longer =
      decks::CompareDeck(Json::array({deck[0].json, deck[1].json, deck[0].json}), deck, "kata.tsv");
  ASSERT_EQ(longer.size(), 1u);
  EXPECT_EQ(longer[0].rowId, "");
  EXPECT_EQ(longer[0].what, "card 2 (kuda) has no row in kata.tsv");

  // A pair is called by its word: the board's cards have no "alphabet".
  const std::vector<Card> pairs = decks::BuildDeck(
      Entry(DeckKind::WordBoard), Table::Parse(kTwoWords, "kata.tsv"), kVoices, kAssets);
  // The extra pair is the second one again, and the message names it by its Jawi word.
  const auto extra = decks::CompareDeck(Json::array({pairs[0].json, pairs[1].json, pairs[1].json}),
                                        pairs, "kata.tsv");
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(extra[0].what, "card 2 (كريتا) has no row in kata.tsv");
}

TEST(DeckScenes, ASceneWithoutOneDeckControllerOrItsLetterTemplatesIsRefused) {
  // An empty deck is enough here, since these refusals are about the scene and not about its
  // cards.
  const std::vector<Card> none;
  const DeckEntry& kata = Entry(DeckKind::Kata);
  Json two = FixtureScene(Json::array());
  // The second GameManager is put on the camera's object, which shows that components are counted
  // over the whole scene and not object by object.
  two["objects"][0]["components"].push_back(
      Json{{"type", "GameManager"}, {"flashCard", Json::array()}});
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(two.dump(1), "two.json", kata, none); }),
            "two.json: expected one GameManager component, found 2");
  Json zero = FixtureScene(Json::array());
  // Removes the object that holds the GameManager and leaves only the camera.
  zero["objects"].erase(1);
  EXPECT_EQ(Refusal([&] { (void)decks::RewriteScene(zero.dump(1), "zero.json", kata, none); }),
            "zero.json: expected one GameManager component, found 0");
  EXPECT_EQ(Refusal([&] {
              (void)decks::RewriteScene("{\"objects\": [", "cut.json", kata, none);
            }).rfind("cut.json: ", 0),
            0u);

  // A Jawi letter shows its forms from a template of the scene named after it.
  const DeckEntry& jawi = Entry(DeckKind::Jawi);
  // The scene has a template for alif but none for ba, so exactly one problem is expected, and it
  // names ba's row and line.
  const std::vector<Card> letters = decks::BuildDeck(
      jawi, Table::Parse("id\tletter\nalif\tا\nba\tب\n", "jawi.tsv"), kVoices, kAssets);
  EXPECT_EQ(letters[1].json["goAnimation"], "jawi_ba");
  // The learnType must match the value the check asks for letter by letter, so "aplhabets" has to
  // be spelled this way here and in the expected message.
  const Json scene = FixtureScene(Json::array(), "aplhabets");
  EXPECT_EQ(decks::SceneProblems(scene, jawi, letters),
            (std::vector<std::string>{"row 'ba' (jawi.tsv:3) needs the template \"jawi_ba\", "
                                      "which the scene does not have"}));
  const Json wrongMode = FixtureScene(Json::array(), "words");
  // Only alif is passed, whose template exists, so the wrong learnType is the single problem left.
  EXPECT_EQ(decks::SceneProblems(wrongMode, jawi, {letters[0]}),
            (std::vector<std::string>{"its GameManager's learnType is \"words\", a jawi.tsv deck "
                                      "needs \"aplhabets\""}));
}

TEST(DeckScenes, AQuizOrBoardWithTooFewCardsForItsChoicesOrRowsIsRefused) {
  const Table words = Table::Parse(kTwoWords, "kata.tsv");
  const DeckEntry& quiz = Entry(DeckKind::WordQuiz);
  const std::vector<Card> two = decks::BuildDeck(quiz, words, kVoices, kAssets);
  // The scene's own deck is empty and still there is no problem: the count is taken from the deck
  // built from the table. Two cards for two choices is just enough, and the next check asks for
  // one more.
  EXPECT_TRUE(decks::SceneProblems(QuizScene(Json::array(), "siapaSaya", 2), quiz, two).empty());
  EXPECT_EQ(decks::SceneProblems(QuizScene(Json::array(), "siapaSaya", 3), quiz, two),
            (std::vector<std::string>{"its deck of 2 cards from kata.tsv cannot fill the 3 "
                                      "choices of a question (totalSetOfAnswer)"}));
  // The capital and small letter quizzes share a table; each scene must play its own game.
  const DeckEntry* big = nullptr;
  // Searched by scene name because the table alone does not tell the two letter quizzes apart. The
  // pointer is used after the loop, so the list that Shipped() gives must outlive it.
  for (const DeckEntry& s : Shipped()) {
    if (s.scene == "huruf besar") big = &s;
  }
  ASSERT_NE(big, nullptr);
  const std::vector<Card> letters = decks::BuildDeck(
      *big, Table::Parse("id\tcapital\tsmall\na\tA\ta\nb\tB\tb\nc\tC\tc\n", "rumi.tsv"), kVoices,
      kAssets);
  // Three letters fill three choices exactly, so in the next check the game type is the only thing
  // that can be wrong.
  EXPECT_TRUE(
      decks::SceneProblems(QuizScene(Json::array(), "bigAlphabet", 3), *big, letters).empty());
  EXPECT_EQ(decks::SceneProblems(QuizScene(Json::array(), "smallAlphabet", 3), *big, letters),
            (std::vector<std::string>{"its GameManagerSiapaSaya's gameType is \"smallAlphabet\", "
                                      "a rumi.tsv deck needs \"bigAlphabet\""}));

  const DeckEntry& board = Entry(DeckKind::WordBoard);
  const std::vector<Card> pairs = decks::BuildDeck(board, words, kVoices, kAssets);
  // As with the quiz, this is the boundary: two pairs fill a board of two rows, and a third row is
  // one too many.
  EXPECT_TRUE(
      decks::SceneProblems(BoardScene(board.component, Json::array(), 2), board, pairs).empty());
  EXPECT_EQ(decks::SceneProblems(BoardScene(board.component, Json::array(), 3), board, pairs),
            (std::vector<std::string>{"its 2 pairs from kata.tsv cannot fill the 3 rows of a "
                                      "board (goQuestion)"}));
}

}  // namespace
}  // namespace taman::testing
