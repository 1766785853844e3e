// Scene data beyond the limits the deck relies on (a voice without a name clip, a card without
// words, one syllable colour, no particle template, templates missing a part, an index outside
// the deck): each operation that meets it does nothing more, says so in one log line naming the
// component and the index, and the rest of the scene goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "DeckTestKit.hpp"
#include "audio/VoiceActorManager.hpp"
#include "flashcards/IsLoaded.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace decktest;

class FaultyDeck : public DeckWorld {
 protected:
  // Compares whole lines, so the component, index and totals in a message must all match. The
  // count, unlike a plain search, also reveals a message that is repeated.
  [[nodiscard]] int Count(const std::string& line) {
    const auto& lines = w.log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(FaultyDeck, NarrationBeyondTheCardsClipsPlaysNothingAndTheSequenceGoesOn) {
  Load("faulty");
  // The voice is selected before the tap because narration uses the voice chosen at that time.
  // Card 0 has one name clip, so voice 1 is past its end; the empty clip list below shows that
  // voice 0 is not used in its place.
  VoiceActorManager::Instance()->SetVoiceActor(1);
  Tap("Canvas/SayName");
  EXPECT_EQ(Count("GameManager: PlayAudioClipAlphabet: card 0 has no name clip for voice 1 "
                  "(1 configured)"),
            1);
  EXPECT_TRUE(watch->clips.empty());

  VoiceActorManager::Instance()->SetVoiceActor(0);
  const double t = Tap("Canvas/SayWord");
  // The word is due one second after the name, so 1.5 s is past the step that finds no word. The
  // name must still have played, and the missing word gets its own log line.
  StepTo(t, 1.5);
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"a_0"}));
  EXPECT_EQ(Count("GameManager: PlayAudioClipAlphabetAndWord: card 0 has no word to narrate"), 1);
}

TEST_F(FaultyDeck, ABuildSkipsTheMissingPartsAndKeepsTheRest) {
  Load("faulty");
  deck->flashCardIndex = 1;
  const double t = BuildFirstCard();
  EXPECT_EQ(Count("GameManager: pictureGo has no child 1"), 1);
  auto faces = Children("Canvas/Picture");
  ASSERT_EQ(faces.size(), 1u) << "the face is built without its illustration";
  EXPECT_EQ(faces[0]->GetComponent<Image>()->color, deck->flashCard[1].color);

  // Three tiles come at 0, 1 and 2 s, so all are present by 3.5 s even though one of them finds no
  // colour.
  StepTo(t, 3.5);
  std::vector<Color> colours;
  for (SceneObject* tile : Children("Canvas/SukuKata"))
    colours.push_back(tile->child(0)->GetComponent<Text>()->color);
  const Color red = deck->color[0];
  // The middle tile asks for colour 1, which is not configured, and keeps the template's colour.
  // The expected value is read from the tile itself, so the later comparison with red is what
  // proves it was not coloured. The size check avoids indexing a list that is too short.
  const Color templateGrey = colours.size() == 3 ? colours[1] : Color{};
  EXPECT_EQ(colours, (std::vector<Color>{red, templateGrey, red}));
  EXPECT_NE(templateGrey, red);
  EXPECT_EQ(Count("GameManager: no syllable colour at index 1 (1 configured)"), 1);
  EXPECT_TRUE(w.log().Contains("Generate lepas function generate word"));
}

TEST_F(FaultyDeck, ACelebrationWithoutATemplateAndAButtonWithoutItsIndicatorAreReportedOnce) {
  Load("faulty");
  // Changes the mode after loading, so the same card is built the way the letter scene does it.
  // There the burst falls due 2 s after the build, which the 3 s wait covers.
  deck->learnType = GameManager::LearnType::aplhabets;
  deck->flashCardIndex = 1;
  const double t = BuildFirstCard();
  StepTo(t, 3);
  EXPECT_EQ(Count("GameManager: no particle burst 0 (0 templates, 0 lifetimes)"), 1);
  EXPECT_TRUE(watch->bursts.empty());
  EXPECT_TRUE(watch->clips.empty()) << "no confetti without its burst";
  EXPECT_EQ(Count("GameManager: btnAutoPlay has no child 2 to show while auto-play is off"), 1)
      << "once, not every frame";
  EXPECT_FALSE(deck->isLoaded) << "the scene went on and released the card";
}

TEST_F(FaultyDeck, AnIndexOutsideTheDeckBuildsNothing) {
  Load("faulty");
  deck->flashCardIndex = 5;
  const double t = BuildFirstCard();
  EXPECT_TRUE(w.log().Contains("GameManager: GenerateColor: no card at index 5 (2 in the deck)"));
  // Gives delayed steps time to run, so the empty parents below also rule out a tile or picture
  // that would arrive late.
  StepTo(t, 2);
  EXPECT_TRUE(Children("Canvas/Alphabet").empty());
  EXPECT_TRUE(Children("Canvas/Picture").empty());
  EXPECT_TRUE(Children("Canvas/SukuKata").empty());
  // Narration checks the index on its own, separately from the build, and names its own operation
  // in the log.
  Tap("Canvas/SayName");
  EXPECT_TRUE(
      w.log().Contains("GameManager: PlayAudioClipAlphabet: no card at index 5 (2 in the deck)"));
  EXPECT_TRUE(watch->clips.empty());
}

TEST(ReleaseHook, WithoutADeckControllerItOnlySaysSo) {
  World w;
  auto& hook = w.CreateObject("_SCRIPTS_").AddComponent<IsLoaded>();
  // The instance is shared by the whole program, not held by this World. The test has meaning just
  // when no controller from an earlier test remains, so it stops here if one does.
  ASSERT_FALSE(GameManager::Instance());
  hook.IsLoadedFinish();
  EXPECT_TRUE(w.log().Contains("IsLoaded: IsLoadedFinish: there is no GameManager"));
}

}  // namespace
}  // namespace taman
