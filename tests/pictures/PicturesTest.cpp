// Every picture under assets/pictures is a self-contained SVG that draws at its declared size;
// the sets the cards, characters, menus and games rely on are all there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "SvgCheck.hpp"

namespace fs = std::filesystem;
using taman::test::CheckSvgFile;
using taman::test::SvgHasPart;

namespace {

const fs::path kPictures = fs::path(TAMAN_SOURCE_DIR) / "assets" / "pictures";

std::string TestName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = fs::relative(info.param, kPictures).replace_extension().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class EveryPicture : public testing::TestWithParam<fs::path> {};

TEST_P(EveryPicture, DrawsAtItsDeclaredSize) {
  const fs::path& file = GetParam();
  const auto report = CheckSvgFile(file);
  ASSERT_EQ(report.error, "") << file;
  EXPECT_GT(report.width, 0) << file;
  EXPECT_GT(report.height, 0) << file;
  EXPECT_GT(report.inkedPixels, 0) << file << " draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Pictures, EveryPicture,
                         testing::ValuesIn(taman::test::ListSvgFiles(kPictures)), TestName);

// A column of a content table (the first, the ids, unless named): '#' lines are comments, the
// first other line is the header.
std::vector<std::string> ContentIds(const std::string& table, const std::string& column = "") {
  const fs::path file = fs::path(TAMAN_SOURCE_DIR) / "assets" / "content" / table;
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  std::vector<std::string> ids;
  bool header = true;
  std::size_t at = 0;  // the column's index
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (header) {
      header = false;
      while (!column.empty() && at < cells.size() && cells[at] != column) ++at;
      EXPECT_LT(at, cells.size()) << file << " has no column " << column;
      continue;
    }
    if (at < cells.size()) ids.push_back(cells[at]);
  }
  EXPECT_FALSE(ids.empty()) << file << " lists nothing";
  return ids;
}

TEST(PictureSet, HasEveryPictureTheContentNames) {
  std::vector<std::string> wanted;
  // A word's picture is named by its Rumi spelling (rama-rama), its clips by its id.
  for (const auto& w : ContentIds("kata.tsv", "rumi")) wanted.push_back("words/" + w);
  for (const auto& c : ContentIds("warna.tsv")) wanted.push_back("colours/" + c);
  for (int n = 1; n <= 10; ++n) wanted.push_back("numbers/" + std::to_string(n));
  wanted.push_back("numbers/belon");
  for (const char* c : {"ikan", "cikgu", "pelka", "ayam"}) {
    wanted.push_back(std::string("characters/") + c);
    wanted.push_back(std::string("characters/") + c + "_happy");
  }
  for (const char* u :
       {"star_filled", "star_empty", "back",  "home",   "play", "next",    "previous", "speaker",
        "music",       "settings",   "lock",  "unlock", "undo", "redo",    "brush",    "crayon",
        "bucket",      "eraser",     "panel", "button", "sea",  "seaweed", "rock",     "bubble"})
    wanted.push_back(std::string("ui/") + u);

  for (const auto& name : wanted)
    EXPECT_TRUE(fs::is_regular_file(kPictures / (name + ".svg"))) << "missing " << name << ".svg";
}

// Scenes name pictures by their path under assets/; a word picture a scene uses but no table
// lists (the letter game's) is only checked here.
TEST(PictureSet, HasEveryPictureTheScenesName) {
  const fs::path assets = fs::path(TAMAN_SOURCE_DIR) / "assets";
  const std::regex named("\"(pictures/[^\"]+\\.svg)\"");
  int found = 0;
  for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(json.begin(), json.end(), named), end; m != end; ++m, ++found)
      EXPECT_TRUE(fs::is_regular_file(assets / (*m)[1].str()))
          << entry.path().filename() << " names missing " << (*m)[1];
  }
  EXPECT_GT(found, 0) << "no scene names a picture; has the path form changed?";
}

// The animations move these parts by id; a renamed group would leave a character frozen.
TEST(Characters, HaveThePartsTheirAnimationsMove) {
  const struct {
    const char* character;
    std::vector<const char*> parts;
  } cases[] = {
      {"ikan", {"tail", "body", "fin_top", "fin_side", "eye", "mouth"}},
      {"cikgu", {"body", "head", "arm_left", "arm_right", "eyes", "mouth"}},
      {"pelka", {"tail", "body", "head", "ears", "eyes", "mouth"}},
      {"ayam", {"tail", "body", "head", "wing", "legs", "beak", "eye"}},
  };
  for (const auto& c : cases) {
    for (const std::string variant : {"", "_happy"}) {
      const fs::path file = kPictures / "characters" / (c.character + variant + ".svg");
      for (const char* part : c.parts) EXPECT_TRUE(SvgHasPart(file, part)) << file << " #" << part;
    }
  }
}

// A page is ink over transparent paper: the canvas takes the ink's coverage as the walls a fill
// stops at, so colour in a page or paper under it would spoil the fill.
TEST(ColouringPages, AreBlackOutlinesWithRoomToFillAndAnIcon) {
  int pages = 0;
  for (const auto& file : taman::test::ListSvgFiles(kPictures / "colouring")) {
    const std::string stem = file.stem().string();
    if (stem.ends_with("_icon")) continue;
    ++pages;
    const auto report = CheckSvgFile(file);
    ASSERT_EQ(report.error, "") << file;
    EXPECT_EQ(report.colouredPixels, 0) << file << " has colour in it";
    const double inked = double(report.inkedPixels) / (double(report.width) * report.height);
    EXPECT_LT(inked, 0.2) << file << " is mostly ink";
    EXPECT_TRUE(fs::is_regular_file(file.parent_path() / (stem + "_icon.svg")))
        << file << " has no icon";
  }
  EXPECT_GE(pages, 8) << "the colouring menu offers at least eight pages";
}

// The checker itself: each of these must be refused, with a reason that says why.
TEST(SvgCheck, RefusesWhatAPictureMustNotBe) {
  const struct {
    const char* what;
    const char* svg;
    const char* reason;
  } cases[] = {
      {"broken XML", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect",
       "librsvg"},
      {"text", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><text>A</text></svg>",
       "text element"},
      {"raster image",
       "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><image href='a.png'/></svg>",
       "image element"},
      {"external use",
       "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><use href='b.svg#x'/></svg>",
       "another file"},
      {"external paint",
       "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' "
       "fill='url(b.svg#g)'/></svg>",
       "another file"},
      {"no size", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='8' height='8'/></svg>",
       "no size"},
  };
  const fs::path dir = fs::temp_directory_path() / ("taman_svgcheck-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    const fs::path file = dir / "case.svg";
    std::ofstream(file) << c.svg;
    const auto report = CheckSvgFile(file);
    EXPECT_NE(report.error.find(c.reason), std::string::npos)
        << c.what << ": got \"" << report.error << "\"";
  }

  // A well-formed picture that draws nothing passes the parse but has no ink to show.
  const fs::path blank = dir / "blank.svg";
  std::ofstream(blank) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 8'/>";
  const auto report = CheckSvgFile(blank);
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.width, 16);
  EXPECT_EQ(report.height, 8);
  EXPECT_EQ(report.inkedPixels, 0);
  fs::remove_all(dir);
}

}  // namespace
