// What the builders of the numbers, colours and words modes make, and when: the number pictures
// and their animations, the syllable tiles with their colours, audio types and grid cell size,
// the word rebuild, the glyph and swatch, and the celebration bursts that follow.
#include <gtest/gtest.h>

#include "DeckTestKit.hpp"
#include "audio/PlayAudioAlphabet.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/GridLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace decktest;

// Returns readable text in each failure case, so a mismatch shows what was wrong: "(no image)" for
// a null object or one without an Image, "(none)" for an Image with no picture set. Otherwise it
// gives the file name without its folder, such as "apple.svg".
std::string PictureName(SceneObject* o) {
  auto* image = o ? o->GetComponent<Image>() : nullptr;
  if (!image) return "(no image)";
  return image->picture ? image->picture->path().filename().string() : "(none)";
}

// Tests here follow one pattern: Build returns the time of the build frame, and later checks step
// to offsets from that time. Since Build loads the scene again, one test can run several cards in
// a loop.
class CardBuild : public DeckWorld {
 protected:
  // Builds card `index` of a scene's deck with the start button; returns the build's time.
  double Build(std::string_view scene, int index) {
    // Load must come first because it sets `deck`; an index written before it would go to the
    // previous scene's controller. The index must in turn be set before the start button is
    // tapped, since the build reads it.
    Load(scene);
    deck->flashCardIndex = index;
    return BuildFirstCard();
  }
  [[nodiscard]] Vector2 CellSize() const {
    return Object("Canvas/SukuKata")->GetComponent<GridLayoutGroup>()->cellSize;
  }
  [[nodiscard]] std::vector<std::string> TileTexts() const {
    std::vector<std::string> out;
    // Relies on the tile layout: the first child of a tile holds its Text. The result follows
    // child order, which the tests compare with syllable order.
    for (SceneObject* tile : Children("Canvas/SukuKata"))
      out.push_back(tile->child(0)->GetComponent<Text>()->text);
    return out;
  }
  // Finds the picture by its position under the parent, so picture 0 is the first one added. A
  // null child counts as not animating, which means a false result alone does not prove that the
  // picture exists; the tests check the child count separately.
  [[nodiscard]] bool Animating(std::size_t picture) {
    SceneObject* p = Object("Canvas/Picture")->child(picture);
    return p && w.tweens().IsPlaying(*p, "appear");
  }
};

// A card at index n shows n + 1 pictures, so index 0 gives one. The picture is there in the build
// frame, while its animation and the word wait 0.1 s.
TEST_F(CardBuild, NumberCardAtIndexZeroShowsOnePictureAnimatedAfterATenthThenTheWord) {
  const double t = Build("numbers", 0);
  auto glyph = Children("Canvas/Alphabet");
  ASSERT_EQ(glyph.size(), 1u);
  EXPECT_EQ(PictureName(glyph[0]->child(2)), "glyph_1.svg");
  ASSERT_EQ(Children("Canvas/Picture").size(), 1u);
  EXPECT_EQ(PictureName(Children("Canvas/Picture")[0]->child(1)), "apple.svg");
  EXPECT_FALSE(Animating(0));

  // Stops one frame short of the due time; the single step that follows lands on it. This pair
  // pins the delay to the exact frame instead of to a range.
  StepTo(t, 0.1 - kDt);
  EXPECT_FALSE(Animating(0));
  EXPECT_TRUE(Children("Canvas/Word").empty());
  Steps(1);  // 0.1 s after the build
  EXPECT_TRUE(Animating(0));
  EXPECT_EQ(Children("Canvas/Word").size(), 1u) << "the word follows at once";
  EXPECT_EQ(Children("Canvas/WordBahasa").size(), 1u);
  EXPECT_EQ(Children("Canvas/Picture").size(), 1u);
}

// Index 4 gives five pictures, added at 0, 0.1, 0.2, 0.3 and 0.4 s. The animations run on a slower
// schedule from 0.5 to 4.5 s, and the word arrives with the last of them.
TEST_F(CardBuild, NumberCardAtIndexFourAddsFivePicturesATenthApartThenAnimatesOneASecond) {
  const double t = Build("numbers", 4);
  std::vector<std::size_t> counts;
  for (int i = 0; i < 5; ++i) {
    // For i = 0 the target is the build frame itself, so the first picture must exist without any
    // further step.
    StepTo(t, 0.1 * i);
    counts.push_back(Children("Canvas/Picture").size());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5}));

  // The animations start 0.5, 1.5, ... 4.5 s after the build, each on its own picture.
  for (int i = 0; i < 5; ++i) {
    // For i = 2 this checks the frame before 2.5 s and then 2.5 s itself. Testing picture i by its
    // own index also catches an animation started on the wrong picture.
    StepTo(t, 0.5 + i - kDt);
    EXPECT_FALSE(Animating(static_cast<std::size_t>(i))) << "picture " << i << " too early";
    Steps(1);
    EXPECT_TRUE(Animating(static_cast<std::size_t>(i))) << "picture " << i;
  }
  EXPECT_EQ(Children("Canvas/Picture").size(), 5u);
  ASSERT_EQ(Children("Canvas/WordBahasa").size(), 1u) << "the word comes with the last animation";
  EXPECT_EQ(Children("Canvas/WordBahasa")[0]->child(0)->GetComponent<Text>()->text, "lima");
  EXPECT_TRUE(deck->isLoaded) << "locked until the word text's entrance calls the hook";

  // The word picture and the word text each start a burst 5 s later.
  const double wordTime = t + 4.5;
  // The word came at 4.5 s, so the bursts are due 9.5 s after the build. Counting the 5 s from the
  // build instead would make them appear too early and fail the empty check.
  StepTo(wordTime, 5 - kDt);
  EXPECT_TRUE(watch->bursts.empty());
  Steps(1);
  ASSERT_EQ(watch->bursts.size(), 2u);
  EXPECT_NEAR(watch->bursts[0].time, wordTime + 5, 1e-6);
  // The watcher has been noting clips since the scene was loaded and nothing cleared its list, so
  // this equality also shows that the build started no narration.
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"confetti", "confetti"}));
}

// The expected width follows the syllable count of the last word: 210 for one, 105 for two and 70
// for three. Four syllables stay at 70, and so does a card with no tiles. The height is 50
// throughout.
TEST_F(CardBuild, SyllableTilesComeOneASecondAndTheLastWordSetsTheCellSize) {
  // `tiles` lists the syllables of all the card's words in order, while `cell` depends on the last
  // word alone. Card 3 separates the two: its four tiles would suggest 70, but the two syllables
  // of its last word give 105.
  struct Case {
    int card;
    std::vector<std::string> tiles;
    Vector2 cell;
  };
  const Case cases[] = {
      {0, {"me", "rah"}, {105, 50}},
      {1, {"ke", "la", "bu"}, {70, 50}},
      {2, {"ke", "hi", "ja", "uan"}, {70, 50}},
      {4, {"hijau"}, {210, 50}},
      {5, {}, {70, 50}},
      {3, {"me", "rah", "jam", "bu"}, {105, 50}},  // two words: both tiled, the last decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.card));
    const double t = Build("colours", c.card);
    // Tile i is due i seconds after the build, so the first is made in the build frame. A card
    // without syllables skips this loop and is checked just by the lines below it.
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
      StepTo(t, static_cast<double>(i));
      EXPECT_EQ(Children("Canvas/SukuKata").size(), i + 1) << "tile " << i;
    }
    // Waits half a second past the moment when one more tile would have come. With four tiles,
    // made at 0 to 3 s, the check is at 4.5 s, so a surplus tile would show up in the list.
    StepTo(t, static_cast<double>(c.tiles.size()) + 0.5);
    EXPECT_EQ(TileTexts(), c.tiles);
    EXPECT_EQ(CellSize(), c.cell);
    EXPECT_TRUE(w.log().Contains("Generate lepas function generate word"));
  }
}

// A tile gets a syllable type only where a tap can say that syllable: the first word's first
// three syllables with a clip. The others keep the template's type (here `word`).
TEST_F(CardBuild, TilesGetSyllableTypesOnlyForTheFirstWordsSpokenSyllables) {
  using T = PlayAudioAlphabet::AudioType;
  // `types` holds one entry per tile, so its size also tells how long to wait for the tiles. `why`
  // labels a failure with the rule that the row covers.
  const struct {
    int card;
    const char* why;
    std::vector<T> types;
  } cases[] = {
      {2,
       "four syllables with clips: the fourth has no operation",
       {T::syllable_one, T::syllable_two, T::syllable_three, T::word}},
      {3,
       "one clip for the first word; the second word is not narrated",
       {T::syllable_one, T::word, T::word, T::word}},
      {0, "no syllable clips at all", {T::word, T::word}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const double t = Build("colours", c.card);
    StepTo(t, static_cast<double>(c.types.size()) + 0.5);
    std::vector<T> types;
    std::vector<Color> colours;
    // Types and colours are gathered in child order, so entry i belongs to syllable i across all
    // the words of the card.
    for (SceneObject* tile : Children("Canvas/SukuKata")) {
      types.push_back(tile->GetComponent<PlayAudioAlphabet>()->audioType);
      colours.push_back(tile->child(0)->GetComponent<Text>()->color);
    }
    EXPECT_EQ(types, c.types);
    // Tile colours alternate between the deck's first two: even positions take colour 0 and odd
    // ones colour 1. Card 2 is used because its four tiles show the pair repeating.
    if (c.card == 2) {
      const Color a = deck->color[0], b = deck->color[1];
      EXPECT_EQ(colours, (std::vector<Color>{a, b, a, b}));
    }
  }
}

TEST_F(CardBuild, AColourCardHasASwatchFaceAndTilesButNoWordAndNoBurst) {
  const double t = Build("colours", 0);
  auto swatch = Children("Canvas/Alphabet");
  ASSERT_EQ(swatch.size(), 1u);
  EXPECT_EQ(swatch[0]->name(), "Swatch");
  // The swatch carries the card's colour on its first child, whereas the card face carries it on
  // its own Image.
  EXPECT_EQ(swatch[0]->child(0)->GetComponent<Image>()->color, deck->flashCard[0].color);
  ASSERT_EQ(Children("Canvas/Picture").size(), 1u);
  SceneObject* face = Children("Canvas/Picture")[0];
  EXPECT_EQ(face->GetComponent<Image>()->color, deck->flashCard[0].color);
  EXPECT_EQ(PictureName(face->child(1)), "apple.svg");
  EXPECT_EQ(face->child(1)->GetComponent<Image>()->color, Color::White())
      << "left as in the template";
  // Eight seconds leaves room for what must not happen. The tiles come at 0 and 1 s, so a word
  // shown at 2 s with a burst 5 s later would already have been noticed.
  StepTo(t, 8);
  EXPECT_EQ(Children("Canvas/SukuKata").size(), 2u);
  EXPECT_TRUE(Children("Canvas/Word").empty());
  EXPECT_TRUE(Children("Canvas/WordBahasa").empty());
  EXPECT_TRUE(watch->bursts.empty());
  EXPECT_TRUE(watch->clips.empty());
}

// The parts are checked straight after the build with no step between, so glyph, word picture and
// word text must all be made in the build frame. The two bursts come from the picture and the
// text.
TEST_F(CardBuild, AWordCardRebuildsItsWordFromTheSyllablesAndCelebratesTwiceAfterFiveSeconds) {
  const double t = Build("words", 0);
  auto glyph = Children("Canvas/Alphabet");
  ASSERT_EQ(glyph.size(), 1u);
  EXPECT_EQ(glyph[0]->localPosition(), Vector3{}) << "placed at the template's own position";
  EXPECT_EQ(PictureName(glyph[0]->child(2)), "glyph_a.svg");
  EXPECT_EQ(glyph[0]->child(2)->GetComponent<Image>()->color, Color::Black());
  auto picture = Children("Canvas/Word");
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(PictureName(picture[0]->child(0)), "word_kuda.svg");
  EXPECT_EQ(picture[0]->child(0)->GetComponent<Image>()->color, (Color{0, 0, 0, 1}));
  auto text = Children("Canvas/WordBahasa");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]->child(0)->GetComponent<Text>()->text, "kuda") << "not the configured kudakuda";
  // The rebuilt word is also stored in the deck's card, replacing the configured one, and not just
  // shown on screen.
  EXPECT_EQ(deck->flashCard[0].words[0].word, "kuda");
  EXPECT_TRUE(Children("Canvas/SukuKata").empty());

  StepTo(t, 5 - kDt);
  EXPECT_TRUE(watch->bursts.empty());
  Steps(1);
  ASSERT_EQ(watch->bursts.size(), 2u);
  for (const auto& burst : watch->bursts) {
    EXPECT_NEAR(burst.time, t + 5, 1e-6);
    EXPECT_EQ(burst.name, "PE_Confetti (SceneObject)");
  }
  EXPECT_EQ(deck->spawnPosition, (Vector3{0, 4, 0}));
}

// Both words go through the same two objects, so the last one is what remains visible. The first
// word is never seen in the result, yet its stored text must be rebuilt as well.
TEST_F(CardBuild, ACardWithTwoWordsShowsTheSecondWordAndRebuildsBoth) {
  Build("words", 1);
  auto picture = Children("Canvas/Word");
  auto text = Children("Canvas/WordBahasa");
  ASSERT_EQ(picture.size(), 1u) << "one object for all the words";
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(PictureName(picture[0]->child(0)), "word_sun.svg");
  EXPECT_EQ(text[0]->child(0)->GetComponent<Text>()->text, "sepak");
  EXPECT_EQ(deck->flashCard[1].words[0].word, "bola");
  EXPECT_EQ(deck->flashCard[1].words[1].word, "sepak");
}

}  // namespace
}  // namespace taman
