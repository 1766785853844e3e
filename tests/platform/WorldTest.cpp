/*
 * Checks how a World drives its objects: lifecycle order, activation, weak references, transforms,
 * lookup, scene time and the destruction queue. Tests build objects in the fixture's world,
 * advance it with Step, then read the call names Probe wrote to a shared journal, or its update
 * count. Destroy only marks its target, which is freed at the end of the next Step. Plain
 * references to it dangle from then on, so the tests turn to the journal or to a Ref.
 */
#include "platform/World.hpp"

#include <gtest/gtest.h>

#include "Probe.hpp"

namespace taman {
namespace {

using testing::Probe;
constexpr float kDt = 1.0f / 60.0f;

class WorldTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture, and so a new World, for each test, but the journal is static
  // and would carry entries over from the test before.
  void SetUp() override { Probe::Journal().clear(); }
  std::vector<std::string>& journal() { return Probe::Journal(); }
  World world;
};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Probe>();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // One Step both starts the new component and updates it, so the update count is already 1 after
  // the first frame.
  world.Step(kDt);
  EXPECT_EQ(journal().back(), "a.Start");
  EXPECT_EQ(a.GetComponent<Probe>()->updates, 1);
  world.Destroy(a);
  EXPECT_TRUE(a.destroyed());
  world.Step(kDt);  // destroyed at the end of the frame it was marked in
  EXPECT_EQ(journal().back(), "a.OnDestroy");
}

TEST_F(WorldTest, InactiveComponentStartsWhenActivated) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  Probe& p = child.AddComponent<Probe>();
  // Switching off the parent leaves the child's own flag set; only its state in the hierarchy
  // changes, and that is what sends OnDisable and holds back Start.
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  world.Step(kDt);
  EXPECT_FALSE(p.started());
  EXPECT_EQ(p.updates, 0);
  parent.SetActive(true);
  world.Step(kDt);
  EXPECT_TRUE(p.started());
  EXPECT_EQ(p.updates, 1);
  // Awake and OnEnable ran when the component was added. The off and on of the parent gives the
  // second pair, and Start comes last because no frame had run while the child was active.
  EXPECT_EQ(journal(), (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.OnDisable",
                                                 "child.OnEnable", "child.Start"}));
}

TEST_F(WorldTest, RefTestsFalseOnceTargetIsDestroyed) {
  SceneObject& a = world.CreateObject("a");
  Ref<SceneObject> objRef(a);
  Ref<Probe> compRef(a.AddComponent<Probe>());
  // A Ref to a base class made from a typed one has to follow the same target and turn false with
  // it.
  Ref<Component> baseRef = compRef;
  world.Destroy(a);
  EXPECT_TRUE(objRef);  // still there until the frame ends
  world.Step(kDt);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(world.roots().size(), 0u);
}

TEST_F(WorldTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    void Update() override {
      // The guard keeps this to one Probe, however many frames run. The object's component list
      // grows here while its components are being updated.
      if (!spawned) spawned = &object().AddComponent<Probe>();
    }
    Probe* spawned = nullptr;
  };
  SceneObject& a = world.CreateObject("a");
  // s is still used after the object has gained a second component, so adding one must not move
  // those already there.
  Spawner& s = a.AddComponent<Spawner>();
  world.Step(kDt);
  ASSERT_NE(s.spawned, nullptr);
  EXPECT_EQ(s.spawned->updates, 0);  // not in the pass it was added in
  world.Step(kDt);
  EXPECT_EQ(s.spawned->updates, 1);
}

TEST_F(WorldTest, TransformComposesThroughParents) {
  SceneObject& parent = world.CreateObject("parent");
  parent.SetLocalPosition({2, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 1});
  SceneObject& child = world.CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees about z
  // to (0,2,0), and the parent's (2,0,0) makes it (2,2,0).
  Vector3 p = child.position();
  EXPECT_NEAR(p.x, 2.0f, 1e-5);
  EXPECT_NEAR(p.y, 2.0f, 1e-5);
  // The inverse path: the world origin less the parent's position is (-2,0,0), turned back by 90
  // degrees it is (0,2,0), and halved it is (0,1,0) in local terms.
  child.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.localPosition().x, 0.0f, 1e-5);
  EXPECT_NEAR(child.localPosition().y, 1.0f, 1e-5);
  EXPECT_NEAR(child.eulerAngles().z, 90.0f, 1e-3);
  // Re-parenting without keeping world placement keeps the local values.
  SceneObject& other = world.CreateObject("other");
  other.SetLocalPosition({10, 10, 0});
  // The local (0,1,0) now counts from (10,10,0), with no turn or scale, which gives (10,11,0).
  child.SetParent(&other, false);
  EXPECT_NEAR(child.position().x, 10.0f, 1e-5);
  EXPECT_NEAR(child.position().y, 11.0f, 1e-5);
  EXPECT_EQ(other.child(0), &child);
  EXPECT_EQ(parent.childCount(), 0u);
}

TEST_F(WorldTest, EulerRoundTripsForTheAnglesTheAppUses) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {{{0, 0, 45}, {0, 0, 45}},
                        {{0, 0, -90}, {0, 0, 270}},
                        {{-180, 0, -30}, {0, 180, 150}},
                        {{0, 0, 90}, {0, 0, 90}}};
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    // The same rotation: compare what it does to two axes rather than the angle triple.
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Two axes are enough to pin down a rotation, since the third is their cross product.
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}}) {
      Vector3 a = q.Rotate(axis), b = back.Rotate(axis);
      EXPECT_NEAR(a.x, b.x, 1e-4);
      EXPECT_NEAR(a.y, b.y, 1e-4);
      EXPECT_NEAR(a.z, b.z, 1e-4);
    }
  }
  // A heading of (-180, 0, -a) mirrors the picture: x points left.
  Vector3 x = Quaternion::Euler({-180, 0, 0}).Rotate({0, 1, 0});
  EXPECT_NEAR(x.y, -1.0f, 1e-5);
}

TEST_F(WorldTest, FindSeesActiveObjectsOnly) {
  SceneObject& root = world.CreateObject("Canvas");
  SceneObject& panel = world.CreateObject("Panel", &root);
  SceneObject& button = world.CreateObject("Button", &panel);
  button.SetTag("Player");
  EXPECT_EQ(world.Find("Button"), &button);
  // A bare name is found at any depth here, while a path with slashes spells out the parents from
  // the root down.
  EXPECT_EQ(world.Find("Canvas/Panel/Button"), &button);
  EXPECT_EQ(world.FindWithTag("Player"), &button);
  // The button's own flag stays set; it drops out of both lookups because its parent is off.
  panel.SetActive(false);
  EXPECT_EQ(world.Find("Button"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_EQ(root.Find("Panel/Button"), &button);  // a parent's own lookup sees inactive children
}

TEST_F(WorldTest, SceneTimeDoesNotDrift) {
  for (int i = 0; i < 600000; ++i) world.Step(kDt);
  // 600000 frames are about 10000 seconds, where neighbouring floats lie about 0.001 apart, so a
  // running float sum would miss this. In double the product is exact: 24 bits of kDt and 20 of
  // the count fit in 53.
  EXPECT_DOUBLE_EQ(world.time().time, 600000.0 * static_cast<double>(kDt));
  EXPECT_EQ(world.time().frameCount, 600000u);
}

TEST_F(WorldTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::out_of_range("index 5 of 3"); }
  };
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Thrower>();
  // This object is made after the thrower, so its update shows that the exception did not end the
  // pass.
  Probe& p = world.CreateObject("b").AddComponent<Probe>();
  world.Step(kDt);
  EXPECT_EQ(p.updates, 1);
  ASSERT_FALSE(world.log().lines().empty());
  EXPECT_NE(world.log().lines().back().find("index 5 of 3"), std::string::npos);
}

TEST_F(WorldTest, DestroyDuringOnDestroyIsFlushedTheSameFrame) {
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      // Runs while the queue is being flushed, so the flush must also take entries added during
      // it; the single Step below leaves no later frame to do so.
      if (next) world().Destroy(*next);
    }
  };
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  a.AddComponent<Chain>().next = b;
  Ref<SceneObject> bRef(b);
  world.Destroy(a);
  world.Step(kDt);
  EXPECT_FALSE(bRef);
}

// Something queued for the end of the frame can be freed before then, with its parent or the
// whole world; the queue must not touch it again (AddressSanitizer sees it if it does).
TEST_F(WorldTest, WhatIsQueuedForDestructionMayGoFirstWithItsParentOrTheWorld) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  child.AddComponent<Probe>();
  auto& lone = world.CreateObject("lone").AddComponent<Probe>();
  world.Destroy(child);
  // This queues a component where the line above queued an object, so both kinds of entry are
  // covered.
  world.Destroy(lone);
  world.DestroyImmediate(parent);
  world.Step(kDt);
  // The child never starts, because it went with its parent before any frame ran. The lone Probe
  // still gets its Start, since being queued does not take it out of the frame.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"child.Awake", "child.OnEnable", "lone.Awake",
                                      "lone.OnEnable", "child.OnDisable", "child.OnDestroy",
                                      "lone.Start", "lone.OnDisable", "lone.OnDestroy"}));
  {
    World short_lived;
    SceneObject& p = short_lived.CreateObject("p");
    SceneObject& c = short_lived.CreateObject("c", &p);
    short_lived.Destroy(c);
    short_lived.Destroy(c.AddComponent<Probe>());
  }  // the world goes with both still queued
}

}  // namespace
}  // namespace taman
