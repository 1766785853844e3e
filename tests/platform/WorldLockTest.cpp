// The locked-world rule: while the Update and LateUpdate passes walk the components, nothing may
// free objects or load a scene; checked builds stop with a message saying so.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kScene = R"({"objects": [{"name": "fresh"}]})";

// Runs `act` from its Update or its LateUpdate, once.
class Breaker : public Component {
 public:
  std::function<void(World&)> onUpdate;
  std::function<void(World&)> onLateUpdate;
  void Update() override { Run(onUpdate); }
  void LateUpdate() override { Run(onLateUpdate); }

 private:
  void Run(std::function<void(World&)>& act) {
    if (!act) return;
    auto once = std::move(act);
    act = nullptr;
    once(world());
  }
};

struct LockCase {
  const char* name;
  bool late;
  std::function<void(World&)> act;
  const char* message;
};

const LockCase kLockCases[] = {
    {"flush from Update", false, [](World& w) { w.DestroySceneObjects(); },
     "scene load \\(destroying the scene's objects\\) inside an Update or LateUpdate pass"},
    {"flush from LateUpdate", true, [](World& w) { w.DestroySceneObjects(); },
     "inside an Update or LateUpdate pass"},
    {"scene load from Update", false,
     [](World& w) { w.scenes().LoadText("inline.json", kScene, "inline"); },
     "scene load \\(destroying the scene's objects\\) inside an Update"},
};

TEST(WorldLockDeathTest, FlushOrLoadInsideAPassStops) {
  if (!TAMAN_WORLD_CHECKS) GTEST_SKIP() << "the world's checks are off in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const LockCase& c : kLockCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          World world;
          Breaker& b = world.CreateObject("breaker").AddComponent<Breaker>();
          (c.late ? b.onLateUpdate : b.onUpdate) = c.act;
          world.Step(kDt);
        },
        c.message);
  }
}

// A destruction asked for during a pass is applied at the end of the frame, and the lock is
// lifted once the passes are over: a load between frames goes through.
TEST(WorldLockTest, QueuedDestructionAppliesAndTheLockLiftsAfterTheFrame) {
  World world;
  SceneObject& doomed = world.CreateObject("doomed");
  Breaker& b = world.CreateObject("breaker").AddComponent<Breaker>();
  b.onUpdate = [&](World& w) { w.Destroy(doomed); };
  world.Step(kDt);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  ASSERT_TRUE(world.scenes().LoadText("inline.json", kScene, "inline"));
  world.Step(kDt);
  EXPECT_NE(world.Find("fresh"), nullptr);
}

}  // namespace
}  // namespace taman
