// PlayAudio: one-shot clips on TempAudio objects at the stored effects volume, the clip-id
// operations and their stored id, praise, the Instance accessor, and the log line a bad index
// writes instead of playing.
#include <gtest/gtest.h>

#include <set>

#include "PlayerWorld.hpp"
#include "audio/PlayAudioPhysic2d.hpp"
#include "audio/SoundManager.hpp"
#include "platform/PreferenceStore.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::audiotest {
namespace {

// Works on the scene and full effects volume that PlayerWorld::SetUp prepares. Tests start clips
// through Scripts(), then read the clip names from Played() and the objects from TempAudios().
// Both show just the clips whose objects still exist, so a test that wants a clean slate first
// runs enough frames for earlier clips to end.
class Player : public PlayerWorld {
 protected:
  // Needs at least one living TempAudio, because back() on an empty list is undefined. Check
  // Played() or start a clip first.
  SoundSource& Newest() { return *TempAudios().back()->GetComponent<SoundSource>(); }
};

TEST_F(Player, JinglePlaysAtTheStoredVolumeEvenWithEffectsSwitchedOff) {
  SoundManager& sm = SoundManager::Instance(w);
  // Comes before SetSfxVolume so that 0.5, and not a first-run default, is the last volume
  // written.
  sm.InitializeSound();
  sm.SetSfxVolume(0.5f);
  sm.SetOnOffSfx();
  ASSERT_FALSE(sm.SfxOn);

  // PlayAudio goes by the stored volume alone and does not consult SfxOn, unlike
  // SoundManager::PlaySound, which starts nothing while effects are off.
  Scripts().PlayAudioClipJingle();
  ASSERT_EQ(Played(), std::vector<std::string>{"jingle"});
  EXPECT_FLOAT_EQ(Newest().volume, 0.5f);
  EXPECT_TRUE(Newest().isPlaying());
  EXPECT_FALSE(Newest().loop);
  EXPECT_EQ(TempAudios()[0]->position(), (Vector3{0, -3, 0})) << "at the player's own place";
  Scripts().PlayAudioClipCubaLagi();
  EXPECT_EQ(Played(), (std::vector<std::string>{"jingle", "cuba"})) << "clips sound side by side";
}

TEST_F(Player, EachClipTakesTheVolumeStoredWhenItStartsAndGoesAfterItsLength) {
  Set(w.prefs(), kSfxVolume, 0.5f);
  Scripts().PlayAudioClipJingle();  // 0.5 s
  // A Ref turns false when its object is destroyed, so it can still be tested after the clip has
  // gone, where a plain pointer would dangle.
  const Ref<SceneObject> first(TempAudios()[0]);
  Steps(Frames(0.25));
  // Written straight to the store with no call on the player, which shows that the volume is
  // looked up anew for the second clip while the first keeps 0.5.
  Set(w.prefs(), kSfxVolume, 0.1f);
  Scripts().PlayAudioClipCubaLagi();  // 0.25 s
  const Ref<SceneObject> second(TempAudios()[1]);
  EXPECT_FLOAT_EQ(first->GetComponent<SoundSource>()->volume, 0.5f);
  EXPECT_FLOAT_EQ(second->GetComponent<SoundSource>()->volume, 0.1f);

  // Stops one frame short of both ends: the jingle has had 0.25 + 0.25 s less a frame, the second
  // clip 0.25 s less a frame. Together with the single step below, this pins the removal to the
  // exact frame.
  Steps(Frames(0.25) - 1);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  Steps(1);  // 0.5 s after the jingle and 0.25 s after the try-again clip: both done
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(TempAudios().empty());
}

TEST_F(Player, BeforeAnyVolumeIsStoredClipsPlayAtZero) {
  // A separate world is needed because SetUp has already stored a volume of 1.0 in the preferences
  // of w. The fixture's helpers look in w, so the objects are found by hand here.
  World fresh(std::string(TAMAN_TEST_DIR "/audio"));
  fresh.assets().AddRoot(ClipRoot());
  ASSERT_TRUE(fresh.scenes().LoadSceneList());
  ASSERT_TRUE(fresh.scenes().LoadNow("player"));
  fresh.Step(kDt);
  fresh.Find("_SCRIPTS_")->GetComponent<PlayAudio>()->PlayAudioClipJingle();
  // The new clip's object is the last root of the scene; the name check that follows makes sure it
  // is not some other object.
  const SceneObject* temp = fresh.roots().back().get();
  ASSERT_EQ(temp->name(), "TempAudio");
  EXPECT_FLOAT_EQ(temp->GetComponent<SoundSource>()->volume, 0.0f);
}

TEST_F(Player, PlayAudioClipWithoutAClipMakesNoObject) {
  Scripts().PlayAudioClip(nullptr);
  Steps(1);
  EXPECT_TRUE(TempAudios().empty());
  // The same call with a real clip does play, so the silence above comes from the null clip.
  Scripts().PlayAudioClip(Scripts().audioJinggle);
  EXPECT_EQ(Played(), std::vector<std::string>{"jingle"});
}

TEST_F(Player, ClipIdOperationsFollowTheStoredId) {
  // id stored by SetAudioClipId → what PlayAudioClipId() and PlayAudioClipId(2) play.
  const struct {
    int stored;
    std::vector<std::string> current, two;
  } cases[] = {
      {1, {"list_1"}, {"list_2"}},
      {0, {"list_0"}, {"list_2"}},
      {-1, {}, {}},  // a negative stored id silences both, whatever id is asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Steps(Frames(1.0));  // let earlier clips end
    Scripts().SetAudioClipId(c.stored);
    EXPECT_EQ(Get(w.prefs(), kAudioClipId), c.stored);
    EXPECT_EQ(Scripts().clipId(), c.stored);
    Scripts().PlayAudioClipId();
    EXPECT_EQ(Played(), c.current);
    Steps(Frames(1.0));
    // An explicit id replaces the stored one but still obeys its sign: with 1 stored this plays
    // list_2, with -1 stored it plays nothing.
    Scripts().PlayAudioClipId(2);
    EXPECT_EQ(Played(), c.two);
  }
  EXPECT_TRUE(NewLog().empty()) << "a negative id is a setting, not a fault";
}

TEST_F(Player, TheStoredIdCarriesToEveryLaterScene) {
  for (const int id : {-1, 2}) {
    SCOPED_TRACE(id);
    Scripts().SetAudioClipId(id);
    // This scene plays the stored id by itself when it starts, so a stored -1 must keep it silent
    // and a stored 2 must give list_2.
    LoadLater("player_at_start");
    Steps(1);
    EXPECT_EQ(Comp<PlayAudio>("_SCRIPTS_").clipId(), id);
    EXPECT_EQ(Played(), id < 0 ? std::vector<std::string>{} : std::vector<std::string>{"list_2"});
    LoadLater("player");
    Steps(1);
  }
}

TEST_F(Player, BadIndicesPlayNothingAndSaySoInTheLog) {
  // The setter accepts an id past the end; it is refused when played. With three clips the valid
  // ids are 0 to 2.
  Scripts().SetAudioClipId(3);
  Scripts().PlayAudioClipId();
  // The stored id must not be negative here, or the two calls below would be silenced without a
  // log line. A negative id passed as an argument is a fault, while a negative stored id is a
  // setting.
  Scripts().SetAudioClipId(0);
  Scripts().PlayAudioClipId(-2);
  Scripts().PlayAudioClipId(7);
  // With an empty list the pick falls to index 0, which is reported like any other index out of
  // range.
  Scripts().audioCompliment.clear();
  Scripts().PlayAudioClipCompliment();
  EXPECT_TRUE(TempAudios().empty());
  EXPECT_EQ(NewLog(), (std::vector<std::string>{
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipId: clip id 3 is outside "
                          "audioClipList (3 clips); nothing played",
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipId: clip id -2 is outside "
                          "audioClipList (3 clips); nothing played",
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipId: clip id 7 is outside "
                          "audioClipList (3 clips); nothing played",
                          "PlayAudio on '_SCRIPTS_': PlayAudioClipCompliment: praise 0 is "
                          "outside audioCompliment (0 clips); nothing played",
                      }));
  // Everything else goes on.
  Scripts().PlayAudioClipId(1);
  Scripts().PlayAudioClipJingle();
  EXPECT_EQ(Played(), (std::vector<std::string>{"list_1", "jingle"}));
}

TEST_F(Player, PraiseIsPickedFromEveryEntryOfTheList) {
  std::set<std::string> heard;
  // If both entries are equally likely, 60 draws miss one of them with a chance of 2 × 0.5^60, so
  // the random pick does not make the test flaky.
  for (int i = 0; i < 60; ++i) {
    Scripts().PlayAudioClipCompliment();
    // No frames run inside the loop, so earlier clips stay listed and back() is the one just
    // started.
    heard.insert(Played().back());
  }
  EXPECT_EQ(heard, (std::set<std::string>{"praise_a", "praise_b"}));
}

TEST_F(Player, InstanceIsTheNewestPlayerStillThere) {
  EXPECT_EQ(PlayAudio::Instance().get(), &Scripts());
  SceneObject& choice = w.CreateObject("Choice");
  // The new player takes over as soon as it is added, before any frame has run.
  PlayAudio& own = choice.AddComponent<PlayAudio>();
  EXPECT_EQ(PlayAudio::Instance().get(), &own);
  w.Destroy(choice);
  Steps(1);
  EXPECT_EQ(PlayAudio::Instance().get(), &Scripts()) << "falls back on the one before";
}

TEST_F(Player, PressingAColliderPlaysItsClipThroughTheInputLayer) {
  PressScreen(OnScreen(Obj("Drum")));
  EXPECT_EQ(Played(), std::vector<std::string>{"tap"});
  // This is the place of _SCRIPTS_, not of the drum.
  EXPECT_EQ(TempAudios()[0]->position(), (Vector3{0, -3, 0})) << "played by PlayAudio::Instance()";
  ReleasePointer();
  EXPECT_EQ(Played().size(), 1u) << "the release plays nothing";
  PressScreen({40, 40});  // on nothing
  ReleasePointer();
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(Player, OnlyThePressKindOfPlayAudioPhysic2dSounds) {
  auto& bell = Comp<PlayAudioPhysic2d>("Bell");
  const struct {
    PlayAudioPhysic2d::MouseType type;
    bool sounds;
  } cases[] = {{PlayAudioPhysic2d::MouseType::down, true},
               {PlayAudioPhysic2d::MouseType::up, false},
               {PlayAudioPhysic2d::MouseType::over, false},
               {PlayAudioPhysic2d::MouseType::exit, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Steps(Frames(1.5));  // the previous clip ends
    // The count below is of living clips, so a leftover from the previous case would be taken for
    // a new sound.
    ASSERT_TRUE(TempAudios().empty());
    bell.mouseType = c.type;
    // A tap both presses and releases, so the "up" kind gets its release and still has to stay
    // silent.
    TapScreen(OnScreen(Obj("Bell")));
    EXPECT_EQ(Played().size(), c.sounds ? 1u : 0u);
    if (c.sounds) {
      EXPECT_EQ(TempAudios()[0]->position(), (Vector3{4, -2, 0})) << "on its own";
    }
  }
}

}  // namespace
}  // namespace taman::audiotest
