// Finds by type: the world remembers which of its per-type lists hold a type looked for, so the
// answers must stay right as types come, go and come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Label : public Component {};

std::vector<std::string> Names(const std::vector<Shape*>& found) {
  std::vector<std::string> out;
  for (const Shape* s : found) out.push_back(s->object().name());
  return out;
}

TEST(WorldFind, FindsFollowTypesMadeAfterTheFirstFind) {
  World world;
  world.CreateObject("label").AddComponent<Label>();
  EXPECT_TRUE(world.FindObjectsOfType<Shape>().empty());
  // A type first made after the find was asked: its list is new and must be looked at.
  world.CreateObject("round").AddComponent<Round>();
  world.CreateObject("square").AddComponent<Square>();
  world.CreateObject("round 2").AddComponent<Round>();
  EXPECT_EQ(Names(world.FindObjectsOfType<Shape>()),
            (std::vector<std::string>{"round", "square", "round 2"}));
  EXPECT_EQ(world.FindObjectsOfType<Round>().size(), 2u);
  EXPECT_EQ(world.FindObjectsOfType<Label>().size(), 1u);
}

TEST(WorldFind, AListWhoseFirstMemberWentIsStillFound) {
  World world;
  SceneObject& first = world.CreateObject("first");
  first.AddComponent<Round>();
  world.CreateObject("second").AddComponent<Round>();
  // Gone before the type was ever looked for: the list's sample is no longer there.
  world.DestroyImmediate(first);
  EXPECT_EQ(Names(world.FindObjectsOfType<Shape>()), (std::vector<std::string>{"second"}));
}

TEST(WorldFind, ATypeWhoseMembersAllWentIsFoundAgainWhenMadeAgain) {
  World world;
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Square>();
  ASSERT_EQ(world.FindObjectsOfType<Shape>().size(), 1u);
  world.DestroyImmediate(a);
  EXPECT_TRUE(world.FindObjectsOfType<Shape>().empty());
  world.CreateObject("b").AddComponent<Square>();
  SceneObject& hidden = world.CreateObject("hidden");
  hidden.AddComponent<Square>();
  hidden.SetActive(false);
  EXPECT_EQ(Names(world.FindObjectsOfType<Shape>()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(world.FindObjectsOfType<Shape>(/*includeInactive=*/true)),
            (std::vector<std::string>{"b", "hidden"}));
}

// World::As answers as dynamic_cast does, for every pair of component and type, also for a
// component no longer registered (its type's answer may have been kept from before).
TEST(WorldFind, AsAnswersAsDynamicCast) {
  World world;
  SceneObject& o = world.CreateObject("o");
  std::vector<Component*> all{&o.AddComponent<Round>(), &o.AddComponent<Square>(),
                              &o.AddComponent<Label>(), &o.AddComponent<Round>()};
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first kept
    for (Component* c : all) {
      EXPECT_EQ(world.As<Shape>(c), dynamic_cast<Shape*>(c));
      EXPECT_EQ(world.As<Round>(c), dynamic_cast<Round*>(c));
      EXPECT_EQ(world.As<Square>(c), dynamic_cast<Square*>(c));
      EXPECT_EQ(world.As<Label>(c), dynamic_cast<Label*>(c));
    }
  }
  EXPECT_EQ(world.As<Shape>(nullptr), nullptr);
}

}  // namespace
}  // namespace taman
