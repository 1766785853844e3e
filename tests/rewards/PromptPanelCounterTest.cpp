// The review and new-games panels over repeated loads of their scene on a fresh store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RewardsTestSupport.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "rewards/PermainanTerbaruManager.hpp"
#include "rewards/ReviewManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::rewardstest {
namespace {

using ::testing::ElementsAre;

// Threshold N shows on start N + 1, then each interval is the step longer than the one before:
// review (N = 2, step 10) on 3, 16, 39; new games (N = 0, step 7) on 1, 9, 24, 46.
TEST_F(RewardsWorld, PanelsShowOnTheStartsTheirThresholdsAndStepsGive) {
  std::vector<int> review, newGames;
  for (int start = 1; start <= 50; ++start) {
    Load("prompts");
    Steps(1);
    SceneObject& reviewPanel = Obj("ReviewPanel");
    SceneObject& newPanel = Obj("NewGamesPanel");
    if (reviewPanel.activeSelf()) {
      review.push_back(start);
      EXPECT_TRUE(w.tweens().IsPlaying(reviewPanel, "move in")) << "start " << start;
    }
    if (newPanel.activeSelf()) {
      newGames.push_back(start);
      EXPECT_TRUE(w.tweens().IsPlaying(newPanel, "move in")) << "start " << start;
    }
    if (start == 3) {
      EXPECT_EQ(Get(w.prefs(), kTotalReviewCounter), 12);
      EXPECT_EQ(Get(w.prefs(), kReviewCounter), 0);
    }
  }
  EXPECT_THAT(review, ElementsAre(3, 16, 39));
  EXPECT_THAT(newGames, ElementsAre(1, 9, 24, 46));
  // After start 50: 11 review starts since 39 against 32, 4 new-games starts since 46 against 28.
  EXPECT_EQ(Get(w.prefs(), kReviewCounter), 11);
  EXPECT_EQ(Get(w.prefs(), kTotalReviewCounter), 32);
  EXPECT_EQ(Get(w.prefs(), kPermainanTerbaruCounter), 4);
  EXPECT_EQ(Get(w.prefs(), kTotalPermainanTerbaruCounter), 28);
}

TEST_F(RewardsWorld, EachStartLogsTheCount) {
  Load("prompts");
  Steps(1);
  Load("prompts");
  Steps(1);
  EXPECT_THAT(w.log().lines(),
              ElementsAre("counter = 1", "counter = 1", "counter = 2", "counter = 1"));
}

// The stored threshold wins over the configured one once it exists.
TEST_F(RewardsWorld, AStoredThresholdReplacesTheConfiguredOne) {
  Set(w.prefs(), kTotalReviewCounter, 5);
  Set(w.prefs(), kReviewCounter, 4);
  Load("prompts");
  Steps(1);
  EXPECT_FALSE(Obj("ReviewPanel").activeSelf());  // 5 against 5
  EXPECT_EQ(Comp<ReviewManager>("Prompts").totalCounterNeeded, 5);
  Load("prompts");
  Steps(1);
  EXPECT_TRUE(Obj("ReviewPanel").activeSelf());
  EXPECT_EQ(Get(w.prefs(), kTotalReviewCounter), 15);
}

TEST_F(RewardsWorld, WithoutAPanelTheCountingStillGoesOn) {
  Load("prompts_bare");
  Steps(1);
  EXPECT_EQ(Get(w.prefs(), kTotalReviewCounter), 10);
  EXPECT_EQ(Get(w.prefs(), kReviewCounter), 0);
}

}  // namespace
}  // namespace taman::rewardstest
