// The star award on a scene loaded from JSON, driven at a fixed 60 fps: what happens on which
// frame for each variant, leaving the scene part-way, and the stages refused at load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AwardProbe.hpp"
#include "RewardsTestSupport.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/Text.hpp"
#include "rewards/StarManager.hpp"
#include "shell/PrefKeys.hpp"

namespace taman::rewardstest {
namespace {

using ::testing::UnorderedElementsAreArray;

// Everything the child would see or hear change, as "<frame> <what>", frame 0 being the call
// that starts the award.
class Timeline {
 public:
  // The world, the panel and the stars are held by reference or pointer and must outlive the
  // timeline. A star's place in the list becomes its number in the event texts.
  Timeline(World& w, SceneObject& panel, std::vector<SceneObject*> stars)
      : w_(w), panel_(panel), stars_(std::move(stars)) {}

  // Compares the scene with what the previous poll saw and records the differences. It must run
  // once after each step, because a change that comes and goes between two polls leaves no event.
  void Poll(int frame) {
    TweenSystem& tweens = w_.tweens();
    Edge(frame, "panel", panel_.activeSelf());
    Edge(frame, "move in", tweens.IsPlaying(panel_, "move in"));
    for (std::size_t i = 0; i < stars_.size(); ++i) {
      const std::string n = std::to_string(i);
      Edge(frame, "star " + n, stars_[i]->activeSelf());
      Edge(frame, "receive star " + n, tweens.IsPlaying(*stars_[i], "receive star"));
      // The rotation is looked up on the star's parent, the slot, while "receive star" above is
      // looked up on the star itself.
      Edge(frame, "rotate " + n, tweens.IsPlaying(*stars_[i]->parent(), "rotate"));
    }
    for (const auto& root : w_.roots()) {
      SceneObject& o = *root;
      // Bursts and sounds are new root objects, so each is reported once, on the first poll that
      // finds it, and skipped from then on.
      if (!o.life().Alive() || o.destroyed() || Seen(o)) continue;
      if (o.name().starts_with("PE_")) {
        seen_.emplace_back(&o);
        // Keeps the part of the name between "PE_" and the first space: in "PE_Burst0 x" the space
        // is at 9, so 9 - 3 = 6 characters give "Burst0". Without a space the count is huge and
        // substr takes the rest.
        Add(frame, "burst " + o.name().substr(3, o.name().find(' ') - 3) + " at " + Where(o));
      } else if (o.name() == "TempAudio") {
        seen_.emplace_back(&o);
        const SoundSource* s = o.GetComponent<SoundSource>();
        std::string clip = s && s->clip ? s->clip->name() : "<none>";
        if (clip.starts_with("praise_")) clip = "praise";  // the random compliment
        Add(frame, "sound " + clip);
      }
    }
    // The wallet is read from the store, not from StarManager, so a "wallet" event shows that the
    // credit was written. Two credits between polls would show as one event with the final total.
    const int wallet = Get(w_.prefs(), kTotalStarCollected);
    if (wallet != wallet_) Add(frame, "wallet " + std::to_string(wallet));
    wallet_ = wallet;
  }
  // Must run after the scene is loaded and before the award starts. Roots that already exist and
  // the stars already held then produce no events. The on/off states are left alone, so a panel
  // already active would still be reported at the first poll.
  void Baseline() {
    wallet_ = Get(w_.prefs(), kTotalStarCollected);
    for (const auto& root : w_.roots()) seen_.emplace_back(root.get());
  }
  [[nodiscard]] const std::vector<std::string>& events() const { return events_; }

 private:
  void Edge(int frame, const std::string& what, bool now) {
    // A name met for the first time starts as false, so something on at the first poll counts as
    // appearing and something off stays silent.
    bool& was = state_[what];
    if (now && !was) Add(frame, what);
    // The "no " prefix is what the timeline test filters on to leave endings out.
    if (!now && was) Add(frame, "no " + what);
    was = now;
  }
  void Add(int frame, std::string what) {
    events_.push_back(std::to_string(frame) + " " + std::move(what));
  }
  // Compares identity rather than name, so two bursts of the same name are reported separately.
  bool Seen(const SceneObject& o) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const Ref<SceneObject>& r) { return r.get() == &o; });
  }
  // Names the first star whose position matches within 0.0001 on every axis. "elsewhere" occurs in
  // no expected list, so a misplaced burst fails the test.
  std::string Where(const SceneObject& o) const {
    for (std::size_t i = 0; i < stars_.size(); ++i) {
      const Vector3 d = o.position() - stars_[i]->position();
      if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f && std::abs(d.z) < 1e-4f)
        return "star " + std::to_string(i);
    }
    return "elsewhere";
  }

  World& w_;
  SceneObject& panel_;
  std::vector<SceneObject*> stars_;
  std::map<std::string, bool> state_;
  std::vector<Ref<SceneObject>> seen_;
  std::vector<std::string> events_;
  int wallet_ = 0;
};

using Expected = std::vector<std::pair<double, std::string>>;

// Joins two lists, so that a case can be written as the panel, then its stars, then its sounds and
// credits.
Expected operator+(Expected a, const Expected& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Expected PanelAt(double t) { return {{t, "panel"}, {t, "move in"}}; }
// One star's appearance: the object, its two tweens and its burst are all expected on the same
// frame. burstKind is the number in the burst's name, 2 for the symbol variant and 0 for quiz,
// line and letters.
Expected StarAt(double t, int i, int burstKind) {
  const std::string n = std::to_string(i);
  return {{t, "star " + n},
          {t, "receive star " + n},
          {t, "rotate " + n},
          {t, "burst Burst" + std::to_string(burstKind) + " at star " + n}};
}

struct AwardCase {
  const char* name;
  const char* variant;
  int stars;
  int walletBefore;
  // For example, 2.5 s becomes frame 150 at 60 fps.
  Expected expected;  // seconds after the start, as the award's timings read
};
// GoogleTest finds this overload by the argument's namespace and prints the case name in place of
// the raw value.
void PrintTo(const AwardCase& c, std::ostream* os) { *os << c.name; }

class StarAwardTimeline : public RewardsWorld, public ::testing::WithParamInterface<AwardCase> {};

// Runs one award for seven seconds and requires exactly the expected events, each on its exact
// frame. The latest expected event is at 5.0 s, so a surplus event in the two seconds after it
// also fails.
TEST_P(StarAwardTimeline, HappensOnTheFramesOfItsTimings) {
  const AwardCase& c = GetParam();
  Set(w.prefs(), kTotalStarCollected, c.walletBefore);
  Load("award");
  Steps(3);
  AwardProbe& game = Comp<AwardProbe>("Game");
  // Set after loading, so the one "award" scene serves every variant.
  game.variant = c.variant;
  Timeline timeline(
      w, Obj("Panel"),
      {&Obj("Panel/Slot0/Star0"), &Obj("Panel/Slot1/Star1"), &Obj("Panel/Slot2/Star2")});
  timeline.Baseline();

  game.Begin(c.stars);
  // Frame 0 is polled before any step, to catch what Begin does within the call itself, such as
  // the letter variant's panel and credit.
  timeline.Poll(0);
  for (int frame = 1; frame <= 7 * kFps; ++frame) {
    w.Step(kDt);
    timeline.Poll(frame);
  }

  std::vector<std::string> expected;
  // Rounds to the nearest frame, so a product that falls just short of a whole number is not cut
  // to the frame before.
  for (const auto& [seconds, what] : c.expected)
    expected.push_back(std::to_string(static_cast<int>(std::lround(seconds * kFps))) + " " + what);
  // The bursts' lifetime (0.5 s) and the clips' (0.25 s) end within the run; those endings are
  // not part of the award, so only what appears is compared.
  std::vector<std::string> appeared;
  for (const std::string& e : timeline.events())
    if (e.find(" no ") == std::string::npos) appeared.push_back(e);
  // Order is ignored because events of one frame come in polling order. The frame number inside
  // each text still pins the timing.
  EXPECT_THAT(appeared, UnorderedElementsAreArray(expected));
  // The wallet object must agree with the store that the timeline read.
  EXPECT_EQ(Comp<StarManager>("_SCRIPTS_").totalStar, c.walletBefore + c.stars);
}

// In these cases the quiz and matching variants credit one second after their last star, so two
// stars give 4.0 s and three give 5.0 s. QuizTwoStars starts with 4 stars and ends at 4 + 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Variants, StarAwardTimeline,
    ::testing::Values(AwardCase{"QuizThreeStars", "quiz", 3, 0,
                                PanelAt(1.0) + StarAt(2.0, 0, 0) + StarAt(3.0, 1, 0) +
                                    StarAt(4.0, 2, 0) +
                                    Expected{{5.0, "wallet 3"}, {5.0, "sound cheer"}}},
                      AwardCase{"QuizTwoStars", "quiz", 2, 4,
                                PanelAt(1.0) + StarAt(2.0, 0, 0) + StarAt(3.0, 1, 0) +
                                    Expected{{4.0, "wallet 6"}, {4.0, "sound cheer"}}},
                      // Four or more wrong answers: one star, credited at 3.0 s, then the cheer.
                      AwardCase{"QuizOneStar", "quiz", 1, 2,
                                PanelAt(1.0) + StarAt(2.0, 0, 0) +
                                    Expected{{3.0, "wallet 3"}, {3.0, "sound cheer"}}},
                      AwardCase{"LineMatching", "line", 3, 1,
                                PanelAt(1.0) + Expected{{1.0, "sound clap"}} + StarAt(2.0, 0, 0) +
                                    Expected{{2.0, "sound star_0"}} + StarAt(3.0, 1, 0) +
                                    Expected{{3.0, "sound star_1"}} + StarAt(4.0, 2, 0) +
                                    Expected{{4.0, "sound star_2"}, {5.0, "wallet 4"}}},
                      AwardCase{"SymbolMatchingBurstsKindTwo", "symbol", 3, 0,
                                PanelAt(1.0) + Expected{{1.0, "sound clap"}} + StarAt(2.0, 0, 2) +
                                    Expected{{2.0, "sound star_0"}} + StarAt(3.0, 1, 2) +
                                    Expected{{3.0, "sound star_1"}} + StarAt(4.0, 2, 2) +
                                    Expected{{4.0, "sound star_2"}, {5.0, "wallet 3"}}},
                      // Credited and shown in the starting call; both closing clips in one step.
                      AwardCase{"LetterCollection", "letters", 3, 5,
                                PanelAt(0.0) + Expected{{0.0, "wallet 8"}} + StarAt(0.5, 0, 0) +
                                    StarAt(1.5, 1, 0) + StarAt(2.5, 2, 0) +
                                    Expected{{3.5, "sound praise"}, {3.5, "sound cheer"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the scene ends the award with its owner: what has not been credited by then never is.
struct LeaveCase {
  const char* name;
  const char* variant;
  int leaveInFrame;  // the scene load is applied at the end of this frame
  int walletAfter;   // the wallet held 4 before the game
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class StarAwardLeave : public RewardsWorld, public ::testing::WithParamInterface<LeaveCase> {};

// Starts a three-star award, replaces its scene in a chosen frame and checks that nothing more is
// credited afterwards.
TEST_P(StarAwardLeave, CreditsOnlyWhatWasCreditedBeforeTheSceneWent) {
  const LeaveCase& c = GetParam();
  Set(w.prefs(), kTotalStarCollected, 4);
  Load("award");
  Steps(3);
  AwardProbe& game = Comp<AwardProbe>("Game");
  game.variant = c.variant;
  game.Begin(3);
  // The load is requested after leaveInFrame - 1 steps, so the next step is the leaving frame. For
  // 299 that is 298 steps and then one more; for 1 there are no steps before the request.
  Steps(c.leaveInFrame - 1);
  w.scenes().LoadScene("after");
  Steps(1);
  ASSERT_EQ(w.scenes().activeSceneName(), "after");
  // Six seconds outlast the latest credit, at 5.0 s, so an award that survived its scene would
  // show up in the wallet.
  Steps(6 * kFps);

  EXPECT_EQ(Get(w.prefs(), kTotalStarCollected), c.walletAfter);
  // The new scene has its own wallet and label, and both must show the stored total.
  EXPECT_EQ(Comp<StarManager>("_SCRIPTS_").totalStar, c.walletAfter);
  EXPECT_EQ(Comp<Text>("Canvas/Stars").text, std::to_string(c.walletAfter));
  EXPECT_EQ(FindAny(w, "Panel"), nullptr);
}

// The three-star quiz credits in frame 300. Leaving in 299 keeps 4, while leaving in 300 gives 4 +
// 3 = 7 because the credit runs before the load is applied. Line matching lights its last star in
// frame 240 but credits in 300, so leaving in 250 keeps 4. The letter variant credits inside
// Begin.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarAwardLeave,
    ::testing::Values(LeaveCase{"QuizBeforeTheStars", "quiz", 30, 4},
                      LeaveCase{"QuizOneFrameBeforeTheCredit", "quiz", 299, 4},
                      LeaveCase{"QuizInTheFrameOfTheCredit", "quiz", 300, 7},
                      LeaveCase{"LineMatchingAfterTheLastStar", "line", 250, 4},
                      LeaveCase{"LetterCollectionKeepsItsEarlyCredit", "letters", 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A stage the award cannot run is refused when the scene loads, naming what is short.
struct FaultyStage {
  const char* file;
  const char* expected;
};
void PrintTo(const FaultyStage& c, std::ostream* os) { *os << c.file; }

class StarAwardStageRefused : public RewardsWorld,
                              public ::testing::WithParamInterface<FaultyStage> {};

// The load must fail, and the error must name both the shortage and the scene file.
TEST_P(StarAwardStageRefused, AtLoad) {
  const FaultyStage& c = GetParam();
  EXPECT_FALSE(w.scenes().LoadFile(std::string(TAMAN_TEST_DIR "/rewards/scenes/") + c.file, "bad"));
  EXPECT_THAT(w.scenes().lastError(), ::testing::HasSubstr(c.expected)) << w.scenes().lastError();
  EXPECT_THAT(w.scenes().lastError(), ::testing::HasSubstr(c.file));
}

// The last row is a shortage of star clips under line matching, the variant that plays one clip
// per star.
INSTANTIATE_TEST_SUITE_P(Stages, StarAwardStageRefused,
                         ::testing::Values(FaultyStage{"award_two_stars.json",
                                                       "star needs 3 star objects, found 2"},
                                           FaultyStage{"award_few_compliments.json",
                                                       "clipCompliment needs 4 clips, found 2"},
                                           FaultyStage{"award_line_few_star_clips.json",
                                                       "clipStar needs 3 clips, found 1"}));

// Line matching plays no compliment, so the stage check must depend on the variant and not ask for
// those clips here.
TEST_F(RewardsWorld, LineMatchingStageNeedsNoCompliments) {
  EXPECT_TRUE(
      w.scenes().LoadFile(TAMAN_TEST_DIR "/rewards/scenes/award_line_no_compliments.json", "line"))
      << w.scenes().lastError();
}

// A game whose scene holds no wallet still runs its award; the missing wallet is reported.
TEST_F(RewardsWorld, AwardWithoutAWalletSaysSoAndStillLightsTheStars) {
  Load("award");
  Steps(1);
  // Removes the wallet after a normal load, so the award meets its absence only when it comes to
  // credit.
  w.DestroyImmediate(Obj("_SCRIPTS_"));
  Comp<AwardProbe>("Game").Begin(2);
  // Two stars would be credited at 4.0 s, so five seconds go past that point.
  Steps(5 * kFps);
  EXPECT_TRUE(Obj("Panel/Slot1/Star1").activeSelf());
  // The third star stays dark because only two were awarded.
  EXPECT_FALSE(Obj("Panel/Slot2/Star2").activeSelf());
  EXPECT_TRUE(w.log().Contains(
      "AwardProbe: star award: no StarManager in the scene; 2 stars not credited"));
  // The key must be absent altogether, not merely 0: nothing may write a total without a wallet.
  EXPECT_FALSE(Has(w.prefs(), kTotalStarCollected));
}

}  // namespace
}  // namespace taman::rewardstest
