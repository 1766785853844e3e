// Narration of the current card (its name in the chosen voice, then its first word a second
// later), the voice-choice labels of the letter scene, and auto-play.
#include <gtest/gtest.h>

#include "DeckTestKit.hpp"
#include "audio/VoiceActorManager.hpp"
#include "platform/ui/Text.hpp"

namespace taman {
namespace {

using namespace decktest;

// Tests start from Ready, which leaves a released card and an empty clip list, so that the clips
// they compare are those started by their own taps.
class Narration : public DeckWorld {
 protected:
  // Letters scene with card `index` built, released and celebrated (its burst and confetti
  // come 2 s after the build).
  void Ready(int index = 0, std::string_view scene = "letters") {
    // Loading again makes Ready usable several times in one test, since the deck, the watcher and
    // the index are then set afresh.
    Load(scene);
    deck->flashCardIndex = index;
    const double t = BuildFirstCard();
    StepTo(t, 2.1);
    ASSERT_FALSE(deck->isLoaded);
    // The confetti clip from the burst at 2 s is already in the list by now. Without this clearing
    // it would come before the narration in each comparison.
    watch->clips.clear();
  }
  [[nodiscard]] std::string Label(std::string_view path) const {
    return Object(path)->GetComponent<Text>()->text;
  }
};

// Name clips last 2.5 s, so a word starting 1 s after the tap overlaps its name. A word that
// waited for the name to end would fail here.
TEST_F(Narration, TheWordStartsOneSecondAfterTheNameWhateverTheNamesLength) {
  struct Case {
    const char* button;
    int card;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"Canvas/SayWord", 0, {"a_0", "epal_word"}},
      {"Canvas/SayArab", 0, {"a_0", "epal_arab"}},
      {"Canvas/SayWord", 2, {"c_0", "matahari_word"}},
      {"Canvas/SayArab", 1, {"b_0"}},  // no Arabic reading: only the name is heard
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on card " + std::to_string(c.card));
    Ready(c.card);
    const double t = Tap(c.button);
    ASSERT_EQ(watch->clips.size(), 1u);
    // The name starts in the frame in which the button is released, which is the time Tap returns,
    // so exact equality holds.
    EXPECT_EQ(watch->clips[0].time, t);
    StepTo(t, 1.0 - kDt);
    EXPECT_EQ(watch->clips.size(), 1u) << "nothing before the second is up";
    StepTo(t, 3);
    EXPECT_EQ(watch->ClipNames(), c.heard);
    if (c.heard.size() == 2) {
      EXPECT_NEAR(watch->clips[1].time, t + 1.0, 1e-6);
    }
  }
}

TEST_F(Narration, EachStepReadsTheCardCurrentWhenItRuns) {
  Ready(0);
  const double t = Tap("Canvas/SayWord");
  // The name of card 0 has already started. The word step looks up the current card when its
  // second is over, so it says the word of card 1 and not the one current at the first tap.
  Tap("Canvas/Next");  // card 1 is current when the word is due
  StepTo(t, 1.5);
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"a_0", "bola_word"}));
}

TEST_F(Narration, TheChosenVoiceNamesTheCardAndIsLabelledOnTheVoiceButtons) {
  Ready(0);
  Steps(1);
  EXPECT_EQ(Label("Canvas/Voice0/Label"), "Used") << "a fresh install narrates in the first voice";
  EXPECT_EQ(Label("Canvas/Voice1/Label"), "Available");
  EXPECT_EQ(Label("Canvas/VoiceName"), "Tamsa");

  Tap("Canvas/Voice2");
  EXPECT_EQ(Label("Canvas/Voice0/Label"), "Available");
  EXPECT_EQ(Label("Canvas/Voice1/Label"), "Available");
  EXPECT_EQ(Label("Canvas/Voice2/Label"), "Used");
  EXPECT_EQ(Label("Canvas/VoiceName"), "Vessa");

  // The digit in a clip name is the voice index, so voice 2 gives a_2 and voice 1 gives a_1.
  // Changing the voice between taps shows that it is read anew for each narration.
  Tap("Canvas/SayName");
  Tap("Canvas/Voice1");
  Tap("Canvas/SayName");
  EXPECT_EQ(watch->ClipNames(), (std::vector<std::string>{"a_2", "a_1"}));
  EXPECT_EQ(Label("Canvas/VoiceName"), "Dorvi");
}

TEST_F(Narration, AutoPlayAdvancesTwoSecondsAfterTheScenesRequestWhileSwitchedOn) {
  Ready(0);
  EXPECT_TRUE(Active("Canvas/AutoPlay/Indicator")) << "shown while auto-play is off";
  Tap("Canvas/AutoPlay");
  EXPECT_TRUE(deck->flagAutoPlay);
  EXPECT_FALSE(Active("Canvas/AutoPlay/Indicator"));

  const double t = Tap("Canvas/Done");
  // One frame before the two seconds are up the card must be unchanged; the next step makes the
  // advance and starts the build.
  StepTo(t, 2 - kDt);
  EXPECT_EQ(deck->flashCardIndex, 0);
  Steps(1);
  EXPECT_EQ(deck->flashCardIndex, 1);
  EXPECT_TRUE(deck->isLoaded) << "the next card is building";

  // A card reached by auto-play must be released by its own entrance, just like one reached with
  // the button.
  StepUntilReleased();
}

TEST_F(Narration, AnAutoPlayAdvanceDueWhileACardBuildsIsRefusedAndNotRetried) {
  Ready(0);
  Tap("Canvas/AutoPlay");
  const double t = Tap("Canvas/Done");
  // Leaves about 0.2 s before the advance is due, which is too short for card 1 to finish
  // building, so the lock is still set at 2 s.
  StepTo(t, 1.8);
  Tap("Canvas/Next");  // card 1 is building when the advance falls due
  ASSERT_TRUE(deck->isLoaded);
  StepTo(t, 2);
  EXPECT_EQ(deck->flashCardIndex, 1);
  // Long after the release the index is still 1. A request that was kept and tried again would
  // have moved the deck to 2 by now.
  StepTo(t, 6);
  EXPECT_EQ(deck->flashCardIndex, 1);
  EXPECT_FALSE(deck->isLoaded);
}

// The switch is on when the request is made and off when the wait ends, so the setting has to be
// looked at again at the end of the two seconds.
TEST_F(Narration, AutoPlaySwitchedOffDuringTheWaitDoesNotAdvance) {
  Ready(0);
  Tap("Canvas/AutoPlay");
  const double t = Tap("Canvas/Done");
  StepTo(t, 1);
  Tap("Canvas/AutoPlay");
  EXPECT_FALSE(deck->flagAutoPlay);
  EXPECT_TRUE(Active("Canvas/AutoPlay/Indicator"));
  StepTo(t, 4);
  EXPECT_EQ(deck->flashCardIndex, 0);
  EXPECT_FALSE(deck->isLoaded);
}

TEST_F(Narration, AutoPlayRequestsDoNothingWhileOffOrAtTheLastCard) {
  Ready(0);
  double t = Tap("Canvas/Done");
  StepTo(t, 3);
  EXPECT_EQ(deck->flashCardIndex, 0) << "auto-play is off";

  // Starts over on the last card with auto-play on, so here it is the end of the deck that stops
  // the advance and not the switch.
  Ready(2);
  Tap("Canvas/AutoPlay");
  t = Tap("Canvas/Done");
  StepTo(t, 3);
  EXPECT_EQ(deck->flashCardIndex, 2);
  EXPECT_FALSE(deck->isLoaded);
}

TEST_F(Narration, AutoPlayConfiguredOnHidesTheIndicatorFromTheFirstFrameAndAdvances) {
  // Load has already run one frame, and the indicator must be hidden by then without any tap on
  // the auto-play button.
  Load("letters_auto");
  EXPECT_FALSE(Active("Canvas/AutoPlay/Indicator"));
  BuildFirstCard();
  StepUntilReleased();
  const double t = Tap("Canvas/Done");
  StepTo(t, 2);
  EXPECT_EQ(deck->flashCardIndex, 1);
}

}  // namespace
}  // namespace taman
