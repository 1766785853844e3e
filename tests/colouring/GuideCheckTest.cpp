// The checks taman-guides runs over the writing pages, held to pages spoilt one way each: a stroke
// off its letter, a stroke the wrong way, a dot before the body, numbers crowded, a letter too
// small or off centre. Fitting sets a small letter large and centred with its strokes.
#include <gtest/gtest.h>

#include <functional>

#include "GuideCheck.hpp"

namespace taman::colouringtest {
namespace {

const std::filesystem::path kPages = TAMAN_SOURCE_DIR "/assets/pages";

PageDescription Shipped(const std::string& name) {
  std::string error;
  auto page = PageDescription::Load(kPages / ("huruf_" + name + ".json"), &error);
  if (!page) throw std::runtime_error(error);
  return *page;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

struct Spoilt {
  const char* what;
  const char* letter;
  std::function<void(TracingGuide&)> spoil;
  const char* fault;  // a piece of the fault line; null: no fault
};

TEST(GuideCheck, FindsEachWayAPageCanBeWrong) {
  const Spoilt cases[] = {
      {"as shipped, Jawi", "ba", [](TracingGuide&) {}, nullptr},
      {"as shipped, Rumi", "e", [](TracingGuide&) {}, nullptr},
      {"as shipped, a head taught left to right", "jim", [](TracingGuide&) {}, nullptr},
      {"a point moved off the letter", "ba", [](TracingGuide& g) { g.strokes[0][5].y -= 200; },
       "stroke 1 leaves the letter"},
      {"the Jawi body drawn left to right", "ba",
       [](TracingGuide& g) { std::reverse(g.strokes[0].begin(), g.strokes[0].end()); },
       "stroke 1 runs left to right"},
      {"a Rumi bar drawn right to left", "e",
       [](TracingGuide& g) { std::reverse(g.strokes[1].begin(), g.strokes[1].end()); },
       "stroke 2 runs right to left"},
      {"the jim's head no longer marked as taught against the script", "jim",
       [](TracingGuide& g) { g.againstScript.clear(); }, "stroke 1 runs left to right"},
      {"the dot before the body", "ba",
       [](TracingGuide& g) { std::swap(g.strokes[0], g.strokes[1]); },
       "stroke 2 comes after a dot"},
      {"numbers of many strokes from one point", "alif",
       [](TracingGuide& g) { g.strokes.assign(12, g.strokes[0]); }, "crowds the number"},
      {"the letter small", "ba", [](TracingGuide& g) { g.letterScale *= 0.5f; },
       "less than 60 % of the height"},
      {"the letter off centre", "alif", [](TracingGuide& g) { g.letterOffset.y += 200; },
       "not centred"},
  };
  for (const Spoilt& c : cases) {
    PageDescription page = Shipped(c.letter);
    c.spoil(page.guide);
    const std::string faults = Joined(guides::CheckPage(page));
    if (c.fault)
      EXPECT_NE(faults.find(c.fault), std::string::npos) << c.what << ", found:\n" << faults;
    else
      EXPECT_EQ(faults, "") << c.what;
  }
}

TEST(GuideCheck, FittingSetsASmallLetterLargeAndCentredWithItsStrokes) {
  for (const char* letter : {"ba", "m", "sin"}) {
    PageDescription page = Shipped(letter);
    // Made small and pushed to a corner, strokes with it, as the pages were before.
    TracingGuide& g = page.guide;
    const Vector2 centre{page.width * 0.5f, page.height * 0.5f};
    const Vector2 shift{-150, -300};
    for (auto& stroke : g.strokes)
      for (Vector2& p : stroke)
        p = centre + shift + (p - centre - g.letterOffset) * (0.4f / g.letterScale);
    g.letterOffset = shift;
    g.letterScale = 0.4f;
    ASSERT_NE(Joined(guides::CheckPage(page)), "") << letter;
    ASSERT_TRUE(guides::FitLetter(page, 0.68f, 0.85f)) << letter;
    EXPECT_EQ(Joined(guides::CheckPage(page)), "") << letter;
    const guides::LetterInk ink(page);
    EXPECT_TRUE(ink.box().height() >= 0.6f * page.height || ink.box().width() >= 0.8f * page.width)
        << letter;
  }
}

}  // namespace
}  // namespace taman::colouringtest
