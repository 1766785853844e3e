// The grown-ups' gate: its rules frame by frame in scene time, and the panel as a parent (or a
// child) would use it, in front of a scene change, a purchase and an outside link.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GateTestKit.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "shell/OpenUrl.hpp"
#include "shell/ParentGate.hpp"

namespace taman::testing {
namespace {

using gate::GateLogic;

// Tests the gate in three layers: the functions that word and draw sums, GateLogic fed with a held
// flag and frame times, and the ParentGate component driven by pointer events. The logic moves
// from Hold to Sum after three unbroken seconds, and from Sum to Passed on the right two digits. A
// wrong answer stays in Sum with a new draw. At the component level, Ask stores an action that
// runs once on passing and is dropped on closing. Random sources are seeded, so the runs repeat.
TEST(ParentGateWords, NumbersAreWrittenInMalay) {
  const struct {
    int n;
    const char* words;
  } cases[] = {{0, "sifar"},      {1, "satu"},     {7, "tujuh"},      {9, "sembilan"},
               {10, "sepuluh"},   {11, "sebelas"}, {12, "dua belas"}, {19, "sembilan belas"},
               {20, "dua puluh"}, {-1, ""},        {21, ""}};
  // The words cover 0 to 20; the neighbours -1 and 21 give an empty string.
  for (const auto& c : cases) EXPECT_EQ(gate::NumberInWords(c.n), c.words) << c.n;
  EXPECT_EQ((gate::Sum{7, 5}.words()), "tujuh tambah lima");
}

TEST(ParentGateSums, EveryAnswerTakesTwoDigitsAndANewSumLooksNew) {
  Random random(11);
  gate::Sum previous;
  std::set<std::pair<int, int>> seen;
  // About 46 draws for each of the 43 possible pairs, enough for all of them to turn up, and the
  // fixed seed keeps the outcome the same on every run.
  for (int i = 0; i < 2000; ++i) {
    const gate::Sum s = gate::DrawSum(random, previous);
    ASSERT_GE(s.a, 2);
    ASSERT_LE(s.a, 9);
    ASSERT_GE(s.b, 2);
    ASSERT_LE(s.b, 9);
    ASSERT_GE(s.answer(), 10) << s.words();
    ASSERT_LE(s.answer(), 18) << s.words();
    // Swapped numbers count as the same sum: after 7 + 5, neither 7 + 5 nor 5 + 7 may follow.
    ASSERT_FALSE((s.a == previous.a && s.b == previous.b) ||
                 (s.a == previous.b && s.b == previous.a))
        << "the same sum twice running: " << s.words();
    seen.insert({s.a, s.b});
    previous = s;
  }
  // Every pair with a two-digit sum turns up: 64 pairs of 2 to 9, less the 21 that make 4 to 9.
  EXPECT_EQ(seen.size(), 43u);
}

constexpr double kFrame = 1.0 / 60;

TEST(ParentGateHold, ThreeSecondsOfSceneTimeWithoutLettingGo) {
  Random random(3);
  GateLogic g;
  for (int i = 0; i < 179; ++i) g.Advance(true, kFrame, random);
  EXPECT_EQ(g.phase(), GateLogic::Phase::Hold) << "179 frames are not yet three seconds";
  // 179 of 180 frames is about 0.994.
  EXPECT_GT(g.holdProgress(), 0.99);
  // Adding up a rounded 1/60 can land a hair beside 3, yet this frame must still complete the
  // hold.
  g.Advance(true, kFrame, random);
  EXPECT_EQ(g.phase(), GateLogic::Phase::Sum) << "the 180th frame of 1/60 s makes three seconds";
  EXPECT_GE(g.sum().answer(), 10);

  // Letting go empties the ring: two holds of 2.5 s never open it.
  GateLogic h;
  // The two rounds add up to 5 s, so progress kept across a release would reach the sum in the
  // second one.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 150; ++i) h.Advance(true, kFrame, random);
    EXPECT_NEAR(h.holdProgress(), 2.5 / 3, 1e-6);
    h.Advance(false, kFrame, random);
    EXPECT_EQ(h.holdProgress(), 0);
  }
  EXPECT_EQ(h.phase(), GateLogic::Phase::Hold);
  // Digits typed before the hold do nothing.
  EXPECT_EQ(h.PressDigit(1, random), GateLogic::Entry::Incomplete);
  EXPECT_TRUE(h.digits().empty());
}

// Reaches the sum in one call by passing the whole hold time as a single frame. The check is an
// EXPECT because ASSERT can't be used in a function that returns a value.
GateLogic AtSum(Random& random) {
  GateLogic g;
  g.Advance(true, GateLogic::kHoldSeconds, random);
  EXPECT_EQ(g.phase(), GateLogic::Phase::Sum);
  return g;
}

TEST(ParentGateSum, TheRightDigitsPassAndAWrongAnswerOnlyBringsANewSum) {
  Random random(5);
  GateLogic g = AtSum(random);
  const gate::Sum first = g.sum();
  // Wrong but still two digits, so that the second press is judged: 10 becomes 11, 14 becomes 13.
  const int wrong = first.answer() == 10 ? 11 : first.answer() - 1;
  EXPECT_EQ(g.PressDigit(wrong / 10, random), GateLogic::Entry::Incomplete);
  EXPECT_EQ(g.PressDigit(wrong % 10, random), GateLogic::Entry::Wrong);
  EXPECT_EQ(g.phase(), GateLogic::Phase::Sum) << "no way back to the hold, no lock-out";
  EXPECT_TRUE(g.digits().empty());
  EXPECT_NE(g.sum(), first);
  EXPECT_EQ(g.wrongAnswers(), 1);

  // The last digit can be taken back before the answer is judged.
  const int answer = g.sum().answer();
  // Answers run from 10 to 18, so the tens digit is 1 and this types a 2. Were it not erased, the
  // next press would complete 21 and come back as Wrong instead of Incomplete.
  g.PressDigit((answer / 10 + 1) % 10, random);
  g.EraseDigit();
  EXPECT_TRUE(g.digits().empty());
  EXPECT_EQ(g.PressDigit(answer / 10, random), GateLogic::Entry::Incomplete);
  EXPECT_EQ(g.PressDigit(answer % 10, random), GateLogic::Entry::Right);
  EXPECT_EQ(g.phase(), GateLogic::Phase::Passed);
  EXPECT_EQ(g.PressDigit(1, random), GateLogic::Entry::Incomplete) << "a passed gate stays passed";
}

// A world with a gate, driven through the screen as a parent would.
class GateWorld : public ::testing::Test {
 protected:
  GateWorld() : gate(w.CreateObject("ParentGate").AddComponent<ParentGate>()) {
    w.random().Seed(9);
    w.Step(kDt);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
  void Tap(std::string_view path) { TapOn(w, path); }
  void Hold(int frames) { HoldGateButton(w, frames); }
  void TypeAnswer(int n) { TypeGateAnswer(w, n); }
  // A panel that can't be found counts as not shown, so this can be called before the first Ask.
  bool Shown() {
    SceneObject* o = FindAny(w, "ParentGate/Gate");
    return o && o->activeInHierarchy();
  }

  // Must stay declared before gate: members are built in this order, and gate's initialiser
  // creates its object in w.
  World w;
  ParentGate& gate;
};

TEST_F(GateWorld, OnlyAPassedGateRunsWhatWasAsked) {
  int runs = 0;
  EXPECT_FALSE(Shown());
  gate.Ask([&] { ++runs; });
  w.Step(kDt);
  EXPECT_TRUE(Shown());

  // A short press, as a child's tap, leaves the ring empty.
  Hold(60);
  EXPECT_EQ(gate.logic().phase(), GateLogic::Phase::Hold);
  EXPECT_EQ(gate.logic().holdProgress(), 0);
  // A little more than the 180 frames that make three seconds.
  Hold(182);
  ASSERT_EQ(gate.logic().phase(), GateLogic::Phase::Sum);

  const int first = gate.logic().sum().answer();
  // One off the right answer but never past 18, the largest possible sum, so it looks like a
  // believable reply.
  TypeAnswer(first == 18 ? 17 : first + 1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(Shown()) << "a wrong answer keeps the gate up with a new sum";
  ASSERT_EQ(gate.logic().phase(), GateLogic::Phase::Sum);

  TypeAnswer(gate.logic().sum().answer());
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Shown());
  // Further frames must not run the action again after the gate has passed.
  Steps(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(GateWorld, ClosingTheGateRunsNothingAndTheNextAskStartsOver) {
  int runs = 0;
  gate.Ask([&] { ++runs; });
  w.Step(kDt);
  Hold(185);
  ASSERT_EQ(gate.logic().phase(), GateLogic::Phase::Sum);
  Tap("ParentGate/Gate/Card/Close");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(runs, 0);
  // Digits pressed through code while closed do nothing either.
  gate.PressDigit(gate.logic().sum().answer() / 10);
  gate.PressDigit(gate.logic().sum().answer() % 10);
  EXPECT_EQ(runs, 0);

  gate.Ask([&] { runs += 10; });
  // The sum reached before closing isn't carried over; the new request needs a full hold again.
  EXPECT_EQ(gate.logic().phase(), GateLogic::Phase::Hold);
}

TEST_F(GateWorld, AnOutsideLinkWaitsForTheGate) {
  std::vector<std::string> opened;
  w.platform().openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  auto& links = w.CreateObject("Links").AddComponent<OpenUrl>();
  links.OpenURL("https://example.org/ibu-bapa");
  w.Step(kDt);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Shown());
  Hold(181);
  TypeAnswer(gate.logic().sum().answer());
  // Comparing the whole list checks that the link was opened once and with its text unchanged.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/ibu-bapa"});

  // A refused link never shows the gate.
  links.OpenURL("file:///etc/passwd");
  w.Step(kDt);
  // The gate was hidden after the pass above, so staying hidden means the address was refused
  // before the gate was asked.
  EXPECT_FALSE(Shown());
}

TEST_F(GateWorld, AGatedButtonRunsItsBindingOnlyOnceTheGateIsPassed) {
  // The test gives this action no gate; it has to find the one in the world by itself.
  auto& action = w.CreateObject("Buy").AddComponent<GatedAction>();
  int bought = 0;
  action.onPassed.AddListener([&] { ++bought; });
  action.Ask();
  w.Step(kDt);
  EXPECT_EQ(bought, 0);
  Hold(181);
  TypeAnswer(gate.logic().sum().answer());
  EXPECT_EQ(bought, 1);
}

TEST(ParentGateMissing, ALinkInASceneWithoutAGateStaysClosed) {
  // A bare World, because the GateWorld fixture puts a gate in every world it builds.
  World w;
  bool opened = false;
  w.platform().openUrl = [&](const std::string&) { return opened = true; };
  w.CreateObject("Links").AddComponent<OpenUrl>().OpenURL("https://example.org");
  // Checked without stepping a frame: the refusal comes within the call itself.
  EXPECT_FALSE(opened);
  ASSERT_FALSE(w.log().lines().empty());
  EXPECT_NE(w.log().lines().back().find("no parents' gate"), std::string::npos);
}

}  // namespace
}  // namespace taman::testing
