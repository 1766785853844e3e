// A round of the letter-collection game made from a word of the tables: which words a script can
// play, the slots, glyphs and clips the round gives the controller (left to right for Rumi, right
// to left for Jawi), no word again among the last few, the word spoken at both ends, and the
// script switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "LettersTestKit.hpp"
#include "learning/LearningRecord.hpp"
#include "letters/KumpulHurufRound.hpp"
#include "letters/KumpulHurufWords.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/Random.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/render/WorldText.hpp"

namespace taman::letterstest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Script = KumpulHurufWords::Script;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<KumpulHurufWords::Word> FixtureWords(Script script,
                                                 std::vector<std::string>* skipped = nullptr) {
  const std::string dir = TAMAN_TEST_DIR "/letters/content/";
  std::string error;
  auto words = KumpulHurufWords::FromTables(
      ReadText(dir + "kata.tsv"),
      ReadText(dir + (script == Script::jawi ? "jawi.tsv" : "rumi.tsv")), script, 3, 6, &error,
      skipped);
  EXPECT_EQ(error, "");
  return words;
}

std::vector<std::string> Ids(const std::vector<KumpulHurufWords::Letter>& letters) {
  std::vector<std::string> out;
  for (const auto& l : letters) out.push_back(l.id);
  return out;
}

TEST(KumpulHurufWords, EachScriptSplitsItsOwnSpellingAndLeavesOutWhatItCannotPlay) {
  struct Case {
    Script script;
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> letters;
  };
  const Case cases[] = {
      // kutikan has seven Rumi letters, ab two; ekor has letters the tables lack.
      {Script::rumi,
       {"ikan", "buku", "batu", "ubi"},
       {{"i", "k", "a", "n"}, {"b", "u", "k", "u"}, {"b", "a", "t", "u"}, {"u", "b", "i"}}},
      // In Jawi, in reading order; kutikan is six letters there and plays.
      {Script::jawi,
       {"ikan", "buku", "batu", "ubi", "kutikan"},
       {{"alif", "ya", "kaf", "nun"},
        {"ba", "wau", "kaf", "wau"},
        {"ba", "alif", "ta", "wau"},
        {"alif", "wau", "ba", "ya"},
        {"kaf", "wau", "ta", "ya", "kaf", "nun"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KumpulHurufWords::Name(c.script));
    std::vector<std::string> skipped;
    const auto words = FixtureWords(c.script, &skipped);
    ASSERT_EQ(words.size(), c.words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].id, c.words[i]);
      EXPECT_THAT(Ids(words[i].letters), ElementsAreArray(c.letters[i])) << words[i].id;
    }
    EXPECT_EQ(skipped.size(), 7 - c.words.size());
  }
  // What a bubble shows: the small Rumi letter, the Jawi letter standing alone.
  EXPECT_EQ(FixtureWords(Script::rumi)[0].letters[0].glyph, "i");
  EXPECT_EQ(FixtureWords(Script::jawi)[0].letters[1].glyph, "ي");
}

TEST(KumpulHurufWords, ATableWithoutItsColumnGivesNoWordAndSaysWhich) {
  std::string error;
  EXPECT_TRUE(KumpulHurufWords::FromTables("id\trumi\nikan\tikan\n", "id\tcapital\na\tA\n",
                                           Script::rumi, 3, 6, &error)
                  .empty());
  EXPECT_THAT(error, HasSubstr("'small'"));
  EXPECT_TRUE(KumpulHurufWords::FromTables("id\tjawi_x\n", "id\tletter\tisolated\n", Script::jawi,
                                           3, 6, &error)
                  .empty());
  EXPECT_THAT(error, HasSubstr("kata.tsv has no column 'jawi'"));
}

TEST(KumpulHurufWords, TheShippedTablesSpellEveryJawiWordWithKnownLetters) {
  const Assets assets({std::filesystem::path(TAMAN_SOURCE_DIR "/assets")});
  const std::string kata = ReadText(assets.Resolve("content/kata.tsv"));
  for (const Script script : {Script::rumi, Script::jawi}) {
    SCOPED_TRACE(KumpulHurufWords::Name(script));
    std::vector<std::string> skipped;
    std::string error;
    const auto words = KumpulHurufWords::FromTables(
        kata,
        ReadText(assets.Resolve(std::string("content/") + KumpulHurufWords::Name(script) + ".tsv")),
        script, 3, 6, &error, &skipped);
    EXPECT_EQ(error, "");
    EXPECT_GE(words.size(), 20u);
    // Only length leaves a word out (rama-rama's dash and Jawi ٢ are no letters); a Jawi letter
    // missing from jawi.tsv would silently shorten the game's word list.
    for (const std::string& why : skipped) {
      if (why.rfind("rama_rama:", 0) != 0) {
        EXPECT_THAT(why, HasSubstr("letters, outside"));
      }
    }
    auto has = [&](const char* id) {
      return std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.id == id; });
    };
    EXPECT_TRUE(has("ikan"));
    EXPECT_TRUE(has("kucing"));
    EXPECT_FALSE(has("matahari"));
  }
}

constexpr const char* kVoices[] = {"v0", "v1", "v2"};

// The round's scene, with narration clips for every Rumi letter in all three voices, for the Jawi
// letters in voice 0 only, and the words in voice 0.
class Round : public LettersWorld {
 protected:
  Round() {
    w.assets().AddRoot(clips_.root);
    w.random().Seed(11);
  }
  void LoadRound(bool jawi) {
    w.prefs().SetInt(KumpulHurufRound::kScriptKey, jawi ? 1 : 0);
    Load("kumpul_round");
  }
  KumpulHurufRound& TheRound() { return Comp<KumpulHurufRound>("Game"); }

  struct Clips {
    Clips() {
      root =
          std::filesystem::temp_directory_path() / ("letters-round-" + std::to_string(::getpid()));
      for (const char* v : kVoices) {
        const auto dir = root / "audio/narration" / v;
        std::filesystem::create_directories(dir);
        for (const char* l : {"a", "b", "i", "k", "n", "t", "u"})
          WriteWav(dir / (std::string("huruf_rumi_") + l + ".wav"));
      }
      const auto v0 = root / "audio/narration/v0";
      for (const char* l : {"alif", "ba", "ta", "kaf", "nun", "wau", "ya"})
        WriteWav(v0 / (std::string("huruf_jawi_") + l + ".wav"));
      for (const char* word : {"ikan", "buku", "batu", "ubi", "kutikan"})
        WriteWav(v0 / (std::string("kata_") + word + ".wav"));
    }
    ~Clips() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
  } clips_;
};

TEST_F(Round, FillsTheControllerFromTheWordInReadingOrder) {
  for (const bool jawi : {false, true}) {
    SCOPED_TRACE(jawi ? "jawi" : "rumi");
    LoadRound(jawi);
    KumpulHurufRound& round = TheRound();
    MiniGameKumpulHuruf& game = Game();
    const auto& letters = round.word().letters;
    ASSERT_GE(letters.size(), 3u);
    const std::size_t n = letters.size();
    EXPECT_EQ(round.jawiRound(), jawi);
    ASSERT_EQ(game.setOfAlphabets.size(), n);
    ASSERT_EQ(game.listOfQuestionGo.size(), n);
    EXPECT_EQ(Obj("Word").childCount(), n);
    for (const auto* clips :
         {&game.clipHuruf, &game.clipHurufVoiceActor2, &game.clipHurufVoiceActor3}) {
      EXPECT_EQ(clips->size(), n);
    }

    // Slot i shows letter i; it starts empty and 1.4 from its neighbour, rightward for Rumi,
    // leftward for Jawi, the picture just before the first slot.
    const float step = jawi ? -1.4f : 1.4f;
    for (std::size_t i = 0; i < n; ++i) {
      SceneObject& slot = *game.listOfQuestionGo[i];
      SceneObject& glyph = *slot.child(1);
      EXPECT_EQ(glyph.GetComponent<VectorRenderer>()->picture, game.setOfAlphabets[i]);
      EXPECT_FALSE(glyph.activeSelf()) << "slot " << i << " is not empty";
      EXPECT_THAT(game.setOfAlphabets[i]->text(), HasSubstr(">" + letters[i].glyph + "<"));
      EXPECT_NEAR(slot.position().y, 4, 1e-4);
      if (i > 0) {
        EXPECT_NEAR(slot.position().x - game.listOfQuestionGo[i - 1]->position().x, step, 1e-4);
      }
    }
    const float first = game.listOfQuestionGo.front()->position().x;
    const float picture = Obj("WordPicture").position().x;
    EXPECT_NEAR(picture - first, -step / 1.4f * round.pictureGap, 1e-4);
    // Picture and slots together are centred on the row.
    const float last = game.listOfQuestionGo.back()->position().x;
    EXPECT_NEAR((std::min(picture, last) + std::max(picture, last)) / 2, 0, 1e-4);

    // Narration: the letter's own clip; Jawi names only where such clips exist (voice 0 here).
    const std::string prefix = jawi ? "huruf_jawi_" : "huruf_rumi_";
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_TRUE(game.clipHuruf[i]);
      EXPECT_EQ(game.clipHuruf[i]->name(), prefix + letters[i].id);
      EXPECT_EQ(static_cast<bool>(game.clipHurufVoiceActor3[i]), !jawi);
    }
    // The switch shows the other script.
    EXPECT_EQ(Comp<WorldText>("Switch").text, jawi ? "a" : "ج");
  }
}

TEST_F(Round, NoWordComesBackAmongTheLastTwoAndTheSeedReplaysTheRounds) {
  // Four Rumi words and two kept back: every round is one of the other two.
  auto play = [&](int rounds) {
    std::vector<std::string> ids;
    for (int i = 0; i < rounds; ++i) {
      Load("kumpul_round");
      ids.push_back(TheRound().word().id);
    }
    return ids;
  };
  const std::vector<std::string> ids = play(24);
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], ids[i - 1]) << "round " << i;
    if (i >= 2) {
      EXPECT_NE(ids[i], ids[i - 2]) << "round " << i;
    }
  }
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 4u) << "a word never came";
  EXPECT_EQ(KumpulHurufRound::Recent(w.prefs(), false),
            (std::vector<std::string>{ids[22], ids[23]}));

  w.prefs().SetString(KumpulHurufRound::kRecentRumiKey, "");
  w.random().Seed(11);
  EXPECT_EQ(play(24), ids) << "the same seed and history give the same rounds";
}

TEST(KumpulHurufRoundChoice, WithEveryWordRecentItOnlyAvoidsTheLastOne) {
  const auto words = FixtureWords(Script::rumi);
  Random random(5);
  std::vector<std::string> recent{"ikan", "buku", "batu", "ubi"};
  for (int i = 0; i < 50; ++i) {
    const auto& pick = words[KumpulHurufRound::Choose(words, recent, 10, random)];
    EXPECT_NE(pick.id, recent.back());
    recent.push_back(pick.id);
  }
}

TEST_F(Round, TheWordIsSpokenAtTheStartAndOnceMoreWhenComplete) {
  LoadRound(false);
  const std::string clip = "kata_" + TheRound().word().id;
  auto spoken = [&] { return LogCount("say " + TheRound().word().id); };
  Steps(1);
  EXPECT_THAT(Playing(), ::testing::Contains(clip));
  EXPECT_EQ(spoken(), 1u);
  const int n = static_cast<int>(TheRound().word().letters.size());
  ASSERT_TRUE(StepUntil([&] { return Game().totalCorrectAnswer == n; }, 60));
  Seconds(KumpulHurufRound::kWordAgainDelay - 2.0 / 60);
  EXPECT_EQ(spoken(), 1u);
  Seconds(2.0 / 60);
  EXPECT_EQ(spoken(), 2u);
  EXPECT_THAT(Playing(), ::testing::Contains(clip));
  Seconds(5);
  EXPECT_EQ(spoken(), 2u);
}

TEST_F(Round, TheSwitchStartsARoundInTheOtherScriptAndIsRemembered) {
  LoadRound(false);
  TheRound().SwitchScript();
  Seconds(KumpulHurufRound::kSwitchDelay - 1.0 / 60);
  EXPECT_FALSE(TheRound().jawiRound()) << "the switch's pop is cut short";
  Steps(1);
  EXPECT_TRUE(TheRound().jawiRound());
  EXPECT_EQ(w.prefs().GetInt(KumpulHurufRound::kScriptKey), 1);
  Load("kumpul_round");
  EXPECT_TRUE(TheRound().jawiRound()) << "the choice is kept for the next visit";
  TheRound().SwitchScript();
  Seconds(KumpulHurufRound::kSwitchDelay);
  EXPECT_FALSE(TheRound().jawiRound());
}

TEST_F(Round, ASceneWhoseRoundCannotBeMadeIsRefused) {
  struct Fault {
    const char* field;
    nlohmann::json value;
    const char* message;
  };
  const Fault faults[] = {
      {"minLetters", 7, "no range of letters"},
      // The fixture's longest Jawi word has six letters, its longest Rumi word four.
      {"minLetters", 5, "no rumi word to play"},
      {"slotTemplate", nullptr, "slotTemplate is not set"},
  };
  const auto file = clips_.root / "edited.json";
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.message);
    std::ifstream in(TAMAN_TEST_DIR "/letters/scenes/kumpul_round.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& o : scene["objects"])
      if (o["name"] == "Game") o["components"][1][f.field] = f.value;
    std::ofstream(file) << scene.dump(1);
    EXPECT_FALSE(w.scenes().LoadFile(file, "edited"));
    EXPECT_THAT(w.scenes().lastError(), HasSubstr(f.message));
    EXPECT_THAT(w.scenes().lastError(), HasSubstr("KumpulHurufRound"));
  }
}

}  // namespace
}  // namespace taman::letterstest

namespace taman::letterstest {
namespace {

// Recorded from this fixture at seed 11 before the rounds knew of the learning record.
constexpr const char* kRoundsBefore = "ikan ubi buku batu ikan buku ubi batu buku ubi ikan buku ";

TEST_F(Round, SwitchOffTheSeedReplaysTheRoundsItAlwaysPlayed) {
  std::string ids;
  for (int i = 0; i < 12; ++i) {
    Load("kumpul_round");
    ids += TheRound().word().id + " ";
  }
  EXPECT_EQ(ids, kRoundsBefore);
}

TEST_F(Round, EachWordCollectedIsAnAnswerAndAMissedOneComesBackFollowingProgress) {
  std::int64_t now = 1'800'000'000'000;
  auto owned = LearningRecord::InMemory([&now] { return now; });
  LearningRecord& record = *owned;
  LearningRecord::Attach(w, std::move(owned));
  w.prefs().SetInt(kFollowProgressKey, 1);
  std::vector<std::string> ids;
  std::vector<bool> missed;
  for (int i = 0; i < 9; ++i) {
    Load("kumpul_round");
    const std::string id = TheRound().word().id;
    ids.push_back(id);
    // A word met for the first time has a letter that gets past the child.
    const bool miss = std::find(ids.begin(), ids.end() - 1, id) == ids.end() - 1;
    missed.push_back(miss);
    if (miss) Game().lettersMissed = 1;
    w.Step(kDt);
    for (std::size_t k = 0; k < TheRound().word().letters.size(); ++k) Game().CheckAnswer();
    w.Step(kDt);
    now += 60'000;
  }
  std::string all;
  for (const auto& id : ids) all += id + " ";
  const std::vector<taman::Answer> answers = record.Answers("1");
  ASSERT_EQ(answers.size(), ids.size()) << all;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(answers[i].item, "kata:" + ids[i]);
    EXPECT_EQ(answers[i].firstTry, !missed[i]) << "round " << i;
    EXPECT_EQ(answers[i].activity, "kumpul_round");
    // The rule of the game still holds: not one of the last two words.
    if (i >= 1) {
      EXPECT_NE(ids[i], ids[i - 1]) << all;
    }
    if (i >= 2) {
      EXPECT_NE(ids[i], ids[i - 2]) << all;
    }
  }
  // Missed at round r, kept back for two rounds, then it is the first to come back.
  for (std::size_t i = 0; i + 3 < ids.size(); ++i) {
    if (missed[i]) {
      EXPECT_EQ(ids[i + 3], ids[i]) << "round " << i << ": " << all;
    }
  }
}

}  // namespace
}  // namespace taman::letterstest
