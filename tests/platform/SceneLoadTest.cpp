#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "Probe.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

using testing::Mood;
using testing::Probe;
constexpr float kDt = 1.0f / 60.0f;

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Journal().clear();
    ASSERT_TRUE(world.scenes().LoadSceneList());
  }
  World world{TAMAN_TEST_DIR "/platform"};

  // Loads `json` as a scene file and returns the error line, or "" when it loaded.
  std::string LoadText(const std::string& json) {
    auto path = std::filesystem::temp_directory_path() / ("taman-scene-test-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << json;
    bool ok = world.scenes().LoadFile(path, "inline");
    std::filesystem::remove(path);
    return ok ? std::string{} : world.scenes().lastError();
  }
};

TEST_F(SceneLoadTest, FieldsOfEveryKindAreRead) {
  ASSERT_TRUE(world.scenes().LoadNow("first")) << world.scenes().lastError();
  EXPECT_EQ(world.scenes().activeSceneName(), "first");
  EXPECT_EQ(world.scenes().activeSceneIndex(), 0);
  SceneObject* keeper = world.Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  Probe& p = *keeper->GetComponent<Probe>();
  EXPECT_EQ(p.number, 7);
  EXPECT_FLOAT_EQ(p.level, 0.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "hello");
  EXPECT_EQ(p.mood, Mood::busy);
  EXPECT_EQ(p.offset, (Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p.tint.g, 128 / 255.0f);
  EXPECT_EQ(p.other.get(), world.Find("Board/Slot"));
  EXPECT_EQ(p.peer.get(), &p);
  EXPECT_EQ(p.words, (std::vector<std::string>{"satu", "dua"}));
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0].count, 1);
  EXPECT_EQ(p.entries[1].name, "b");
  EXPECT_EQ(keeper->position(), (Vector3{1, 2, 0}));
  SceneObject* hidden = world.roots()[1]->child(1);
  EXPECT_FALSE(hidden->activeSelf());
  // Awake ran for every component, inactive ones too; OnEnable only for active ones.
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"Keeper.Awake", "Keeper.OnEnable", "Hidden.Awake"}));
}

TEST_F(SceneLoadTest, EventListsCallBoundOperationsInOrder) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  Probe& p = *world.Find("Keeper")->GetComponent<Probe>();
  p.onFire.Invoke(0.25f);
  EXPECT_EQ(Probe::Journal().back(), "Keeper.Say:hi");
  EXPECT_EQ(p.sum, 15);  // overloads chosen by argument count
  EXPECT_FALSE(world.roots()[1]->child(0)->activeSelf());
  EXPECT_FLOAT_EQ(p.level, 0.25f);  // no constant: the event's value is passed on
  p.entries[0].onUse.Invoke();
  EXPECT_EQ(Probe::Journal().back(), "Keeper.Ping");
}

TEST_F(SceneLoadTest, TemplatesCloneWithOwnReferencesAndChildOrder) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  Probe& p = *world.Find("Keeper")->GetComponent<Probe>();
  SceneObject* parent = world.Find("Board");
  SceneObject* a = p.spawnTemplate.Instantiate(world, Vector3{3, 4, 0});
  SceneObject* b = p.spawnTemplate.Instantiate(world, Vector3{5, 0, 0}, parent);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->position(), (Vector3{3, 4, 0}));
  EXPECT_NEAR(a->eulerAngles().z, 30.0f, 1e-3);
  EXPECT_EQ(a->child(0)->name(), "Glow");
  EXPECT_EQ(a->child(1)->name(), "Spark");
  EXPECT_EQ(a->GetComponent<Probe>()->peer.get(), a->GetComponent<Probe>());  // its own copy
  EXPECT_EQ(a->GetComponent<Probe>()->other.get(), world.Find("Keeper"));     // the scene's
  EXPECT_EQ(parent->child(parent->childCount() - 1), b);
  EXPECT_EQ(b->localPosition(), (Vector3{5, 0, 0}));  // no world placement kept
}

TEST_F(SceneLoadTest, LoadReplacesTheSceneButKeepsSurvivors) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  SceneObject* keeper = world.Find("Keeper");
  world.DontDestroyOnLoad(*keeper);
  Ref<SceneObject> board(world.Find("Board"));
  world.scenes().LoadScene("second");
  EXPECT_TRUE(board);  // requests are applied at the end of the frame
  world.Step(kDt);
  EXPECT_FALSE(board);
  EXPECT_EQ(world.Find("Keeper"), keeper);
  EXPECT_NE(world.Find("Second"), nullptr);
  EXPECT_EQ(world.scenes().activeSceneName(), "second");
  world.scenes().LoadScene(0);
  world.Step(kDt);
  EXPECT_EQ(world.scenes().activeSceneName(), "first");
}

TEST_F(SceneLoadTest, UnknownSceneNamesChangeNothing) {
  ASSERT_TRUE(world.scenes().LoadNow("second"));
  for (std::string name : {"", "nowhere"}) {
    world.scenes().LoadScene(name);
    world.Step(kDt);
    EXPECT_EQ(world.scenes().activeSceneName(), "second");
    EXPECT_NE(world.Find("Second"), nullptr);
    EXPECT_EQ(world.log().lines().back(),
              "LoadScene: no scene named '" + name + "' in the build; staying in 'second'");
  }
  world.scenes().LoadScene(42);
  world.Step(kDt);
  EXPECT_EQ(world.scenes().activeSceneName(), "second");
}

TEST_F(SceneLoadTest, ABadSceneIsRefusedWithOneErrorAndTheAppStays) {
  ASSERT_TRUE(world.scenes().LoadNow("second"));
  world.scenes().LoadScene("broken one");
  world.Step(kDt);
  EXPECT_EQ(world.scenes().activeSceneName(), "second");
  EXPECT_NE(world.Find("Second"), nullptr);
  EXPECT_EQ(world.Find("X"), nullptr);
  EXPECT_EQ(world.log().lines().back(),
            "scene error: scenes/broken.json: /objects/0/components/0/level: expected a number, "
            "found a string \"loud\"");
}

TEST_F(SceneLoadTest, ErrorsNameTheFilePathAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* error;  // after "scene error: <file>: "
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type: expected a known component type, found a string \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
       "/objects/0/components/0/colour: expected a field of Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B"}]}]})",
       "/objects/0/components/0/other: expected a reference to an object of this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "op": "Fly"}]}]}]})",
       "/objects/0/components/0/onFire/0/op: expected a component of 'A' with operation 'Fly'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onFire": [{"target": "A", "op": "Say", "args": [3]}]}]}]})",
       "/objects/0/components/0/onFire/0/args/0: expected a string, found a number 3"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawnTemplate": "t"}]}], "templates": [{"id": "t", "components": [{"type": "Probe", "other": "ghost"}]}]})",
       "/templates/0/components/0/other: expected a reference to an object of this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 2, "minimum": 5}]}]})",
       "/objects/0/components/0: Probe on 'A': number 2 is below minimum 5"},
      {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Probe", "other": "A"}]}]})",
       "/objects/2/components/0/other: 'A' names more than one object"},
      {R"({"objects": [{"name": "A", "position": [1]}]})",
       "/objects/0/position: expected [x, y] or [x, y, z], found an array [1]"},
      {R"({"objects": [}]})", "not valid JSON"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1e810}]}]})",
       "not valid JSON"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 2147483648}]}]})",
       "/objects/0/components/0/number: expected a whole number from -2147483648 to 2147483647"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": -2147483649}]}]})",
       "/objects/0/components/0/number: expected a whole number from"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "level": 1e300}]}]})",
       "/objects/0/components/0/level: expected a number within float's range"},
  };
  for (const Case& c : cases) {
    std::string error = LoadText(c.json);
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    EXPECT_EQ(world.roots().size(), 0u) << c.json;  // nothing of a refused scene is left
  }
}

}  // namespace
}  // namespace taman
