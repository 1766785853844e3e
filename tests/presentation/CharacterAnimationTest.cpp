// Decorative characters: their timers fire the right triggers at the right times, a random pick
// can reach every name, and the scene can bind their operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PresentationTestSupport.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/DefaultAnimationController.hpp"
#include "presentation/PelkaCatAnimationController.hpp"

namespace taman::presentationtest {
namespace {

struct Entry {
  double at;  // seconds after the first frame
  std::string state;
};

// Every state entered on each character over `seconds`, the default state left out.
std::map<std::string, std::vector<Entry>> Record(World& w, double seconds) {
  std::map<std::string, std::vector<Entry>> out;
  w.Step(kDt);
  const double start = w.time().time;
  while (w.time().time - start < seconds) {
    w.Step(kDt);
    for (const char* name : {"Pelka", "Ayam", "Kid"}) {
      const Animator* a = w.Find(name)->GetComponent<Animator>();
      if (a->stateTime() < 1e-9 && a->currentState() != "idle")
        out[name].push_back({w.time().time - start, a->currentState()});
    }
  }
  return out;
}

TEST(CharacterAnimation, TimersFireAfterTheirDelayAndThenAtTheirInterval) {
  auto w = MakeWorld();
  ASSERT_TRUE(LoadFixture(*w, "characters"));
  auto entries = Record(*w, 12);

  // The cat and the chicken: "happy" 1 s after they start, then every 5 s; never a random one.
  for (const char* name : {"Pelka", "Ayam"}) {
    SCOPED_TRACE(name);
    const auto& e = entries[name];
    ASSERT_EQ(e.size(), 3u);
    const double want[] = {1, 6, 11};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(e[i].at, want[i], 1e-6);
      EXPECT_EQ(e[i].state, "happy");
    }
  }
  // The generic one: a random name after `delay` (0.5 s), then every `repeat` (2 s).
  const auto& kid = entries["Kid"];
  ASSERT_EQ(kid.size(), 6u);
  for (std::size_t i = 0; i < kid.size(); ++i) {
    EXPECT_NEAR(kid[i].at, 0.5 + 2.0 * double(i), 1e-6);
    EXPECT_TRUE(kid[i].state == "jump" || kid[i].state == "wave" || kid[i].state == "spin")
        << kid[i].state;
  }
}

TEST(CharacterAnimation, RandomPicksReachEveryName) {
  auto w = MakeWorld(1280, 720, /*seed=*/11);
  ASSERT_TRUE(LoadFixture(*w, "characters"));
  Steps(*w, 1);
  struct Case {
    const char* object;
    std::set<std::string> names;
  };
  for (const Case& c : {Case{"Pelka", {"jump", "wave"}}, Case{"Kid", {"jump", "wave", "spin"}},
                        Case{"Ayam", {"peck"}}}) {
    SceneObject& o = *w->Find(c.object);
    auto& controller = *o.GetComponent<CharacterAnimation>();
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      controller.PlayRandomAnimationClip();
      seen.insert(o.GetComponent<Animator>()->currentState());
    }
    EXPECT_EQ(seen, c.names) << c.object;
  }
}

// A character gesturing on a timer must leave the world's draws alone (a quiz's questions come
// from them), and its own picks still follow the world's seed.
TEST(CharacterAnimation, RandomPicksFollowTheSeedWithoutDrawingFromTheWorld) {
  auto picked = [](std::uint64_t seed, std::vector<std::string>& states) {
    auto w = MakeWorld(1280, 720, seed);
    EXPECT_TRUE(LoadFixture(*w, "characters"));
    Steps(*w, 1);
    SceneObject& kid = *w->Find("Kid");
    for (int i = 0; i < 30; ++i) {
      kid.GetComponent<CharacterAnimation>()->PlayRandomAnimationClip();
      states.push_back(kid.GetComponent<Animator>()->currentState());
    }
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) next.push_back(w->random().Range(0, 1 << 30));
    return next;
  };
  auto untouched = [](std::uint64_t seed) {
    auto w = MakeWorld(1280, 720, seed);
    EXPECT_TRUE(LoadFixture(*w, "characters"));
    Steps(*w, 1);
    std::vector<int> next;
    for (int i = 0; i < 5; ++i) next.push_back(w->random().Range(0, 1 << 30));
    return next;
  };
  std::vector<std::string> first, again, other;
  EXPECT_EQ(picked(5, first), untouched(5));
  picked(5, again);
  EXPECT_EQ(first, again);
  picked(6, other);
  EXPECT_NE(first, other);
}

TEST(CharacterAnimation, ScenesBindTheOperations) {
  auto w = MakeWorld();
  ASSERT_TRUE(LoadFixture(*w, "characters"));
  Steps(*w, 1);
  w->Find("Canvas/Buttons")->GetComponent<Button>()->Press();
  EXPECT_EQ(w->Find("Kid")->GetComponent<Animator>()->currentState(), "spin");
  const std::string pelka = w->Find("Pelka")->GetComponent<Animator>()->currentState();
  EXPECT_TRUE(pelka == "jump" || pelka == "wave") << pelka;
  EXPECT_EQ(w->Find("Ayam")->GetComponent<Animator>()->currentState(), "happy");
}

TEST(CharacterAnimation, ACharacterWithoutAnAnimatorOrNamesDoesNothing) {
  auto w = MakeWorld();
  auto& bare = w->CreateObject("Bare").AddComponent<PelkaCatAnimationController>();
  auto& nameless = w->CreateObject("Nameless").AddComponent<DefaultAnimationController>();
  AnimatorState idle;
  idle.name = "idle";
  nameless.object().AddComponent<Animator>().states = {idle};
  Steps(*w, 1);
  bare.PlayRandomAnimationClip();
  bare.PlayHappyAnimationClip();
  nameless.PlayRandomAnimationClip();
  Steps(*w, 1);
  EXPECT_EQ(nameless.object().GetComponent<Animator>()->currentState(), "idle");
  EXPECT_TRUE(w->log().lines().empty()) << w->log().lines().front();
}

}  // namespace
}  // namespace taman::presentationtest
