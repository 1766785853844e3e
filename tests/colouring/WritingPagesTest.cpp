// The shipped writing book: every Rumi and Jawi letter of the content tables has its page, whose
// guide traces that letter in its script's direction, dots last, with every stroke lying on the
// letter as the guide draws it; the writing menu shows each script's letters on its own tab and
// each button opens its own page.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "ColouringTestSupport.hpp"
#include "colouring/IconMenulisButtonController.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/canvas/SvgRasterizer.hpp"
#include "platform/ui/Text.hpp"

namespace taman::colouringtest {
namespace {

const std::filesystem::path kAssets = TAMAN_SOURCE_DIR "/assets";

struct Letter {
  std::string id, text;
};

// The id column and one letter column of a content table (tab separated, '#' comments).
std::vector<Letter> ReadLetters(const std::string& file, const std::string& column) {
  std::ifstream in(kAssets / "content" / file);
  std::vector<Letter> out;
  std::vector<std::string> header;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    if (header.empty()) {
      header = cells;
      continue;
    }
    auto at = [&](const std::string& name) {
      for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name && i < cells.size()) return cells[i];
      return std::string();
    };
    out.push_back({at("id"), at(column)});
  }
  return out;
}

struct Script {
  const char* name;  // the menu's tab
  const char* table;
  const char* column;
  bool rightToLeft;
  const char* grid;  // the menu object holding the script's buttons
};

const Script kScripts[] = {{"Rumi", "rumi.tsv", "capital", false, "HurufRumi"},
                           {"Jawi", "jawi.tsv", "letter", true, "HurufJawi"}};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

// Where the guide's faint letter has ink: the guide drawn without its strokes.
class LetterInk {
 public:
  explicit LetterInk(const PageDescription& page) {
    TracingGuide letterOnly = page.guide;
    letterOnly.strokes.clear();
    std::string error;
    auto image = SvgRasterizer::Rasterize(letterOnly.ToSvg(page.width, page.height), page.width,
                                          page.height, &error);
    if (!image) throw std::runtime_error(error);
    image_ = std::move(*image);
  }
  // Ink at the point or within two pixels of it (the edge is anti-aliased).
  [[nodiscard]] bool Near(Vector2 p) const {
    const int cx = static_cast<int>(std::lround(p.x)), cy = static_cast<int>(std::lround(p.y));
    for (int y = cy - 2; y <= cy + 2; ++y)
      for (int x = cx - 2; x <= cx + 2; ++x)
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height() && image_.at(x, y).a >= 8)
          return true;
    return false;
  }

 private:
  PixelImage image_{1, 1};
};

class WritingPages : public ::testing::TestWithParam<Script> {};

TEST_P(WritingPages, EveryLetterHasAPageTracedOnTheLetterInItsDirectionWithTheDotsLast) {
  const Script& script = GetParam();
  const auto letters = ReadLetters(script.table, script.column);
  ASSERT_GE(letters.size(), 26u);
  for (const Letter& letter : letters) {
    SCOPED_TRACE(letter.id);
    std::string error;
    auto page = PageDescription::Load(kAssets / "pages" / ("huruf_" + letter.id + ".json"), &error);
    ASSERT_NE(page, nullptr) << error;
    EXPECT_EQ(page->name, "huruf_" + letter.id);
    EXPECT_FALSE(page->isColouring());
    EXPECT_EQ(page->width, 1200);
    EXPECT_EQ(page->height, 1600);
    const TracingGuide& guide = page->guide;
    EXPECT_EQ(guide.letter, letter.text);
    EXPECT_EQ(guide.rightToLeft, script.rightToLeft);
    ASSERT_FALSE(guide.strokes.empty());
    ASSERT_GE(guide.strokes.front().size(), 2u) << "the letter's body comes first";

    bool dotSeen = false;
    const LetterInk ink(*page);
    for (std::size_t i = 0; i < guide.strokes.size(); ++i) {
      const auto& stroke = guide.strokes[i];
      if (stroke.size() == 1)
        dotSeen = true;
      else
        EXPECT_FALSE(dotSeen) << "stroke " << i + 1 << " is drawn after a dot";
      // Every point, and the line between points, lies on the letter.
      int off = 0;
      Vector2 firstOff;
      for (std::size_t k = 0; k < stroke.size(); ++k) {
        const Vector2 a = stroke[k], b = stroke[std::min(k + 1, stroke.size() - 1)];
        const int steps = std::max(1, static_cast<int>((b - a).Length() / 3));
        for (int t = 0; t <= steps; ++t) {
          const Vector2 p = a + (b - a) * (static_cast<float>(t) / static_cast<float>(steps));
          if (!ink.Near(p) && off++ == 0) firstOff = p;
        }
      }
      EXPECT_EQ(off, 0) << "stroke " << i + 1 << " leaves the letter, first at (" << firstOff.x
                        << ", " << firstOff.y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothScripts, WritingPages, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WritingPageFiles, EveryLetterPageBelongsToALetterOfTheContentTables) {
  std::set<std::string> known;
  for (const Script& s : kScripts)
    for (const Letter& l : ReadLetters(s.table, s.column)) known.insert("huruf_" + l.id + ".json");
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "pages")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("huruf_", 0) == 0) {
      EXPECT_TRUE(known.count(file)) << file;
    }
  }
}

// The shipped menu and book, with the fill sound the book's scene names written beside them.
class WritingMenu : public ::testing::TestWithParam<Script> {
 protected:
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w->Step(kDt);
  }
  // Under the menu's or the book's UI canvas, inactive objects too.
  SceneObject* InCanvas(const std::string& path) {
    SceneObject* canvas = w->Find("Canvas");
    return canvas ? canvas->Find(path) : nullptr;
  }
  // A mouse press and release at the centre of a UI object.
  void Tap(const std::string& path) {
    SceneObject* o = InCanvas(path);
    ASSERT_NE(o, nullptr) << path;
    w->input().QueuePointerDown(o->GetComponent<RectTransform>()->ScreenRect().center(), -1);
    w->input().QueuePointerUp();
    Steps(1);
  }
  void OpenMenuOn(const Script& script) {
    ASSERT_TRUE(w->scenes().LoadNow("menu menulis")) << w->scenes().lastError();
    Steps(1);
    Tap(std::string("Tabs/") + script.name);
    Steps(1);
  }

  ShippedScenes app;
  std::unique_ptr<World>& w = app.w;
};

TEST_P(WritingMenu, ItsTabShowsEveryLetterOfItsScriptAndEachButtonOpensThatLettersPage) {
  const Script& script = GetParam();
  const std::string grid = script.grid;
  const auto letters = ReadLetters(script.table, script.column);
  for (const Letter& letter : letters) {
    SCOPED_TRACE(letter.id);
    OpenMenuOn(script);
    for (const Script& s : kScripts) {
      ASSERT_NE(InCanvas(s.grid), nullptr);
      EXPECT_EQ(InCanvas(s.grid)->activeInHierarchy(), s.grid == grid) << "tab " << script.name;
    }
    const std::string button = grid + "/huruf_" + letter.id;
    ASSERT_NE(InCanvas(button + "/Letter"), nullptr);
    EXPECT_EQ(InCanvas(button + "/Letter")->GetComponent<Text>()->text, letter.text);

    Tap(button);
    Steps(1);
    ASSERT_EQ(w->scenes().activeSceneName(), "buku menulis") << w->scenes().lastError();
    const auto* canvas = w->FindObjectOfType<ColoringCanvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->page(), nullptr);
    EXPECT_EQ(canvas->page()->name, "huruf_" + letter.id);
    w->input().QueueBackKey();
    Steps(2);
    EXPECT_EQ(w->scenes().activeSceneName(), "menu menulis");
    Steps(1);
    ASSERT_NE(InCanvas(grid), nullptr);
    EXPECT_TRUE(InCanvas(grid)->activeInHierarchy()) << "back on the tab the child chose";
  }
  ASSERT_NE(InCanvas(grid), nullptr);
  EXPECT_EQ(InCanvas(grid)->childCount(), letters.size()) << "a button for each letter, no more";
}

INSTANTIATE_TEST_SUITE_P(BothTabs, WritingMenu, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace taman::colouringtest
