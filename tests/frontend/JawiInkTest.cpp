// Jawi beside Rumi, measured on rendered text: the shaper's Arabic-script scale brings
// Scheherazade's letter body to Andika's x-height, and the shipped cards, laid out from their
// scene files, keep every word and letter inside the card at 1280x720 and 800x600.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Headless.hpp"
#include "frontend/SceneRenderer.hpp"
#include "frontend/TextShaper.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using nlohmann::json;

// Ink of medial letters with no dots, ascenders or tails, and of Rumi "x", in pixels.
int BodyHeight(TextShaper& shaper, int size) {
  int sum = 0;
  for (const char* letter : {"ـسـ", "ـصـ", "ـعـ", "ـمـ", "ـهـ"}) {
    int top = 0, bottom = 0;
    EXPECT_TRUE(shaper.InkRows(letter, size, top, bottom)) << letter;
    sum += top;  // the body stands on the baseline
  }
  return sum / 5;
}

int XHeight(TextShaper& shaper, int size) {
  int top = 0, bottom = 0;
  EXPECT_TRUE(shaper.InkRows("x", size, top, bottom));
  return top;
}

TEST(ArabicScale, BringsTheArabicBodyToTheRumiXHeight) {
  TextShaper::Fonts unscaled;
  unscaled.arabicScale = 1;
  TextShaper plain(unscaled), scaled;
  ASSERT_GT(XHeight(scaled, 120), 0) << "the Latin font did not load";
  // Without the scale the body is well under half the x-height: the fault the scale removes.
  EXPECT_LT(BodyHeight(plain, 120), XHeight(plain, 120) * 0.5);
  EXPECT_GT(scaled.ArabicScale(), 2.0f);
  for (int size : {24, 40, 96}) {
    const int body = BodyHeight(scaled, size), x = XHeight(scaled, size);
    EXPECT_NEAR(body, x, std::max(2.0, x * 0.1)) << "at " << size << " px";
  }
}

// Widths, line heights and wrapping come from the scaled face, so a box that fits the shaped
// text is the box the text is drawn in.
TEST(ArabicScale, MeasurementLineHeightAndWrappingFollowTheScale) {
  TextShaper::Fonts unscaled;
  unscaled.arabicScale = 1;
  TextShaper plain(unscaled), scaled;
  const std::string words = "ميره بيرو كونيڠ";
  const float k = scaled.ArabicScale();
  EXPECT_NEAR(scaled.MeasureLine(words, 40), plain.MeasureLine(words, 40) * k,
              plain.MeasureLine(words, 40) * k * 0.06);
  EXPECT_NEAR(scaled.LineHeight(40, true), plain.LineHeight(40, true) * k,
              plain.LineHeight(40, true) * k * 0.06);
  EXPECT_EQ(scaled.LineHeight(40, false), plain.LineHeight(40, false)) << "Rumi is untouched";

  const int width = plain.MeasureLine(words, 40) + 10;
  EXPECT_EQ(plain.BreakLines(words, 40, width).size(), 1u);
  EXPECT_GT(scaled.BreakLines(words, 40, width).size(), 1u);

  SDL_Surface* s = scaled.Render(words, 40, 0.5f, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, scaled.MeasureLine(words, 40));
  EXPECT_GE(s->h, scaled.LineHeight(40, true) * 9 / 10);
  SDL_FreeSurface(s);

  // In a mixed line the Jawi run is scaled too: "Huruf جاوي" is wider than "Huruf" by the
  // scaled width of the Jawi word.
  EXPECT_NEAR(scaled.MeasureLine("Huruf جاوي", 40),
              scaled.MeasureLine("Huruf ", 40) + scaled.MeasureLine("جاوي", 40), 3);
}

// ---- the shipped cards ---------------------------------------------------------------------

json LoadScene(const std::string& name) {
  std::ifstream in(std::string(TAMAN_SOURCE_DIR) + "/assets/activities/" + name + "/scene.json");
  return json::parse(in, nullptr, false);
}

const json* Named(const json& list, const std::string& name) {
  for (const json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

const json* ComponentOf(const json* o, const std::string& type) {
  if (!o || !o->contains("components")) return nullptr;
  for (const json& c : o->at("components"))
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

const json* Child(const json* o, const std::string& name) {
  return o && o->contains("children") ? Named(o->at("children"), name) : nullptr;
}

Vector2 Pair(const json* rect, const char* field) {
  const json& v = rect->at(field);
  return {v.at(0).get<float>(), v.at(1).get<float>()};
}

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  [[nodiscard]] bool empty() const { return right < 0; }
  [[nodiscard]] int height() const { return bottom - top + 1; }
};

// Pixels of one pure colour (at least half covered) on the dark background.
Box InkOf(SDL_Surface* s, int channel) {
  Box b;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, bl = p & 0xff;
      const int mine = channel == 0 ? r : channel == 1 ? g : bl;
      const int others = channel == 0   ? std::max(g, bl)
                         : channel == 1 ? std::max(r, bl)
                                        : std::max(r, g);
      if (mine < 0x80 || others > 0x60) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

const Color kChannel[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// A label placed as a card part would be: centred at `position` (canvas units, from the
// screen centre) in a `size` rectangle, in one of three pure colours.
Text& Label(testing::Headless& h, SceneObject& canvas, Vector2 position, Vector2 size,
            const json& text, int channel) {
  SceneObject& o = h.world.CreateObject("Label", &canvas);
  o.AddComponent<RectTransform>().SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& label = o.AddComponent<Text>();
  label.fontSize = text.at("fontSize").get<int>();
  label.alignment = TextAnchor::MiddleCenter;
  label.shrinkToFit = text.value("shrinkToFit", false);
  label.color = kChannel[channel];
  return label;
}

// The card's rectangle on screen, inset by `inset` canvas units.
Box CardOnScreen(const Canvas& canvas, int width, int height, Vector2 centre, Vector2 size,
                 float inset) {
  const float k = canvas.scaleFactor();
  Box b;
  b.left = static_cast<int>(width / 2.0f + (centre.x - size.x / 2 + inset) * k);
  b.right = static_cast<int>(width / 2.0f + (centre.x + size.x / 2 - inset) * k);
  b.top = static_cast<int>(height / 2.0f - (centre.y + size.y / 2 - inset) * k);
  b.bottom = static_cast<int>(height / 2.0f - (centre.y - size.y / 2 + inset) * k);
  return b;
}

// The dotted line runs about 30 units in from a card's edge; ink keeps 8 more units clear of it.
constexpr float kClear = 38;

void ExpectInside(const Box& ink, const Box& card, const std::string& what) {
  ASSERT_FALSE(ink.empty()) << what << ": nothing drawn";
  EXPECT_GE(ink.left, card.left) << what;
  EXPECT_LE(ink.right, card.right) << what;
  EXPECT_GE(ink.top, card.top) << what;
  EXPECT_LE(ink.bottom, card.bottom) << what;
}

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {800, 600}};

// A world with one canvas on the fixture's plain scene, drawn at a screen size.
struct Stage {
  explicit Stage(Screen s) : h(7, s.width, s.height, "plain"), screen(s) {
    canvasObject = &testing::AddScreenCanvas(h.world);
    canvas = canvasObject->GetComponent<Canvas>();
  }
  SDL_Surface* Draw() {
    h.backend.renderer()->Render(h.world, screen.width, screen.height);
    return h.backend.surface();
  }
  testing::Headless h;
  Screen screen;
  SceneObject* canvasObject;
  Canvas* canvas;
};

// A letter-card scene's parts: the card face, the big letter's place and its template's text, and
// the deck.
struct LetterCards {
  explicit LetterCards(const std::string& name) : scene(LoadScene(name)) {
    if (scene.is_discarded()) return;
    const json* canvasJson = Named(scene.at("objects"), "Canvas");
    face = ComponentOf(Child(canvasJson, "Picture"), "RectTransform");
    bigAt = ComponentOf(Child(canvasJson, "WordBahasa"), "RectTransform");
    bigTemplate = Named(scene.at("templates"), "WordText");
    bigText = ComponentOf(Child(bigTemplate, "Label"), "Text");
    manager = ComponentOf(Named(scene.at("objects"), "_SCRIPTS_"), "GameManager");
  }
  [[nodiscard]] bool complete() const { return face && bigAt && bigTemplate && bigText && manager; }
  // The big letter placed as the scene places it, in channel 0.
  [[nodiscard]] Text& BigLetter(Stage& stage) const {
    return Label(stage.h, *stage.canvasObject, Pair(bigAt, "anchoredPosition"),
                 Pair(ComponentOf(bigTemplate, "RectTransform"), "sizeDelta"), *bigText, 0);
  }
  // Where the ink must stay on the stage's screen: inside the dotted line of the card face.
  [[nodiscard]] Box Inside(const Stage& stage) const {
    return CardOnScreen(*stage.canvas, stage.screen.width, stage.screen.height,
                        Pair(face, "anchoredPosition"), Pair(face, "sizeDelta"), kClear);
  }

  json scene;
  const json* face = nullptr;
  const json* bigAt = nullptr;
  const json* bigTemplate = nullptr;
  const json* bigText = nullptr;
  const json* manager = nullptr;
};

// Colour cards: the Rumi name in the left tile and its Jawi spelling in the right one, one
// word each, in the tile row the scene places on its panel.
TEST(JawiOnCards, OnAColourCardTheJawiWordIsAtLeastAsTallAsTheRumiAndBothStayInside) {
  const json scene = LoadScene("kenal warna");
  ASSERT_FALSE(scene.is_discarded());
  const json* canvasJson = Named(scene.at("objects"), "Canvas");
  const json* panel = ComponentOf(Child(canvasJson, "Panel"), "RectTransform");
  const json* row = Child(canvasJson, "SukuKata");
  const json* tile = Child(Named(scene.at("templates"), "Syllable"), "Label");
  ASSERT_TRUE(panel && row && tile);
  const json* rowRect = ComponentOf(row, "RectTransform");
  const json* grid = ComponentOf(row, "GridLayoutGroup");
  const json* tileRect = ComponentOf(tile, "RectTransform");
  const json* tileText = ComponentOf(tile, "Text");
  ASSERT_TRUE(rowRect && grid && tileRect && tileText);
  // A one-syllable word's tile is 210 wide (the deck sets that cell size when it lays out).
  const float pitch = (210 + Pair(grid, "spacing").x) / 2;
  const Vector2 rowAt = Pair(rowRect, "anchoredPosition");

  const json* manager = ComponentOf(Named(scene.at("objects"), "_SCRIPTS_"), "GameManager");
  ASSERT_NE(manager, nullptr);
  for (const Screen screen : kScreens) {
    Stage stage(screen);
    Text& rumi = Label(stage.h, *stage.canvasObject, {rowAt.x - pitch, rowAt.y},
                       Pair(tileRect, "sizeDelta"), *tileText, 0);
    Text& jawi = Label(stage.h, *stage.canvasObject, {rowAt.x + pitch, rowAt.y},
                       Pair(tileRect, "sizeDelta"), *tileText, 1);
    for (const json& card : manager->at("flashCard")) {
      const json& words = card.at("words");
      rumi.text = words.at(0).at("sukuKata").at(0).get<std::string>();
      jawi.text = words.at(1).at("sukuKata").at(0).get<std::string>();
      const std::string what = rumi.text + " / " + jawi.text + " at " +
                               std::to_string(screen.width) + "x" + std::to_string(screen.height);
      SDL_Surface* s = stage.Draw();
      const Box r = InkOf(s, 0), j = InkOf(s, 1);
      ASSERT_FALSE(r.empty() || j.empty()) << what;
      EXPECT_GE(j.height(), r.height()) << what;
      if (screen.height == 720)
        std::printf("%s: %d / %d px\n", what.c_str(), r.height(), j.height());
      const Box inside =
          CardOnScreen(*stage.canvas, screen.width, screen.height, Pair(panel, "anchoredPosition"),
                       Pair(panel, "sizeDelta"), kClear);
      ExpectInside(r, inside, what + " (Rumi)");
      ExpectInside(j, inside, what + " (Jawi)");
      EXPECT_LT(r.right, j.left) << what << ": the two words overlap";
    }
  }
}

// Jawi letter cards: the big letter and the row of its four positional forms, drawn as the
// scene places them over its card face.
TEST(JawiOnCards, JawiLetterCardsShowTheFormsAtLeast60PxAndKeepEveryLetterInside) {
  const LetterCards cards("kenal huruf jawi");
  ASSERT_FALSE(cards.scene.is_discarded());
  ASSERT_TRUE(cards.complete());

  // A card's details (its forms) are the template its character names.
  const json& deck = cards.manager->at("flashCard");
  std::vector<const json*> details;
  for (const json& card : deck) {
    const std::string id = card.value("goAnimation", "");
    const json* found = nullptr;
    for (const json& t : cards.scene.at("templates"))
      if (t.value("id", "") == id) found = &t;
    ASSERT_NE(found, nullptr) << "no details for " << card.value("alphabet", "") << " (" << id
                              << ")";
    details.push_back(found);
  }

  for (const Screen screen : kScreens) {
    Stage stage(screen);
    Text& big = cards.BigLetter(stage);
    const Box inside = cards.Inside(stage);
    Text* forms = nullptr;
    int smallest = 1 << 20;
    std::string smallestLetter;
    for (std::size_t i = 0; i < deck.size(); ++i) {
      const json* detail = Child(details[i], "Details");
      const json* row = Child(detail, "Forms");
      const json* rowRect = ComponentOf(row, "RectTransform");
      const json* rowText = ComponentOf(row, "Text");
      ASSERT_TRUE(rowRect && rowText);
      const Vector2 at = Pair(ComponentOf(detail, "RectTransform"), "anchoredPosition") +
                         Pair(rowRect, "anchoredPosition");
      if (!forms)
        forms = &Label(stage.h, *stage.canvasObject, at, Pair(rowRect, "sizeDelta"), *rowText, 1);
      forms->fontSize = rowText->at("fontSize").get<int>();
      forms->shrinkToFit = rowText->value("shrinkToFit", false);
      forms->object().GetComponent<RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, at,
                                                                  Pair(rowRect, "sizeDelta"));
      forms->text = rowText->at("text").get<std::string>();
      big.text = deck.at(i).at("alphabet").get<std::string>();
      const std::string what =
          big.text + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
      SDL_Surface* s = stage.Draw();
      const Box letter = InkOf(s, 0), row4 = InkOf(s, 1);
      ExpectInside(letter, inside, what + " (letter)");
      ExpectInside(row4, inside, what + " (forms)");
      // Hamza does not join: its row is the same small sign four times.
      if (screen.height == 720 && big.text != "ء" && row4.height() < smallest) {
        smallest = row4.height();
        smallestLetter = big.text;
      }
    }
    if (screen.height == 720) {
      EXPECT_GE(smallest, 60) << "the forms of " << smallestLetter;
      std::printf("smallest row of forms at 1280x720: %s, %d px\n", smallestLetter.c_str(),
                  smallest);
    }
  }
}

// The Rumi letter cards: capitals, small letters and a descender ("g") keep clear of the
// dotted line.
TEST(JawiOnCards, RumiLetterCardsKeepDescendersClearOfTheBorder) {
  const LetterCards cards("kenal huruf rumi");
  ASSERT_FALSE(cards.scene.is_discarded());
  ASSERT_TRUE(cards.complete());
  for (const Screen screen : kScreens) {
    Stage stage(screen);
    Text& big = cards.BigLetter(stage);
    const Box inside = cards.Inside(stage);
    for (const json& card : cards.manager->at("flashCard")) {
      big.text = card.at("words").at(0).at("sukuKata").at(0).get<std::string>();
      ExpectInside(
          InkOf(stage.Draw(), 0), inside,
          big.text + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
    }
  }
}

}  // namespace
}  // namespace taman
