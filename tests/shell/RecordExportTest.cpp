// The export of a child's record: the CSV's text (quoting as spreadsheets read it) and a write
// that never leaves half a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "learning/LearningRecord.hpp"
#include "shell/RecordExport.hpp"

namespace taman {
namespace {

namespace fs = std::filesystem;

// Tests the export from the single field up to the file on disk. CsvField is checked against fixed
// pairs, while AnswersCsv is checked by a round trip: ParseCsv undoes the quoting, and the rows
// must match the answers that went in. The last test writes the same path twice and then reads it
// back, so it covers both making the folder and replacing a file.
TEST(RecordExportCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Aminah", "Aminah"},
      {"", ""},
      {"Siti, Aminah", "\"Siti, Aminah\""},
      {"Siti \"Comel\"", "\"Siti \"\"Comel\"\"\""},
      {"\"", "\"\"\"\""},
      {"dua\nbaris", "\"dua\nbaris\""},
      {"Nur 'Ain", "Nur 'Ain"},
      {"عائشة", "عائشة"},
  };
  // A comma, a quote or a line break calls for quoting; apostrophes, Arabic letters and empty text
  // do not. A lone quote becomes four characters: the enclosing pair around the doubled one.
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// Splits CSV text the way a spreadsheet reads it.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one row holding one empty field, so rows.back().back() is valid from the first
  // character on.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes, two quotes in a row stand for one; this must be tested before the closing
      // quote, or the field would end early.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // The CRLF after the last record has opened one more row with an empty field, which is not a
  // record. Empty text gives no rows for the same reason.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

TEST(RecordExportCsv, AHeaderThenOneRowAnAnswerThatReadsBackWhole) {
  const std::string name = "Siti \"Comel\", Aminah";
  const std::vector<Answer> answers = {
      {"2", "siapa saya", "kucing", true, 2.25, 0},
      {"2", "padan warna", "merah", false, 7.0, 1798200000000},
  };
  const std::string text = AnswersCsv(name, answers);
  const auto rows = ParseCsv(text);
  ASSERT_EQ(rows.size(), 3u) << text;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"child", "activity", "item", "first_try_right",
                                               "seconds", "when"}));
  // The time is written with one decimal; 2.25 lies exactly between 2.2 and 2.3, and 2.2 is
  // expected. The answer's time counts milliseconds from 1970, so 0 is the epoch itself.
  EXPECT_EQ(rows[1], (std::vector<std::string>{name, "siapa saya", "kucing", "1", "2.2",
                                               "1970-01-01T00:00:00Z"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{name, "padan warna", "merah", "0", "7.0",
                                               "2026-12-25T12:00:00Z"}));
  EXPECT_EQ(AnswersCsv(name, {}), "child,activity,item,first_try_right,seconds,when\r\n");
}

TEST(RecordExportCsv, FileNamesKeepToSafeCharacters) {
  EXPECT_EQ(ExportFileName("Aminah", "2026-12-25"), "taman-Aminah-2026-12-25.csv");
  // The whole run " / ../" shrinks to one hyphen, so no path separator or ".." reaches the file
  // name.
  EXPECT_EQ(ExportFileName("Siti / ../Aminah", "2026-12-25"), "taman-Siti-Aminah-2026-12-25.csv");
  // When no character of the name can be kept, "anak" takes its place.
  EXPECT_EQ(ExportFileName("عائشة", "2026-12-25"), "taman-anak-2026-12-25.csv");
}

TEST(RecordExportWrite, TheFileAppearsWholeAndReplacesAnOlderOne) {
  const fs::path dir = fs::temp_directory_path() / ("taman-export-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // "nested" does not exist yet, so the first write has to make the folders too.
  const fs::path file = dir / "nested" / "taman-Aminah.csv";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "old", &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(file, "a,b\r\n", &error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "a,b\r\n");
  EXPECT_FALSE(fs::exists(file.string() + ".part"));

  // Where a folder cannot be made (a file is in the way) the write fails and says why.
  std::ofstream(dir / "blocker") << "x";
  EXPECT_FALSE(WriteFileAtomically(dir / "blocker" / "out.csv", "x", &error));
  EXPECT_NE(error.find("blocker"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace taman
