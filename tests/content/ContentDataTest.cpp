// The teacher-editable content tables: every table is complete and consistent, so the cards,
// games and narration made from them have what they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "ContentTable.hpp"

namespace taman::testing {
namespace {

// TAMAN_SOURCE_DIR must be defined by the build as a string literal, because it is joined to the
// path by literal concatenation.
const std::filesystem::path kContent = TAMAN_SOURCE_DIR "/assets/content";
// The zero width joiner asks the text shaper to draw the letter beside it as if it were joined on
// that side, so a single letter can show its initial, medial or final shape.
constexpr char32_t kZwj = U'\u200D';

// The Arabic block and the Arabic Supplement. The second is needed because Jawi's ݢ is U+0762,
// outside the first block. Digits and punctuation of these blocks pass too: this tests the script,
// not whether a character is a letter.
bool IsArabicScript(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F);
}

// Gives a place such as "kata.tsv:12". The number is the line in the file, not the row index, so
// it can be looked up in an editor directly.
std::string Where(const ContentTable& t, std::size_t row) {
  return t.file().filename().string() + ":" + std::to_string(t.line(row));
}

// Every table's id column: present, unique, usable as a clip file name.
void ExpectIds(const ContentTable& t, const char* column) {
  std::set<std::string> seen;
  for (std::size_t r = 0; r < t.size(); ++r) {
    const std::string& id = t.at(r, column);
    EXPECT_FALSE(id.empty()) << Where(t, r);
    // all_of is true for an empty id, which is why emptiness has its own check above.
    EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                            [](char c) { return std::islower(c) || std::isdigit(c) || c == '_'; }))
        << Where(t, r) << ": id '" << id << "'";
    // insert reports false in `second` when the id is already in the set, so the message points at
    // the later of the two rows.
    EXPECT_TRUE(seen.insert(id).second) << Where(t, r) << ": id '" << id << "' used twice";
  }
}

// GoogleTest builds a fresh fixture for each test, so jawi.tsv is loaded anew every time. Members
// are initialised in the order they are declared: `jawi` must stay above `alphabet`, whose
// initialiser reads it.
class ContentData : public ::testing::Test {
 protected:
  ContentTable jawi = ContentTable::Load(kContent / "jawi.tsv");
  // The letters of the Jawi alphabet: Jawi spellings may use only these (and spaces), which
  // catches look-alikes such as the Persian yeh or keheh typed in place of ya or kaf.
  std::set<char32_t> alphabet = [this] {
    std::set<char32_t> letters;
    for (const std::string& l : jawi.column("letter")) {
      const std::u32string cps = DecodeUtf8(l);
      // A cell that is not exactly one code point is left out here without a message; the test of
      // the Jawi letters reports it with its row.
      if (cps.size() == 1) letters.insert(cps[0]);
    }
    return letters;
  }();

  // `repeated`: the word is doubled (rama-rama), which Jawi marks with U+0662 at its end.
  void ExpectJawiSpelling(const ContentTable& t, std::size_t row, const char* column,
                          bool repeated = false) {
    std::u32string text = DecodeUtf8(t.at(row, column));
    EXPECT_FALSE(text.empty()) << Where(t, row) << ": no Jawi spelling";
    if (repeated) {
      EXPECT_TRUE(!text.empty() && text.back() == U'\u0662') << Where(t, row) << ": no U+0662";
      // The mark comes off so that the loop below sees only the spelling itself. The guard matters
      // because pop_back on an empty string is undefined, and a failed EXPECT does not stop the
      // function.
      if (!text.empty()) text.pop_back();
    }
    for (char32_t c : text) {
      EXPECT_TRUE(c == U' ' || alphabet.count(c))
          << Where(t, row) << ": '" << t.at(row, column) << "' has U+" << std::hex
          << static_cast<unsigned>(c) << ", which is not a Jawi letter";
    }
  }
};

TEST_F(ContentData, JawiLettersHaveTheirFourFormsNameAndRumiSound) {
  ExpectIds(jawi, "id");
  EXPECT_GE(jawi.size(), 36u);
  // The letters whose "arabic" cell is "tidak", gathered over all rows and compared as a whole
  // after the loop.
  std::set<std::u32string> lacking;
  for (std::size_t r = 0; r < jawi.size(); ++r) {
    const std::u32string letter = DecodeUtf8(jawi.at(r, "letter"));
    // ASSERT, not EXPECT: letter[0] is read below, so a bad cell has to end the test here.
    ASSERT_EQ(letter.size(), 1u) << Where(jawi, r) << ": one letter a row";
    EXPECT_TRUE(IsArabicScript(letter[0])) << Where(jawi, r);
    const char32_t l = letter[0];
    EXPECT_EQ(DecodeUtf8(jawi.at(r, "isolated")), (std::u32string{l})) << Where(jawi, r);
    // Each form is the letter with a joiner on the sides where it connects. For ب the initial cell
    // is ب then U+200D, the medial has U+200D on both sides, and the final has it in front. The
    // rule is the same for every row, also for letters that do not join to the next one.
    EXPECT_EQ(DecodeUtf8(jawi.at(r, "initial")), (std::u32string{l, kZwj})) << Where(jawi, r);
    EXPECT_EQ(DecodeUtf8(jawi.at(r, "medial")), (std::u32string{kZwj, l, kZwj})) << Where(jawi, r);
    EXPECT_EQ(DecodeUtf8(jawi.at(r, "final")), (std::u32string{kZwj, l})) << Where(jawi, r);
    EXPECT_FALSE(jawi.at(r, "name").empty()) << Where(jawi, r);
    const std::string& sound = jawi.at(r, "sound");
    EXPECT_FALSE(sound.empty()) << Where(jawi, r) << ": no Rumi sound";
    EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](char c) { return std::islower(c); }))
        << Where(jawi, r) << ": Rumi sound '" << sound << "'";
    const std::string& arabic = jawi.at(r, "arabic");
    EXPECT_TRUE(arabic == "ya" || arabic == "tidak")
        << Where(jawi, r) << ": arabic '" << arabic << "'";
    if (arabic == "tidak") lacking.insert(letter);
  }
  // Comparing whole sets catches both a letter that lacks its mark and one marked by mistake.
  EXPECT_EQ(lacking, (std::set<std::u32string>{U"چ", U"ڠ", U"ڤ", U"ݢ", U"ۏ", U"ڽ"}))
      << "the letters marked as missing from Arabic should be ca, nga, pa, ga, va and nya";
  EXPECT_TRUE(alphabet.count(U'ء')) << "hamzah is missing";
}

TEST_F(ContentData, HijaiyahHasTheTwentyEightArabicLettersAllInTheJawiAlphabet) {
  const ContentTable t = ContentTable::Load(kContent / "hijaiyah.tsv");
  ExpectIds(t, "id");
  EXPECT_EQ(t.size(), 28u);
  std::set<char32_t> letters;
  for (std::size_t r = 0; r < t.size(); ++r) {
    const std::u32string letter = DecodeUtf8(t.at(r, "letter"));
    ASSERT_EQ(letter.size(), 1u) << Where(t, r);
    // Together with the row count of 28, this makes the table hold 28 different letters.
    EXPECT_TRUE(letters.insert(letter[0]).second) << Where(t, r) << ": letter repeated";
    EXPECT_TRUE(alphabet.count(letter[0])) << Where(t, r) << ": not in jawi.tsv";
    const std::u32string name = DecodeUtf8(t.at(r, "arabic_name"));
    EXPECT_FALSE(name.empty()) << Where(t, r);
    // Every code point must be in the Arabic script, so a Latin letter or even a space in the name
    // fails.
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), IsArabicScript))
        << Where(t, r) << ": the Arabic name is for the Arabic voice";
    EXPECT_FALSE(t.at(r, "rumi").empty()) << Where(t, r);
  }
}

TEST_F(ContentData, RumiLettersRunFromAToZWithNames) {
  const ContentTable t = ContentTable::Load(kContent / "rumi.tsv");
  ExpectIds(t, "id");
  // The count is asserted first so that 'A' + r below cannot run past 'Z'.
  ASSERT_EQ(t.size(), 26u);
  for (std::size_t r = 0; r < t.size(); ++r) {
    // The row order is part of the check: row 0 must be A and row 25 must be Z.
    const char capital = static_cast<char>('A' + r);
    EXPECT_EQ(t.at(r, "capital"), std::string(1, capital)) << Where(t, r);
    EXPECT_EQ(t.at(r, "small"), std::string(1, static_cast<char>(std::tolower(capital))))
        << Where(t, r);
    EXPECT_FALSE(t.at(r, "name").empty()) << Where(t, r);
  }
}

TEST_F(ContentData, NumbersRunFromOneToTenInRumiJawiAndJawiDigits) {
  const ContentTable t = ContentTable::Load(kContent / "nombor.tsv");
  ASSERT_EQ(t.size(), 10u);
  std::set<std::string> counted;
  for (std::size_t r = 0; r < t.size(); ++r) {
    // Each card counts a thing of its own: ten balloons after nine would teach the picture, not
    // the number.
    EXPECT_TRUE(counted.insert(t.at(r, "counts")).second)
        << Where(t, r) << ": '" << t.at(r, "counts") << "' is counted on another card too";
    // Rows count from zero and cards from one, so the last row, r = 9, must hold "10". This also
    // keeps the numbers unique, which is why ExpectIds is not called here.
    const std::string n = std::to_string(r + 1);
    EXPECT_EQ(t.at(r, "number"), n) << Where(t, r) << ": the deck is ordered by count from one";
    EXPECT_FALSE(t.at(r, "rumi").empty()) << Where(t, r);
    ExpectJawiSpelling(t, r, "jawi");
    std::u32string digits;
    // The Arabic-Indic digits follow one another from U+0660, so adding the digit's value gives
    // its character. "10" becomes U+0661 U+0660, stored with the tens first as in the Rumi number.
    for (char d : n) digits.push_back(U'٠' + static_cast<char32_t>(d - '0'));
    EXPECT_EQ(DecodeUtf8(t.at(r, "jawi_digits")), digits) << Where(t, r);
  }
}

TEST_F(ContentData, ColoursHaveDistinctRgbAndJawiSpelling) {
  const ContentTable t = ContentTable::Load(kContent / "warna.tsv");
  ExpectIds(t, "id");
  EXPECT_GE(t.size(), 10u);
  std::set<std::string> rgbs;
  for (std::size_t r = 0; r < t.size(); ++r) {
    const std::string& rgb = t.at(r, "rgb");
    // The length is tested first, so rgb[0] and begin() + 1 are reached only when the text has
    // seven characters.
    EXPECT_TRUE(rgb.size() == 7 && rgb[0] == '#' &&
                std::all_of(rgb.begin() + 1, rgb.end(), [](char c) { return std::isxdigit(c); }))
        << Where(t, r) << ": '" << rgb << "' is not #RRGGBB";
    EXPECT_TRUE(rgbs.insert(rgb).second) << Where(t, r) << ": two colours share " << rgb;
    EXPECT_FALSE(t.at(r, "rumi").empty()) << Where(t, r);
    ExpectJawiSpelling(t, r, "jawi");
  }
}

TEST_F(ContentData, WordsJoinFromTheirSyllablesAndHaveJawiSpelling) {
  const ContentTable t = ContentTable::Load(kContent / "kata.tsv");
  ExpectIds(t, "id");
  EXPECT_GE(t.size(), 100u) << "the games draw on a hundred first words";
  for (std::size_t r = 0; r < t.size(); ++r) {
    const std::string& syllables = t.at(r, "syllables");
    std::string joined;
    std::size_t start = 0;
    // Splits at the dashes and also handles the part after the last one, where substr with npos
    // takes the rest. "ke-re-ta" gives ke, re, ta and joins to "kereta"; a word without a dash is
    // one syllable.
    for (;;) {
      const std::size_t dash = syllables.find('-', start);
      const std::string s =
          syllables.substr(start, dash == std::string::npos ? dash : dash - start);
      // Catches an empty cell, a dash at either end and two dashes in a row, none of which would
      // change the joined text.
      EXPECT_FALSE(s.empty()) << Where(t, r) << ": empty syllable in '" << syllables << "'";
      joined += s;
      if (dash == std::string::npos) break;
      start = dash + 1;
    }
    std::string word = t.at(r, "rumi");
    // This must be read before the hyphen is erased below. "rama-rama" becomes "ramarama", which
    // "ra-ma-ra-ma" joins to, and `repeated` then asks for the doubling mark in the Jawi spelling.
    const bool repeated = word.find('-') != std::string::npos;
    word.erase(std::remove(word.begin(), word.end(), '-'), word.end());
    EXPECT_EQ(joined, word) << Where(t, r) << ": syllables do not join to the word";
    ExpectJawiSpelling(t, r, "jawi", repeated);
  }
}

TEST_F(ContentData, PhrasesHavePraiseTryAgainGreetingAndFarewell) {
  const ContentTable t = ContentTable::Load(kContent / "ucapan.tsv");
  ExpectIds(t, "id");
  // A multiset keeps repeated kinds, so count gives the number of phrases; in a plain set the
  // check for two praises could not pass.
  std::multiset<std::string> kinds;
  for (std::size_t r = 0; r < t.size(); ++r) {
    kinds.insert(t.at(r, "kind"));
    EXPECT_FALSE(t.at(r, "text").empty()) << Where(t, r);
  }
  for (const char* kind : {"pujian", "cuba_lagi", "sapaan", "selamat_tinggal"}) {
    EXPECT_GE(kinds.count(kind), 1u) << "ucapan.tsv has no phrase of kind " << kind;
  }
  EXPECT_GE(kinds.count("pujian"), 2u) << "praise should vary";
}

// A pronunciation fix that matches nothing the narrators say is stale or misspelled.
TEST_F(ContentData, EveryPronunciationFixMatchesSomethingSaid) {
  // The whole texts and single syllables that a fix may refer to. The Arabic names of hijaiyah.tsv
  // are not added, so a fix for one of them matches only if another table has the same text.
  std::set<std::string> said;
  auto add = [&](const char* file, const char* column) {
    for (const std::string& s : ContentTable::Load(kContent / file).column(column)) said.insert(s);
  };
  add("jawi.tsv", "name");
  add("rumi.tsv", "name");
  add("nombor.tsv", "rumi");
  add("warna.tsv", "rumi");
  add("kata.tsv", "rumi");
  add("ucapan.tsv", "text");
  for (const std::string& syllables :
       ContentTable::Load(kContent / "kata.tsv").column("syllables")) {
    std::size_t start = 0;
    // Adds each part that ends at a dash; the insert after the loop adds the last part, or the
    // whole cell when it has no dash.
    for (std::size_t dash; (dash = syllables.find('-', start)) != std::string::npos;
         start = dash + 1) {
      said.insert(syllables.substr(start, dash - start));
    }
    said.insert(syllables.substr(start));
  }
  const ContentTable fixes = ContentTable::Load(kContent / "sebutan.tsv");
  for (std::size_t r = 0; r < fixes.size(); ++r) {
    // The match is exact and covers the whole text: a fix for one word inside a longer phrase does
    // not count as said.
    EXPECT_TRUE(said.count(fixes.at(r, "text")))
        << Where(fixes, r) << ": nothing says '" << fixes.at(r, "text") << "'";
    EXPECT_FALSE(fixes.at(r, "say").empty()) << Where(fixes, r);
  }
}

}  // namespace
}  // namespace taman::testing
