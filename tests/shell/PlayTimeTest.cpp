// The daily time limit in scene time: only activities count, the rest screen comes when the
// day's minutes are played and stays until the next day or a parent's gate.
#include <gtest/gtest.h>

#include "CornerTestKit.hpp"
#include "shell/PlayTime.hpp"

namespace taman::testing {
namespace {

class PlayTimeLimit : public ShippedWorld {
 protected:
  PlayTimeLimit() : keeper(PlayTimeKeeper::Ensure(w)) {}
  void SetLimit(int minutes) { Set(w.prefs(), kDailyLimitMinutes, minutes); }
  // Seconds of scene time in half-second frames.
  void Play(double seconds) { Steps(static_cast<int>(seconds * 2), 0.5f); }
  PlayTimeKeeper& keeper;
};

TEST_F(PlayTimeLimit, OnlyActivitiesCountAndTheLimitOpensTheRestScreen) {
  SetLimit(15);
  Load("home");
  Play(600);
  EXPECT_EQ(PlayedToday(w) + keeper.pending(), 0) << "home is no activity";
  Load("kenal warna");
  Play(15 * 60 - 5);
  EXPECT_EQ(Scene(), "kenal warna");
  EXPECT_NEAR(PlayedToday(w) + keeper.pending(), 895, 1);
  Play(6);
  EXPECT_EQ(Scene(), "rehat");
  EXPECT_EQ(PlayedToday(w), 900) << "the day's time is in the record";
  EXPECT_EQ(&PlayTimeKeeper::Ensure(w), &keeper) << "one keeper survives the scene changes";

  // The rest screen stays, also over a long wait, and counts nothing.
  Play(1800);
  EXPECT_EQ(Scene(), "rehat");
  EXPECT_EQ(PlayedToday(w), 900);
  // An activity opened anyway (a script, a stale button) goes straight back to rest.
  Load("kenal nombor");
  Play(1);
  EXPECT_EQ(Scene(), "rehat");

  // The next morning the child may play again.
  now += kDayMs;
  Play(1);
  EXPECT_EQ(Scene(), "home");
  Load("kenal warna");
  Play(60);
  EXPECT_EQ(Scene(), "kenal warna");
  const auto days = record().PlayTimeByDay(record().CurrentChild(), 2, Today(w));
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].seconds, 900);
  EXPECT_NEAR(days[1].seconds + keeper.pending(), 60, 1);
}

TEST_F(PlayTimeLimit, APassedGateLetsTheChildPlayOnForTheRestOfTheDay) {
  SetLimit(15);
  record().AddPlayTime(record().CurrentChild(), Today(w), 15 * 60);
  Load("kenal warna");
  Play(1);
  ASSERT_EQ(Scene(), "rehat");
  TapOn(w, "Canvas/IbuBapa");
  PassGate(w);
  Steps(2);
  EXPECT_EQ(Scene(), "home");
  Load("kenal warna");
  Play(120);
  EXPECT_EQ(Scene(), "kenal warna");
  // Lifted for that day only.
  now += kDayMs;
  record().AddPlayTime(record().CurrentChild(), Today(w), 15 * 60);
  Play(1);
  EXPECT_EQ(Scene(), "rehat");
}

TEST_F(PlayTimeLimit, AChildWhoTapsTheParentsButtonStaysAtRest) {
  SetLimit(30);
  record().AddPlayTime(record().CurrentChild(), Today(w), 30 * 60);
  Load("kenal warna");
  Play(1);
  ASSERT_EQ(Scene(), "rehat");
  TapOn(w, "Canvas/IbuBapa");
  HoldGateButton(w, 60);  // a tap-length press
  TapOn(w, GatePath(w) + "/Card/Close");
  Play(30);
  EXPECT_EQ(Scene(), "rehat");
}

TEST_F(PlayTimeLimit, WithoutALimitNothingStopsPlay) {
  for (int minutes : {0, -5}) {
    SetLimit(minutes);
    Load("kenal warna");
    Play(2 * 3600);
    EXPECT_EQ(Scene(), "kenal warna") << minutes;
  }
  EXPECT_NEAR(PlayedToday(w) + keeper.pending(), 4 * 3600, 2);
}

}  // namespace
}  // namespace taman::testing
