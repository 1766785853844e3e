#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestKit.hpp"

namespace taman::test {
namespace {

constexpr float kDt = 1.0f / 60;

class TriggerContact : public ::testing::Test {
 protected:
  World w;
  std::vector<std::string> log;

  TriggerRecorder& Record(SceneObject& o) { return o.AddComponent<TriggerRecorder>(log); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
  }
};

// A player box slides right in steps of 0.25 through a trigger box at x = 3 and back again; the
// two unit boxes overlap while their centres are less than 1 apart (no step lands on an edge).
TEST_F(TriggerContact, MovingObjectEntersOnceAndAgainAfterLeaving) {
  SceneObject& player = MakeObject(w, "Fish", {0.1f, 0, 0}, "Player");
  AddBox(player);
  Record(player);
  SceneObject& letter = MakeObject(w, "Letter", {3, 0, 0}, "Letter");
  AddBox(letter, {1, 1}, true);
  Record(letter);

  std::vector<std::string> expected;
  bool wasOverlapping = false;
  for (int frame = 1; frame <= 40; ++frame) {
    // Moves happen between frames (as Update would make them); the next step sees them.
    w.Step(kDt);
    const float x = player.localPosition().x;
    const bool overlapping = std::fabs(x - 3.0f) < 1.0f;
    if (overlapping && !wasOverlapping) {
      expected.push_back(std::to_string(frame) + ":Fish<Letter");
      expected.push_back(std::to_string(frame) + ":Letter<Player");
    }
    wasOverlapping = overlapping;
    player.SetLocalPosition({frame < 24 ? x + 0.25f : x - 0.25f, 0, 0});
  }
  ASSERT_EQ(expected.size(), 4u);  // the path goes in, out beyond the box, and in again
  EXPECT_EQ(log, expected);
}

struct PairCase {
  const char* name;
  bool aTrigger, bTrigger, aCircle;
  bool reported;
};

TEST_F(TriggerContact, ReportedOnlyWhenATriggerIsInvolved) {
  const PairCase cases[] = {
      {"trigger meets solid", true, false, false, true},
      {"solid meets trigger", false, true, false, true},
      {"two triggers", true, true, false, true},
      {"circle trigger meets box", true, false, true, true},
      {"two solids", false, false, false, false},
      {"solid circle meets solid box", false, false, true, false},
  };
  for (const PairCase& pc : cases) {
    World world;
    std::vector<std::string> seen;
    SceneObject& a = MakeObject(world, "A", {0, 0, 0}, "TagA");
    if (pc.aCircle)
      AddCircle(a, 0.5f, pc.aTrigger);
    else
      AddBox(a, {1, 1}, pc.aTrigger);
    a.AddComponent<TriggerRecorder>(seen);
    SceneObject& b = MakeObject(world, "B", {0.9f, 0, 0}, "TagB");
    AddBox(b, {1, 1}, pc.bTrigger);
    b.AddComponent<TriggerRecorder>(seen);
    for (int i = 0; i < 5; ++i) world.Step(kDt);
    const std::vector<std::string> want =
        pc.reported ? std::vector<std::string>{"1:A<TagB", "1:B<TagA"} : std::vector<std::string>{};
    EXPECT_EQ(seen, want) << pc.name;
  }
}

TEST_F(TriggerContact, EveryActiveComponentOfEachSideHearsIt) {
  SceneObject& a = MakeObject(w, "A", {0, 0, 0}, "TagA");
  AddBox(a, {1, 1}, true);
  Record(a);
  TriggerRecorder& off = Record(a);
  off.SetEnabled(false);
  Record(a);
  SceneObject& b = MakeObject(w, "B", {0.5f, 0, 0}, "TagB");
  AddCircle(b, 0.5f);
  Record(b);
  Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"1:A<TagB", "1:A<TagB", "1:B<TagA"}));
}

TEST_F(TriggerContact, DisabledColliderTakesNoPartAndReentersWhenEnabled) {
  SceneObject& a = MakeObject(w, "A", {0, 0, 0}, "TagA");
  BoxCollider2D& trigger = AddBox(a, {1, 1}, true);
  Record(a);
  SceneObject& b = MakeObject(w, "B", {0.5f, 0, 0}, "TagB");
  AddBox(b);
  Record(b);
  trigger.SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(log.empty());
  trigger.SetEnabled(true);
  Steps(1);
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);  // fresh: the overlap starts again
  Steps(1);
  b.SetActive(false);
  Steps(2);
  b.SetActive(true);
  Steps(2);
  // Within a pair the collider enabled earlier hears first: B until A is re-enabled after it,
  // A once B's object comes back.
  EXPECT_EQ(log, (std::vector<std::string>{"4:B<TagA", "4:A<TagB", "5:B<TagA", "5:A<TagB",
                                           "8:A<TagB", "8:B<TagA"}));
}

TEST_F(TriggerContact, ScalingWhileOverlappingDoesNotReenterButTurningIntoTriggerDoes) {
  SceneObject& a = MakeObject(w, "A", {0, 0, 0}, "TagA");
  BoxCollider2D& boxA = AddBox(a);
  Record(a);
  SceneObject& b = MakeObject(w, "B", {0.9f, 0, 0}, "TagB");
  AddBox(b, {1, 1}, true);
  Steps(1);
  for (float s : {1.2f, 1.5f, 0.9f}) {  // a punch tween on the trigger while it overlaps
    b.SetLocalScale({s, s, 1});
    Steps(1);
  }
  b.SetLocalScale({1, 1, 1});
  b.SetLocalPosition({5, 0, 0});
  Steps(1);
  b.SetLocalPosition({0.9f, 0, 0});
  b.GetComponent<BoxCollider2D>()->isTrigger = false;
  Steps(1);  // two solids: nothing
  boxA.isTrigger = true;
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"1:A<TagB", "7:A<TagB"}));
}

TEST_F(TriggerContact, ColliderSwitchedOffByAHandlerMissesItsLaterPairs) {
  // One letter lands on two players in the same frame; collecting it switches its collider off,
  // so only the first pair (in enabling order) collects.
  SceneObject& letter = MakeObject(w, "Letter", {0, 0, 0}, "Letter");
  BoxCollider2D& letterBox = AddBox(letter, {1, 1}, true);
  TriggerRecorder& rec = Record(letter);
  rec.onEnter = [&](Collider2D&) { letterBox.SetEnabled(false); };
  SceneObject& p1 = MakeObject(w, "P1", {0.6f, 0, 0}, "Player");
  AddBox(p1);
  Record(p1);
  SceneObject& p2 = MakeObject(w, "P2", {-0.6f, 0, 0}, "Player2");
  AddBox(p2);
  Record(p2);
  Steps(2);
  // The first pair is heard on both sides although the letter switched itself off first.
  EXPECT_EQ(log, (std::vector<std::string>{"1:Letter<Player", "1:P1<Letter"}));
}

TEST_F(TriggerContact, HandlerDestroyingTheOtherObjectIsSafe) {
  for (bool immediate : {false, true}) {
    World world;
    std::vector<std::string> seen;
    SceneObject& fish = MakeObject(world, "Fish", {0, 0, 0}, "Player");
    AddBox(fish, {1, 1}, true);
    auto& eater = fish.AddComponent<TriggerRecorder>(seen);
    eater.onEnter = [&](Collider2D& other) {
      if (immediate)
        world.DestroyImmediate(other.object());
      else
        world.Destroy(other.object());
    };
    // Two letters both touching the fish, and touching each other (also a trigger pair).
    for (const char* name : {"L1", "L2"}) {
      SceneObject& l = MakeObject(world, name, {0.3f, 0, 0}, name);
      AddBox(l, {1, 1}, true);
      l.AddComponent<TriggerRecorder>(seen);
    }
    world.Step(kDt);
    // The eaten letters are absent at once: they hear nothing, and their own pair is skipped.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:Fish<L1", "1:Fish<L2"})) << immediate;
    world.Step(kDt);
    EXPECT_EQ(world.physics().colliderCount(), 1u) << immediate;
    EXPECT_EQ(world.Find("L1"), nullptr);
  }
}

// Three movers on fixed paths cross two triggers; the contacts of a run are the same every time.
std::vector<std::string> RunSmallScene() {
  World world;
  std::vector<std::string> seen;
  SceneObject& gate = MakeObject(world, "Gate", {0, 0, 0}, "Gate");
  AddBox(gate, {0.5f, 4}, true);
  gate.AddComponent<TriggerRecorder>(seen);
  SceneObject& ring = MakeObject(world, "Ring", {2, 1, 0}, "Ring");
  AddCircle(ring, 0.75f, true);
  ring.AddComponent<TriggerRecorder>(seen);
  struct Mover {
    SceneObject* o;
    Vector3 from, velocity;
  };
  std::vector<Mover> movers;
  const Vector3 starts[] = {{-3, 0, 0}, {4, 1, 0}, {-2, -3, 0}};
  const Vector3 velocities[] = {{3, 0.5f, 0}, {-4, 0, 0}, {2, 2.5f, 0}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& m = MakeObject(world, "M" + std::to_string(i), starts[i], "Mover");
    if (i == 1)
      AddCircle(m, 0.3f);
    else
      AddBox(m, {0.4f, 0.4f});
    m.SetLocalEulerAngles({0, 0, 30.0f * static_cast<float>(i)});
    m.AddComponent<TriggerRecorder>(seen);
    movers.push_back({&m, starts[i], velocities[i]});
  }
  for (int frame = 1; frame <= 150; ++frame) {
    world.Step(kDt);
    const float t = static_cast<float>(frame) * kDt;
    for (Mover& m : movers) m.o->SetLocalPosition(m.from + m.velocity * t);
  }
  return seen;
}

TEST(TriggerDeterminism, SameSceneSameContacts) {
  const std::vector<std::string> first = RunSmallScene();
  const std::vector<std::string> second = RunSmallScene();
  EXPECT_EQ(first, second);
  // Every mover crosses the gate and the ring once; the two triggers never meet.
  auto count = [&](const std::string& what) {
    return std::count_if(first.begin(), first.end(),
                         [&](const std::string& s) { return s.find(what) != std::string::npos; });
  };
  EXPECT_EQ(count(":Gate<Mover"), 3);
  EXPECT_EQ(count(":Ring<Mover"), 3);
  EXPECT_EQ(count(":M0<Gate") + count(":M1<Gate") + count(":M2<Gate"), 3);
  EXPECT_EQ(count(":Gate<Ring") + count(":Ring<Gate"), 0);
}

}  // namespace
}  // namespace taman::test
