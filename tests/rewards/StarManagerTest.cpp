// The star wallet: every change reaches the store with an explicit save, survives the process
// being killed, and the label follows the wallet, not the store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "AwardProbe.hpp"
#include "RewardsTestSupport.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::rewardstest {
namespace {

using ::testing::ElementsAre;

// An in-memory store that writes down what it is asked to do.
class RecordingStore : public PreferenceStore {
 public:
  explicit RecordingStore(std::vector<std::string>& calls) : calls_(calls) {}
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  int GetInt(std::string_view key) const override { return inner_->GetInt(key); }
  float GetFloat(std::string_view key) const override { return inner_->GetFloat(key); }
  std::string GetString(std::string_view key) const override { return inner_->GetString(key); }
  void SetInt(std::string_view key, int value) override {
    calls_.push_back(std::string(key) + " = " + std::to_string(value));
    inner_->SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    calls_.push_back(std::string(key) + " = " + std::to_string(value));
    inner_->SetFloat(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    calls_.push_back(std::string(key) + " = " + std::string(value));
    inner_->SetString(key, value);
  }
  void Save() override { calls_.push_back("save"); }

 private:
  std::vector<std::string>& calls_;
  std::unique_ptr<PreferenceStore> inner_ = PreferenceStore::InMemory();
};

TEST(StarManagerStore, EveryChangeIsStoredAndSavedAtOnce) {
  std::vector<std::string> calls;
  auto world = MakeWorld(std::make_unique<RecordingStore>(calls));
  ASSERT_TRUE(world->scenes().LoadNow("wallet")) << world->scenes().lastError();
  world->Step(kDt);
  StarManager& wallet = *StarManager::Instance();
  calls.clear();

  wallet.IncreaseStar(3);
  wallet.DecreaseStar(1);
  wallet.DecreaseStar(10);  // never below 0
  wallet.IncreaseStar(2);
  wallet.SaveStar(7);
  wallet.SaveStar();
  EXPECT_THAT(calls,
              ElementsAre("Total Star Collected = 3", "save", "Total Star Collected = 2", "save",
                          "Total Star Collected = 0", "save", "Total Star Collected = 2", "save",
                          "Total Star Collected = 7", "save", "Total Star Collected = 2", "save"));
}

class StarManagerTest : public RewardsWorld {
 protected:
  void Open(int stored) {
    Set(w.prefs(), kTotalStarCollected, stored);
    Load("wallet");
    Steps(1);
  }
  StarManager& Wallet() { return Comp<StarManager>("_SCRIPTS_"); }
  std::string Shown() { return Comp<Text>("Canvas/Stars").text; }
};

TEST_F(StarManagerTest, LoadsTheStoredTotalOnItsFirstFrameAndShowsIt) {
  Open(12);
  EXPECT_EQ(Wallet().totalStar, 12);
  EXPECT_EQ(Shown(), "12");
  Wallet().IncreaseStar(3);
  Steps(1);
  EXPECT_EQ(Shown(), "15");
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 15);
}

TEST_F(StarManagerTest, DecreaseNeverGoesBelowZero) {
  Open(3);
  Wallet().DecreaseStar(10);
  Steps(1);
  EXPECT_EQ(Wallet().totalStar, 0);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 0);
  EXPECT_EQ(Shown(), "0");
}

TEST_F(StarManagerTest, SaveStarWithANumberStoresItButTheLabelKeepsTheWallet) {
  Open(2);
  Wallet().SaveStar(7);
  Steps(5);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 7);
  EXPECT_EQ(Wallet().totalStar, 2);
  EXPECT_EQ(Shown(), "2");
  // The next wallet created reads the stored number.
  Load("wallet");
  Steps(1);
  EXPECT_EQ(Shown(), "7");
}

// A credit that arrives before the wallet's first frame adds to the stored total.
TEST_F(StarManagerTest, IncreaseBeforeTheFirstFrameAddsToTheStoredTotal) {
  Set(w.prefs(), kTotalStarCollected, 10);
  Load("wallet");
  Wallet().IncreaseStar(3);
  Steps(1);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 13);
  EXPECT_EQ(Shown(), "13");
}

TEST_F(StarManagerTest, AdditionsSaturateInsteadOfWrappingToANegativeWallet) {
  Open(2147483000);
  Wallet().IncreaseStar(1000);
  EXPECT_EQ(Wallet().totalStar, 2147483647);
  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), 2147483647);
}

// Durability: a child process adds stars to a file store and is killed with SIGKILL as soon as
// the call returns; the stars must be in the file when it is opened again.
class StarManagerCrash : public ::testing::Test {
 protected:
  StarManagerCrash()
      : dir_(std::filesystem::temp_directory_path() /
             ("taman-rewards-crash-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ClipRoot();  // written here, so the killed child leaves no folder of its own behind
  }
  ~StarManagerCrash() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path Store() const { return dir_ / "prefs.sqlite"; }

  // Runs `act` in a child over a world on the file store, then kills the child with SIGKILL the
  // moment it reports that `act` has returned.
  template <class Act>
  void RunAndKill(Act act) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      int code = 0;
      try {
        auto world = MakeWorld(PreferenceStore::Open(Store()));
        if (!world->scenes().LoadNow("award")) ::_exit(2);
        world->Step(kDt);
        if (!act(*world)) code = 3;
      } catch (...) {
        code = 4;
      }
      const char report = static_cast<char>(code);
      if (::write(pipeFds[1], &report, 1) != 1) ::_exit(5);
      for (;;) ::pause();  // waits for the parent's SIGKILL
    }
    ::close(pipeFds[1]);
    char report = 1;
    ASSERT_EQ(::read(pipeFds[0], &report, 1), 1);
    ::close(pipeFds[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(report, 0) << "the child failed before the kill";
  }

  std::filesystem::path dir_;
};

TEST_F(StarManagerCrash, StarsAddedBeforeAKillAreInTheReopenedStore) {
  {
    auto store = PreferenceStore::Open(Store());
    Set(*store, kTotalStarCollected, 4);
    store->Save();
  }
  RunAndKill([](World&) {
    StarManager::Instance()->IncreaseStar(3);
    return true;
  });
  std::string notice;
  auto reopened = PreferenceStore::Open(Store(), &notice);
  EXPECT_TRUE(notice.empty()) << notice;
  EXPECT_EQ(Get(*reopened, kTotalStarCollected), 7);
}

TEST_F(StarManagerCrash, AQuizAwardKilledRightAfterItsCreditKeepsTheStars) {
  RunAndKill([](World& w) {
    w.Find("Game")->GetComponent<AwardProbe>()->Begin(2);
    // Two stars: credited four seconds on, in frame 240.
    for (int frame = 1; frame <= 4 * kFps; ++frame) w.Step(kDt);
    return StarManager::Instance()->totalStar == 2;
  });
  auto reopened = PreferenceStore::Open(Store());
  EXPECT_EQ(Get(*reopened, kTotalStarCollected), 2);
}

}  // namespace
}  // namespace taman::rewardstest
