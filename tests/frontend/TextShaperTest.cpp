#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Headless.hpp"
#include "frontend/TextShaper.hpp"

namespace taman {
namespace {

// Ink (alpha) summed down each column of a white-on-transparent text surface.
std::vector<long> ColumnInk(SDL_Surface* s) {
  std::vector<long> ink(s->w, 0);
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) ink[x] += row[x] >> 24;
  }
  return ink;
}

// Groups of neighbouring inked columns: letters that join share one group.
int InkGroups(const std::vector<long>& ink) {
  int groups = 0;
  bool in = false;
  for (long v : ink) {
    const bool inked = v > 40;
    if (inked && !in) ++groups;
    in = inked;
  }
  return groups;
}

TEST(TextShaper, JawiWordIsJoinedNotASequenceOfIsolatedLetters) {
  TextShaper shaper;
  // s-k-w-l-h: sekolah; waw does not join to the left, so the word has two joined parts.
  const std::string word = "سکوله";
  const std::vector<std::string> letters = {"س", "ک", "و", "ل", "ه"};
  const int size = 64;
  int isolated = 0;
  for (const auto& l : letters) isolated += shaper.MeasureLine(l, size);
  const int shaped = shaper.MeasureLine(word, size);
  ASSERT_GT(shaped, 0) << "the Arabic-script font did not load";
  EXPECT_LT(shaped, isolated * 0.9) << "shaped " << shaped << " px, isolated letters " << isolated;

  SDL_Surface* s = shaper.Render(word, size, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, shaped);
  const int groups = InkGroups(ColumnInk(s));
  EXPECT_GE(groups, 1);
  EXPECT_LE(groups, 3) << "five letters in at most three joined shapes";
  const std::filesystem::path out = testing::OutputDir() / "jawi_word.png";
  EXPECT_EQ(IMG_SavePNG(s, out.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

TEST(TextShaper, ArabicScriptParagraphRunsFromTheRight) {
  TextShaper shaper;
  const std::string arabic = "سکوله";
  SDL_Surface* alone = shaper.Render(arabic, 48, 0, 0);
  SDL_Surface* mixed = shaper.Render(arabic + " abc", 48, 0, 0);
  ASSERT_TRUE(alone && mixed);
  ASSERT_GT(mixed->w, alone->w);
  // The Arabic word, first in reading order, sits at the right end of the line.
  const std::vector<long> a = ColumnInk(alone), m = ColumnInk(mixed);
  long diffRight = 0, diffLeft = 0;
  for (int x = 0; x < alone->w; ++x) {
    diffRight += std::labs(a[x] - m[mixed->w - alone->w + x]);
    diffLeft += std::labs(a[x] - m[x]);
  }
  EXPECT_LT(diffRight, diffLeft / 4);
  SDL_FreeSurface(alone);
  SDL_FreeSurface(mixed);
}

TEST(TextShaper, TheArabicScriptFontHasEveryJawiLetter) {
  TextShaper shaper;
  TTF_Font* font = shaper.Font(TextShaper::Face::Arabic, 32, true);
  ASSERT_NE(font, nullptr);
  // The Arabic letters and the six Jawi additions: ca, nga, ga, pa, nya, va.
  const Uint32 letters[] = {0x0627, 0x0628, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
                            0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637,
                            0x0638, 0x0639, 0x063A, 0x0641, 0x0642, 0x0643, 0x0644, 0x0645,
                            0x0646, 0x0648, 0x0647, 0x0621, 0x064A, 0x0686, 0x06A0, 0x0762,
                            0x06A4, 0x06BD, 0x06CF, 0x06A9, 0x0660, 0x0669};
  for (Uint32 c : letters) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << std::hex << c;
}

TEST(TextShaper, SplitsRunsByScript) {
  struct Case {
    const char* text;
    bool rtl;
    std::vector<TextShaper::Face> faces;
  };
  using F = TextShaper::Face;
  const Case cases[] = {
      {"Taman", false, {F::Latin}},
      {"جاوي", true, {F::Arabic}},
      {"Huruf جاوي!", false, {F::Latin, F::Arabic}},
      {"  (جاوي) abc", true, {F::Arabic, F::Latin}},
      {"١٢٣ جاوي", true, {F::Arabic, F::Arabic}},  // digits run left to right in their own run
      {"12 + 3", false, {F::Latin}},
  };
  for (const Case& c : cases) {
    bool rtl = false;
    const auto runs = TextShaper::SplitRuns(c.text, rtl);
    EXPECT_EQ(rtl, c.rtl) << c.text;
    ASSERT_EQ(runs.size(), c.faces.size()) << c.text;
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].face, c.faces[i]) << c.text << " run " << i;
      joined += runs[i].text;
    }
    EXPECT_EQ(joined, c.text) << "runs keep every byte";
  }
}

TEST(TextShaper, WrapsBetweenWordsAndAtNewlines) {
  TextShaper shaper;
  const int one = shaper.MeasureLine("kucing", 32);
  const auto lines = shaper.BreakLines("kucing kucing kucing\nikan", 32, one * 2 + one / 2);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "kucing kucing");
  EXPECT_EQ(lines[1], "kucing");
  EXPECT_EQ(lines[2], "ikan");
  // A word wider than the box stays whole.
  EXPECT_EQ(shaper.BreakLines("kucing", 32, 5).size(), 1u);
}

TEST(TextShaper, QuantisedSizesStayCloseAndAreShared) {
  for (float px : {1.0f, 9.0f, 13.0f, 40.0f, 97.5f, 300.0f}) {
    const int q = TextShaper::QuantizeSize(px);
    EXPECT_NEAR(q / px, 1.0f, 0.06f) << px;
  }
  EXPECT_EQ(TextShaper::QuantizeSize(50.0f), TextShaper::QuantizeSize(51.0f));
  EXPECT_EQ(TextShaper::QuantizeSize(0), 0);
}

}  // namespace
}  // namespace taman

namespace taman {
namespace {

// Fonts come from a mapping of their file shared by every size: the same pixels as SDL_ttf
// reading the file itself, for both faces and for a second shaper on the same mapping; a font
// file that is not there draws nothing (and says so once) instead of failing the other face.
TEST(TextShaperFonts, MappedFontsDrawWhatTheFileDraws) {
  const TextShaper::Fonts fonts;
  struct Case {
    const char* text;
    const std::string& file;
    bool rightToLeft;
  };
  const Case cases[] = {{"Mula", fonts.latin, false}, {"جاوي", fonts.arabic, true}};
  TextShaper shaper(TextShaper::Fonts{fonts.latin, fonts.arabic, 1});
  TextShaper again(TextShaper::Fonts{fonts.latin, fonts.arabic, 1});
  for (const Case& c : cases) {
    TTF_Font* direct = TTF_OpenFont(c.file.c_str(), 40);
    ASSERT_NE(direct, nullptr) << c.file;
    TTF_SetFontDirection(direct, c.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(direct, c.rightToLeft ? "Arab" : "Latn");
    SDL_Surface* want = TTF_RenderUTF8_Blended(direct, c.text, SDL_Color{255, 255, 255, 255});
    ASSERT_NE(want, nullptr);
    for (TextShaper* s : {&shaper, &again}) {
      TTF_Font* mapped = s->Font(c.rightToLeft ? TextShaper::Face::Arabic : TextShaper::Face::Latin,
                                 40, c.rightToLeft);
      ASSERT_NE(mapped, nullptr) << c.text;
      SDL_Surface* got = TTF_RenderUTF8_Blended(mapped, c.text, SDL_Color{255, 255, 255, 255});
      ASSERT_NE(got, nullptr);
      ASSERT_EQ(got->w, want->w) << c.text;
      ASSERT_EQ(got->h, want->h) << c.text;
      for (int y = 0; y < got->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(got->pixels) + y * got->pitch,
                              static_cast<const Uint8*>(want->pixels) + y * want->pitch,
                              static_cast<std::size_t>(got->w) * 4),
                  0)
            << c.text << " row " << y;
      SDL_FreeSurface(got);
    }
    SDL_FreeSurface(want);
    TTF_CloseFont(direct);
  }
  TextShaper missing(TextShaper::Fonts{"/nonexistent/NoSuchFont.ttf", fonts.arabic, 1});
  EXPECT_EQ(missing.Font(TextShaper::Face::Latin, 40, false), nullptr);
  EXPECT_NE(missing.Font(TextShaper::Face::Arabic, 40, true), nullptr);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

// Each face is one font resized between texts: whatever was shaped before, at whatever size and
// in whichever direction, a text draws exactly what a new shaper draws it as first, and no more
// than the two fonts stay open.
TEST(TextShaperFonts, ResizedFontsDrawWhatNewFontsDraw) {
  struct Case {
    const char* text;
    int size;
  };
  const Case cases[] = {{"سکوله", 64},  {"Huruf Jawi", 40},  {"بوڠا ١٢٣", 26},
                        {"kucing", 94}, {"سکوله", 18},       {"Mula ڤد ١٠", 53},
                        {"kucing", 40}, {"Huruf Jawi", 103}, {"سکوله", 64}};
  TextShaper shared;
  for (const Case& c : cases) {
    SDL_Surface* got = shared.Render(c.text, c.size, 0.5f, 0);
    TextShaper fresh;
    SDL_Surface* want = fresh.Render(c.text, c.size, 0.5f, 0);
    ASSERT_NE(want, nullptr) << c.text;
    EXPECT_TRUE(SamePixels(got, want)) << c.text << " at " << c.size;
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
    EXPECT_LE(shared.openFonts(), 2u);
  }
  shared.CloseFonts();
  EXPECT_EQ(shared.openFonts(), 0u);
}

}  // namespace
}  // namespace taman
