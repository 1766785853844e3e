// Children kept apart while the app runs: each child's wallet, narrator and paintings folder are
// theirs alone, across a change of child and a restart; the "siapa main" chooser after the
// preloader, and home's way back to it, only when several children play.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ShellTestSupport.hpp"
#include "platform/Assets.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"
#include "shell/ChildSession.hpp"
#include "shell/PrefKeys.hpp"
#include "shell/ProfileChooser.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own and a World on the shipped assets, while told collects,
// in order, the child ids the session reports. The painting store is one object for the whole
// process, so the fixture notes its folder at the start and puts it back at the end; otherwise the
// next test would inherit a deleted folder.
class ProfileSession : public ::testing::Test {
 protected:
  // The test's name and the clock's tick count together keep two runs, or two tests, from sharing
  // a folder.
  ProfileSession()
      : dir_(fs::temp_directory_path() /
             ("taman-session-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))),
        w(AssetsAt(TAMAN_SOURCE_DIR "/assets")) {
    w.assets().AddRoot(TAMAN_GENERATED_DIR);
    std::string error;
    EXPECT_TRUE(w.scenes().LoadSceneList(&error)) << error;
    savedFolder_ = PaintingStore::Shared().folder();
  }
  ~ProfileSession() override {
    // Flushing comes first, while the store still points at this test's folder and the folder
    // still exists.
    PaintingStore::Shared().Flush();
    PaintingStore::Shared().SetFolder(savedFolder_);
    std::error_code ec;
    // The error_code form reports a failed delete in ec; an exception leaving a destructor would
    // end the whole test run.
    fs::remove_all(dir_, ec);
  }
  ProfileLayout Layout() const {
    auto layout = ProfileLayout::ForDataDir(dir_);
    return layout;
  }
  // A session over the data folder, as the app makes one at start-up.
  std::unique_ptr<ChildSession> Start() {
    auto s = std::make_unique<ChildSession>(Profiles::Open(Layout()));
    s->MakeActive();
    // The callback goes in before Begin, because Begin reports the child it opens: tests expect
    // told to hold that id as soon as Start returns. It captures the fixture, so a session must
    // not outlive the test.
    s->SetOnChildChanged([this](int id) { told.push_back(id); });
    s->Begin(w);
    return s;
  }
  void Load(std::string_view scene) {
    // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
    // after a failed load.
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
    Steps(2);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  // Gives -1 when there is no star manager, so a missing one is not mistaken for an empty wallet
  // of 0.
  int Wallet() {
    Ref<StarManager> stars = StarManager::Instance();
    return stars ? stars->totalStar : -1;
  }

  fs::path dir_;
  fs::path savedFolder_;
  World w;
  std::vector<int> told;
};

TEST_F(ProfileSession, AStarEarnedByOneChildIsNotInAnothersWallet) {
  auto session = Start();
  const int ali = session->profiles().Add("Ali", Profiles::AvatarChoices()[1]).id;
  // The single 1 comes from start-up; adding Ali does not make him the open child.
  EXPECT_EQ(told, std::vector<int>{1});

  Load("home");
  ASSERT_EQ(Wallet(), 0);
  StarManager::Instance()->IncreaseStar(3);
  Set(w.prefs(), kVoiceActor, 2);
  EXPECT_EQ(PaintingStore::Shared().folder(), dir_ / "paintings");

  ASSERT_TRUE(session->Switch(w, ali));
  Load("home");
  EXPECT_EQ(Wallet(), 0) << "Ali's wallet holds the first child's stars";
  EXPECT_FALSE(w.prefs().HasKey(kVoiceActor.name));
  EXPECT_EQ(PaintingStore::Shared().folder(),
            dir_ / "children" / std::to_string(ali) / "paintings");
  // One star for Ali against three for the first child makes a mix-up visible in either direction.
  StarManager::Instance()->IncreaseStar(1);

  ASSERT_TRUE(session->Switch(w, 1));
  Load("home");
  EXPECT_EQ(Wallet(), 3);
  EXPECT_EQ(Get(w.prefs(), kVoiceActor), 2);
  EXPECT_EQ((std::vector<int>{1, ali, 1}), told);

  // After a restart each store still holds its own child's stars, and the child last chosen is
  // the one opened.
  ASSERT_TRUE(session->Switch(w, ali));
  // The old session must be gone before the new one opens the same folder, and told is emptied so
  // that it shows just what the restart reports.
  session.reset();
  told.clear();
  auto again = Start();
  EXPECT_EQ(told, std::vector<int>{ali});
  Load("home");
  EXPECT_EQ(Wallet(), 1);
  // Read straight from the file while Ali's store is the open one: the first child's three stars
  // are on disk under the one-child path.
  EXPECT_EQ(Get(*PreferenceStore::Open(dir_ / "prefs.db"), kTotalStarCollected), 3);
}

TEST_F(ProfileSession, ChildrenWithoutFilesKeepTheirStarsApartToo) {
  // Built without Start, so no callback is set and the layout has no files. The 5 must therefore
  // survive in memory while Ali's store is the open one.
  ChildSession session(Profiles::Open(ProfileLayout::InMemory()));
  session.Begin(w);
  const int ali = session.profiles().Add("Ali", Profiles::AvatarChoices()[1]).id;
  Set(w.prefs(), kTotalStarCollected, 5);
  ASSERT_TRUE(session.Switch(w, ali));
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 0);
  ASSERT_TRUE(session.Switch(w, 1));
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 5);
}

TEST_F(ProfileSession, ANewChildHearsSoundsAtTheVolumeInUse) {
  auto session = Start();
  Load("preloader");  // the sound service writes the first-run defaults into the first store
  ASSERT_TRUE(w.prefs().HasKey(kFirstTime.name));
  Set(w.prefs(), kSfxVolume, 0.7f);
  const int ali = session->profiles().Add("Ali", Profiles::AvatarChoices()[1]).id;
  ASSERT_TRUE(session->Switch(w, ali));
  // The sound settings follow to the new child, 0.7 for effects and music on, while the star count
  // starts at 0.
  EXPECT_FLOAT_EQ(Get(w.prefs(), kSfxVolume), 0.7f);
  EXPECT_EQ(Get(w.prefs(), kMusicStatus), 1);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 0);
}

TEST_F(ProfileSession, RemovingTheChildPlayingOpensAnotherAndDeletesTheirFiles) {
  auto session = Start();
  const int ali = session->profiles().Add("Ali", Profiles::AvatarChoices()[1]).id;
  ASSERT_TRUE(session->Switch(w, ali));
  Set(w.prefs(), kTotalStarCollected, 4);
  const fs::path aliStore = session->profiles().PrefsFileOf(ali);
  // Without this check the later test for a deleted file would also pass if the file had never
  // been made.
  ASSERT_TRUE(fs::exists(aliStore));

  const auto removed = session->Remove(w, ali);
  ASSERT_TRUE(removed.ok) << removed.reason;
  EXPECT_EQ(session->openId(), 1);
  EXPECT_EQ(told.back(), 1);
  EXPECT_FALSE(fs::exists(aliStore));
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 0);
  EXPECT_FALSE(session->Remove(w, 1).ok) << "the last child stays";
}

TEST_F(ProfileSession, ThePreloaderOpensHomeForOneChildAndTheChooserForSeveral) {
  auto session = Start();
  Load("preloader");
  // Nothing is tapped here: the preloader has to move on by itself within these 120 frames.
  Steps(120);
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
  // FindAny returns the avatar even though it is switched off, so a hidden avatar and a missing
  // one give different failures.
  SceneObject* avatar = FindAny(w, "Canvas/ChildAvatar");
  ASSERT_NE(avatar, nullptr);
  EXPECT_FALSE(avatar->activeSelf()) << "with one child home looks as it always did";

  ASSERT_TRUE(session->profiles().Add("Ali", Profiles::AvatarChoices()[3]).ok);
  Load("preloader");
  Steps(120);
  EXPECT_EQ(w.scenes().activeSceneName(), "siapa main");

  // The back key leaves the chooser for home, with the child who played last.
  w.input().QueueBackKey();
  Steps(3);
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
  EXPECT_EQ(session->openId(), 1);
}

TEST_F(ProfileSession, TheChooserShowsEachChildAndATapOpensTheirThingsThenHome) {
  auto session = Start();
  auto& profiles = session->profiles();
  ASSERT_TRUE(profiles.Rename(1, "Hana").ok);
  const int ali = profiles.Add("Ali", Profiles::AvatarChoices()[3]).id;
  ASSERT_TRUE(profiles.Add("Siti", Profiles::AvatarChoices()[4]).ok);
  Set(w.prefs(), kSfxVolume, 1.0f);
  Load("siapa main");

  // The first child was renamed and two were added, so tiles 1 to 3 are on and 4 to 6 stay off.
  for (int i = 1; i <= 6; ++i) {
    SceneObject* tile = FindAny(w, "Canvas/Tiles/Tile" + std::to_string(i));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->activeSelf(), i <= 3) << i;
  }
  SceneObject* second = FindAny(w, "Canvas/Tiles/Tile2");
  EXPECT_EQ(second->Find("Name")->GetComponent<Text>()->text, "Ali");
  const Image* picture = second->Find("Avatar")->GetComponent<Image>();
  ASSERT_TRUE(picture->picture);
  EXPECT_NE(picture->picture->path().string().find(Profiles::AvatarChoices()[3]),
            std::string::npos);

  auto* chooser = w.FindObjectOfType<ProfileChooser>();
  ASSERT_NE(chooser, nullptr);
  // Choose counts from 0 while the tiles are named from 1, so Choose(1) is Tile2, Ali.
  chooser->Choose(1);
  chooser->Choose(2);  // a second tap while the first is on its way changes nothing
  EXPECT_TRUE(w.log().Contains("siapa main: Ali"));
  EXPECT_FALSE(w.log().Contains("siapa main: Siti"));
  EXPECT_TRUE(chooser->GetComponent<SoundSource>()->isPlaying());
  // No frame has run since the tap: the child is switched inside Choose, and just the change of
  // scene waits for the frames below.
  EXPECT_EQ(session->openId(), ali);
  EXPECT_EQ(told.back(), ali);

  Steps(60);
  EXPECT_EQ(w.scenes().activeSceneName(), "home");
  SceneObject* avatar = FindAny(w, "Canvas/ChildAvatar");
  ASSERT_NE(avatar, nullptr);
  EXPECT_TRUE(avatar->activeSelf());
  const Image* shown = avatar->Find("Avatar")->GetComponent<Image>();
  ASSERT_TRUE(shown->picture);
  EXPECT_NE(shown->picture->path().string().find(Profiles::AvatarChoices()[3]), std::string::npos);
}

// Outer spaces go, inner runs become one underscore and capitals become small, so " Nur  Iman "
// gives nur_iman. A name with dots and a slash, or in Arabic letters, gives an empty path, so
// typed text can't lead out of the names folder.
TEST(ProfileChooserNames, ANameClipIsLookedForOnlyForPlainNames) {
  EXPECT_EQ(ProfileChooser::NameClipPath(" Nur  Iman "), "audio/names/nur_iman.wav");
  EXPECT_EQ(ProfileChooser::NameClipPath("Ali"), "audio/names/ali.wav");
  EXPECT_EQ(ProfileChooser::NameClipPath("../x"), "");
  EXPECT_EQ(ProfileChooser::NameClipPath("\u0639\u0644\u064A"), "");
}

}  // namespace
}  // namespace taman::testing
