// Narration of the current flash card through PlayAudio, and the taps on card parts that ask for
// it (PlayAudioAlphabet), on the fixture deck of player.json: card 0 has three voices and one
// two-syllable word; card 1 has two voices and no words.
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "audio/PlayAudioAlphabet.hpp"
#include "audio/VoiceActorManager.hpp"
#include "flashcards/GameManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

using Type = PlayAudioAlphabet::AudioType;
const std::vector<std::string> kNothing;

class Narration : public PlayerWorld {
 protected:
  GameManager& Deck() { return Comp<GameManager>("_SCRIPTS_"); }
  VoiceActorManager& Voices() { return Comp<VoiceActorManager>("_SCRIPTS_"); }
  // Plays through `op` and returns what it started; earlier clips are left to end first.
  std::vector<std::string> Hear(void (PlayAudio::*op)()) {
    Steps(Frames(1.0));
    (Scripts().*op)();
    return Played();
  }
};

TEST_F(Narration, ATapOnACardPartSpeaksWhatItsTypeSays) {
  auto& tile = Comp<PlayAudioAlphabet>("Tile");
  EXPECT_EQ(tile.audioType, Type::syllable_one) << "named in the scene file";
  const struct {
    Type type;
    std::vector<std::string> heard;
  } cases[] = {{Type::alphabet, {"tamsa"}},      {Type::word, {"word"}},
               {Type::wordArab, {"word_arab"}},  {Type::syllable_one, {"suku_0"}},
               {Type::syllable_two, {"suku_1"}}, {Type::syllable_three, kNothing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Steps(Frames(1.0));
    tile.audioType = c.type;
    NewLog();
    TapScreen(OnScreen(Obj("Tile")));
    EXPECT_EQ(Played(), c.heard);
    if (!c.heard.empty()) {
      // The scene's script object does the playing, at its own place.
      EXPECT_EQ(TempAudios()[0]->position(), (Vector3{0, -3, 0}));
      // One developer line names the file heard, for scripts that check the narration.
      EXPECT_EQ(NewLog(), std::vector<std::string>{"PlayAudioAlphabet on 'Tile': says audio/" +
                                                   c.heard[0] + ".wav"});
    } else {
      // The word has two syllables: the third tile's refusal is logged, not silent.
      EXPECT_EQ(NewLog(), std::vector<std::string>{
                              "PlayAudio on '_SCRIPTS_': PlayAudioClipSukuKataThree: syllable 2 is "
                              "outside the first word's audioSukuKata (2 clips); nothing played"});
    }
  }
  // A press that is released elsewhere is not a tap.
  Steps(Frames(1.0));
  tile.audioType = Type::alphabet;
  PressScreen(OnScreen(Obj("Tile")));
  w.input().QueuePointerMove({40, 40});
  ReleasePointer();
  EXPECT_EQ(Played(), kNothing);
  EXPECT_TRUE(NewLog().empty());
}

TEST_F(Narration, TheChosenVoiceSpeaksEveryNameFromThenOn) {
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipAlphabet), std::vector<std::string>{"tamsa"})
      << "a fresh install narrates with the first voice";
  Voices().SetVoiceActor(2);
  Steps(Frames(1.0));
  TapScreen(OnScreen(Obj("Glyph")));
  EXPECT_EQ(Played(), std::vector<std::string>{"vessa"});

  // A later scene's manager reads the stored choice.
  LoadLater("quiet");
  LoadLater("player");
  Steps(1);
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipAlphabet), std::vector<std::string>{"vessa"});
}

TEST_F(Narration, TheCardIsReadAtTheMomentOfPlaying) {
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipAlphabet), std::vector<std::string>{"tamsa"});
  Deck().flashCardIndex = 1;
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipAlphabet), std::vector<std::string>{"dorvi"});
}

TEST_F(Narration, TheFirstWordsReadingsSyllablesAndThePop) {
  const struct {
    void (PlayAudio::*op)();
    const char* heard;
  } cases[] = {{&PlayAudio::PlayAudioClipWord, "word"},
               {&PlayAudio::PlayAudioClipWordArab, "word_arab"},
               {&PlayAudio::PlayAudioClipSukuKataOne, "suku_0"},
               {&PlayAudio::PlayAudioClipSukuKataTwo, "suku_1"},
               {&PlayAudio::PlayAudioClipPop, "pop"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard);
    EXPECT_EQ(Hear(c.op), std::vector<std::string>{c.heard});
  }
}

TEST_F(Narration, MissingNarrationPlaysNothingAndSaysWhere) {
  const std::string who = "PlayAudio on '_SCRIPTS_': ";
  const struct {
    int card;
    int voice;
    void (PlayAudio::*op)();
    std::string line;
  } cases[] = {
      {1, 2, &PlayAudio::PlayAudioClipAlphabet,
       "PlayAudioClipAlphabet: voice 2 is outside the card's audioAlphabet (2 clips)"},
      {0, 0, &PlayAudio::PlayAudioClipSukuKataThree,
       "PlayAudioClipSukuKataThree: syllable 2 is outside the first word's audioSukuKata (2 "
       "clips)"},
      {1, 0, &PlayAudio::PlayAudioClipWord, "PlayAudioClipWord: card 1 has no words"},
      {1, 0, &PlayAudio::PlayAudioClipSukuKataOne, "PlayAudioClipSukuKataOne: card 1 has no words"},
      {5, 0, &PlayAudio::PlayAudioClipPop,
       "PlayAudioClipPop: card index 5 is outside the deck (2 cards)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Deck().flashCardIndex = c.card;
    Voices().voiceActorId = c.voice;
    NewLog();
    EXPECT_EQ(Hear(c.op), kNothing);
    EXPECT_EQ(NewLog(), std::vector<std::string>{who + c.line + "; nothing played"});
  }
  // The player goes on working.
  Deck().flashCardIndex = 0;
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipWord), std::vector<std::string>{"word"});
}

TEST_F(Narration, WithoutADeckOrAVoiceChoiceNothingIsNarrated) {
  LoadLater("player_at_start");
  Steps(1);
  ASSERT_FALSE(GameManager::Instance());
  ASSERT_FALSE(VoiceActorManager::Instance());
  NewLog();
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipWord), kNothing);
  EXPECT_EQ(Hear(&PlayAudio::PlayAudioClipAlphabet), kNothing);
  EXPECT_EQ(NewLog(), (std::vector<std::string>{
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipWord: there is no GameManager; "
                          "nothing played",
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipAlphabet: there is no "
                          "VoiceActorManager; nothing played"}));
}

}  // namespace
}  // namespace taman::audiotest
