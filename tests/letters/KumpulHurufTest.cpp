// The letter-collection controller on the fixture scene: letters sent one at a time and collected
// through Box2D trigger contacts with the character, the landing (tints, sounds, bursts), the
// narration voice, the award at the end, and a touched letter counted only once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LettersTestKit.hpp"
#include "audio/VoiceActorManager.hpp"
#include "letters/FlashCardKumpulHuruf.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "rewards/StarManager.hpp"

namespace taman::letterstest {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

class KumpulHuruf : public LettersWorld {
 protected:
  // Steps until the count of collected letters reaches `n`; the frame it happened is the last one
  // stepped.
  void CollectUpTo(int n) {
    ASSERT_TRUE(StepUntil([&] { return Game().totalCorrectAnswer >= n; }))
        << "only " << Game().totalCorrectAnswer << " letters collected";
    ASSERT_EQ(Game().totalCorrectAnswer, n);
  }
  const VectorPictureRef& GlyphOf(SceneObject& letter) {
    return letter.child(1)->GetComponent<VectorRenderer>()->picture;
  }
};

TEST_F(KumpulHuruf, SendsEachLetterInTurnAndEndsAfterTheLastOfTheWord) {
  Load();
  MiniGameKumpulHuruf& game = Game();
  const std::size_t letters = game.setOfAlphabets.size();
  ASSERT_EQ(letters, 3u);

  // The first letter comes one second after the scene starts, at the spawn point, with the
  // controller's rotation; the question objects are cleared when it is sent.
  Steps(Frames(1.0));
  EXPECT_EQ(LiveLetters(), 0u);
  EXPECT_TRUE(Obj("Questions").child(0) != nullptr);
  Steps(1);
  ASSERT_EQ(LiveLetters(), 1u);
  EXPECT_EQ(Obj("Questions").childCount(), 0u);
  ExpectNear(Letter()->position(), Obj("Spawn").position());
  EXPECT_NEAR(Letter()->eulerAngles().z, 10, 1e-3);

  for (std::size_t k = 0; k < letters; ++k) {
    Ref<SceneObject> letter = Letter();
    ASSERT_TRUE(letter);
    EXPECT_EQ(game.currentAnswerIndex, static_cast<int>(k));
    EXPECT_EQ(GlyphOf(*letter), game.setOfAlphabets[k]) << "letter " << k;
    EXPECT_FALSE(w.log().Contains("Game Over")) << "before letter " << k;

    CollectUpTo(static_cast<int>(k) + 1);
    EXPECT_EQ(LiveLetters(), 1u) << "only the letter just touched is on the field";
    // It flies to its own slot in half a second; on landing the slot shows the letter and the
    // bubble that brought it goes, the last one too.
    SceneObject& glyph = *game.listOfQuestionGo[k]->child(1);
    Steps(Frames(0.5) - 1);
    ASSERT_TRUE(letter);
    ExpectNear(letter->position(), game.listOfQuestionGo[k]->position(), 0.3f);
    EXPECT_FALSE(glyph.activeSelf()) << "the slot is empty until its letter lands";
    Steps(1);
    EXPECT_FALSE(letter);
    EXPECT_EQ(LiveLetters(), 0u);
    EXPECT_TRUE(glyph.activeSelf());
    if (k + 1 < letters) {
      // The next letter follows one second after the touch.
      Steps(Frames(0.5) - 1);
      EXPECT_EQ(LiveLetters(), 0u);
      Steps(1);
      EXPECT_EQ(LiveLetters(), 1u);
    }
  }
  EXPECT_EQ(LogCount("Game Over"), 1u);
  EXPECT_EQ(LogCount("correct"), letters);

  // Nothing more is sent, and nothing is left over the finished word.
  Seconds(5);
  EXPECT_EQ(LiveLetters(), 0u);
  EXPECT_EQ(game.totalCorrectAnswer, static_cast<int>(letters));
  EXPECT_EQ(game.currentAnswerIndex, static_cast<int>(letters) - 1);
}

TEST_F(KumpulHuruf, LandingTintsTheSlotPlaysTheCollectClipAndBursts) {
  Load();
  CollectUpTo(1);
  SceneObject& slot = Obj("Word/Slot0");
  auto& background = *slot.GetComponent<VectorRenderer>();
  auto& glyph = *slot.child(1)->GetComponent<VectorRenderer>();
  // The touch: a burst of kind 1 where the letter is, no tint yet.
  ASSERT_EQ(Bursts(1).size(), 1u);
  ExpectNear(Bursts(1)[0]->position(), Letter()->position(), 0.05f);
  EXPECT_EQ(background.color, Color::White());
  EXPECT_THAT(Playing(), Not(Contains("collect")));

  Steps(Frames(0.5) - 1);
  EXPECT_EQ(background.color, Color::White()) << "tinted before the flight ended";
  Steps(1);
  EXPECT_EQ(background.color, MiniGameKumpulHuruf::kSlotGreen);
  EXPECT_EQ(glyph.color, MiniGameKumpulHuruf::kGlyphGrey);
  EXPECT_THAT(Playing(), Contains("collect"));
  ASSERT_EQ(Bursts(2).size(), 1u);
  ExpectNear(Bursts(2)[0]->position(), slot.position());
  // The other slots are untouched.
  EXPECT_EQ(Obj("Word/Slot1").GetComponent<VectorRenderer>()->color, Color::White());
}

TEST_F(KumpulHuruf, TheLetterIsCountedOnceEvenWhenTouchedTwice) {
  Load();
  // A second collider tagged "Player" overlaps the letter's path beside the character, so two
  // contacts with the letter begin together.
  SceneObject& fin = w.CreateObject("Fin");
  fin.SetTag("Player");
  fin.SetPosition({0, 0.3f, 0});
  fin.AddComponent<CircleCollider2D>().radius = 0.5f;

  CollectUpTo(1);
  Ref<SceneObject> letter = Letter();
  ASSERT_TRUE(letter);
  EXPECT_FALSE(letter->GetComponent<BoxCollider2D>()->enabled()) << "collider left on";
  EXPECT_FALSE(letter->GetComponent<FlashCardKumpulHuruf>()->flag) << "still drifting";

  // The flying letter crosses the character again, then lands on its slot under it.
  Seconds(0.25);
  ASSERT_TRUE(letter);
  Obj("Player").SetPosition(letter->position());
  Obj("Player").SetPosition(Game().listOfQuestionGo[0]->position());
  Seconds(0.25);
  Steps(10);
  EXPECT_EQ(Game().totalCorrectAnswer, 1);
  EXPECT_EQ(LogCount("correct"), 1u);
  EXPECT_EQ(Game().currentAnswerIndex, 1) << "a second letter was queued";
}

TEST_F(KumpulHuruf, OtherCollidersOnlyWriteTheContactLine) {
  Load();
  SceneObject& weed = w.CreateObject("Weed");
  weed.SetPosition({2, 0, 0});
  weed.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};

  ASSERT_TRUE(StepUntil([&] { return w.log().Contains("Collide!"); }, 3));
  EXPECT_FALSE(w.log().Contains("Collide ikan!"));
  EXPECT_EQ(Game().totalCorrectAnswer, 0);
  const float x = Letter()->position().x;
  Steps(3);
  EXPECT_LT(Letter()->position().x, x) << "the letter stopped at a collider that is not Player";
  CollectUpTo(1);
  EXPECT_EQ(LogCount("Collide ikan!"), 1u);
}

// The letter is spoken in the voice chosen in VoiceActorManager; other ids narrate nothing.
struct VoiceCase {
  int voice;
  const char* clip;  // null: none of the letter clips
};
class KumpulHurufVoice : public KumpulHuruf, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(KumpulHurufVoice, NarratesTheLetterInTheChosenVoice) {
  Load();
  Steps(1);  // the voice manager reads the stored choice on its first frame
  Comp<VoiceActorManager>("_SCRIPTS_").voiceActorId = GetParam().voice;
  CollectUpTo(1);
  std::vector<std::string> narrated;
  for (const std::string& clip : Playing())
    if (clip.rfind("a_v", 0) == 0) narrated.push_back(clip);
  if (GetParam().clip)
    EXPECT_THAT(narrated, ElementsAre(GetParam().clip));
  else
    EXPECT_THAT(narrated, IsEmpty());
  // The game goes on whatever the voice.
  Seconds(1.0);
  EXPECT_EQ(Obj("Word/Slot0").GetComponent<VectorRenderer>()->color,
            MiniGameKumpulHuruf::kSlotGreen);
  EXPECT_EQ(Game().currentAnswerIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Voices, KumpulHurufVoice,
                         ::testing::Values(VoiceCase{0, "a_v0"}, VoiceCase{1, "a_v1"},
                                           VoiceCase{2, "a_v2"}, VoiceCase{3, nullptr},
                                           VoiceCase{-1, nullptr}));

TEST_F(KumpulHuruf, TheWalletGetsThreeStarsBeforeTheStarsAppear) {
  Load();
  StarManager& wallet = Comp<StarManager>("_SCRIPTS_");
  CollectUpTo(2);
  EXPECT_EQ(wallet.totalStar, 0);
  EXPECT_FALSE(Obj("Panel").activeSelf());
  CollectUpTo(3);

  // The frame of the last touch: credited and stored, panel up, no star lit yet.
  EXPECT_EQ(wallet.totalStar, 3);
  EXPECT_EQ(w.prefs().GetInt("Total Star Collected"), 3);
  EXPECT_EQ(Game().totalStar, 3);
  EXPECT_TRUE(Obj("Panel").activeSelf());
  const char* stars[] = {"Panel/StarRow/Star0", "Panel/StarRow/Star1", "Panel/StarRow/Star2"};
  auto lit = [&] {
    int n = 0;
    for (const char* s : stars) n += Obj(s).activeSelf();
    return n;
  };
  EXPECT_EQ(lit(), 0);
  // The last letter is still spoken and still lands.
  EXPECT_THAT(Playing(), Contains("c_v0"));

  // Frames since the touch, and what holds after them: stars at 0.5, 1.5 and 2.5 s, fireworks
  // at 1.3 to 2.5 s, the slot green at 0.5 s.
  int at = 0;
  auto until = [&](double seconds) {
    Steps(Frames(seconds) - at);
    at = Frames(seconds);
  };
  auto fireworks = [&] {
    std::size_t n = 0;
    for (int kind = MiniGameKumpulHuruf::kFireworkFirst; kind < MiniGameKumpulHuruf::kFireworkEnd;
         ++kind)
      n += Bursts(kind).size();
    return n;
  };
  until(0.5 - 1.0 / 60);
  EXPECT_EQ(lit(), 0);
  until(0.5);
  EXPECT_EQ(lit(), 1);
  // Star0 sits at (-1, 0) on the row, which starts to turn in the same frame.
  ASSERT_EQ(Bursts(0).size(), 1u);
  ExpectNear(Bursts(0)[0]->position(), {-1, 0, 0}, 0.15f);
  EXPECT_EQ(Obj("Word/Slot2").GetComponent<VectorRenderer>()->color,
            MiniGameKumpulHuruf::kSlotGreen);
  until(1.3 - 1.0 / 60);
  EXPECT_EQ(fireworks(), 0u);
  until(1.3);
  EXPECT_EQ(fireworks(), 1u);
  EXPECT_THAT(Playing(), Contains("firework")) << "the fireworks play their templates' clip";
  until(1.5);
  EXPECT_EQ(lit(), 2);
  until(2.5);
  EXPECT_EQ(lit(), 3);
  EXPECT_EQ(fireworks(), 5u);
  EXPECT_EQ(wallet.totalStar, 3) << "credited more than once";

  // The closing clips start together at 3.5 s.
  until(3.5 - 1.0 / 60);
  EXPECT_THAT(Playing(), Not(Contains("cheer")));
  until(3.5);
  std::vector<std::string> praise;
  for (const std::string& clip : Playing())
    if (clip.rfind("praise_", 0) == 0) praise.push_back(clip);
  EXPECT_THAT(Playing(), Contains("cheer"));
  EXPECT_EQ(praise.size(), 1u);
  Seconds(5);
  EXPECT_EQ(wallet.totalStar, 3);
}

TEST_F(KumpulHuruf, LeavingDuringTheAwardKeepsTheStars) {
  Load();
  CollectUpTo(3);
  w.scenes().LoadScene("kumpul");  // back into the game, as the replay button does
  Steps(1);
  EXPECT_EQ(w.prefs().GetInt("Total Star Collected"), 3);
  Seconds(4);
  EXPECT_EQ(w.prefs().GetInt("Total Star Collected"), 3);
  EXPECT_EQ(Comp<StarManager>("_SCRIPTS_").totalStar, 3);
}

}  // namespace
}  // namespace taman::letterstest
