// Start runs once, on the first frame a component is active; those waiting on hidden objects
// stay in line in their order while others start around them, and those made during Start
// start the frame after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {
namespace {

std::vector<std::string>& Started() {
  static std::vector<std::string> log;
  return log;
}

class Starter : public Component {
 public:
  void Start() override { Started().push_back(object().name()); }
};

// Starts by making a new object with a Starter of its own.
class Spawner : public Component {
 public:
  void Start() override {
    Started().push_back(object().name());
    world().CreateObject(object().name() + " child").AddComponent<Starter>();
  }
};

TEST(WorldStart, WaitingStartersKeepTheirTurnAndNewOnesStartNextFrame) {
  Started().clear();
  World world;
  SceneObject& hidden1 = world.CreateObject("hidden 1");
  hidden1.SetActive(false);
  hidden1.AddComponent<Starter>();
  world.CreateObject("a").AddComponent<Starter>();
  world.CreateObject("spawner").AddComponent<Spawner>();
  SceneObject& hidden2 = world.CreateObject("hidden 2");
  hidden2.SetActive(false);
  hidden2.AddComponent<Starter>();
  world.CreateObject("b").AddComponent<Starter>();
  SceneObject& gone = world.CreateObject("gone");
  gone.SetActive(false);
  gone.AddComponent<Starter>();

  world.Step(1.0f / 60);
  EXPECT_EQ(Started(), (std::vector<std::string>{"a", "spawner", "b"}));
  world.DestroyImmediate(gone);
  hidden2.SetActive(true);
  hidden1.SetActive(true);
  world.Step(1.0f / 60);
  // The two that waited, in the order they were made, then the one made during Start.
  EXPECT_EQ(Started(), (std::vector<std::string>{"a", "spawner", "b", "hidden 1", "hidden 2",
                                                 "spawner child"}));
  world.Step(1.0f / 60);
  EXPECT_EQ(Started().size(), 6u);  // nobody starts twice
}

}  // namespace
}  // namespace taman
