/*
 * Loads scenes into a World and checks the objects, fields, references and event lists that come
 * out, or the error line when a file is refused. Scenes come by name from the test directory, at
 * once through LoadNow or at the end of a frame through LoadScene and Step, or as inline JSON that
 * LoadText passes through a temporary file. Lifecycle hooks are seen through the Probe journal,
 * which outlives the World and is therefore cleared before each test.
 */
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
  // The scene list supplies the names and indices the tests ask for, so it is read before the test
  // body. A failed ASSERT here keeps the body from running at all.
  void SetUp() override {
    Probe::Journal().clear();
    ASSERT_TRUE(world.scenes().LoadSceneList());
  }
  World world{TAMAN_TEST_DIR "/platform"};

  // Loads `json` as a scene file and returns the error line, or "" when it loaded.
  std::string LoadText(const std::string& json) {
    // The process id keeps test processes running side by side from overwriting each other's file.
    auto path = std::filesystem::temp_directory_path() /
                ("taman-scene-test-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before LoadFile opens the path. A named stream would still be open, perhaps with
    // unwritten text.
    std::ofstream(path) << json;
    bool ok = world.scenes().LoadFile(path, "inline");
    std::filesystem::remove(path);
    // The load's own result decides, so an error text kept from an earlier call cannot make a
    // loaded scene look refused.
    return ok ? std::string{} : world.scenes().lastError();
  }
};

TEST_F(SceneLoadTest, FieldsOfEveryKindAreRead) {
  // LoadNow has the scene in place when it returns, so no Step is needed before the checks.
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
  // Channels are kept as fractions of 255, so a byte of 128 becomes about 0.502.
  EXPECT_FLOAT_EQ(p.tint.g, 128 / 255.0f);
  // An object reference is compared with the object found by its path, and peer shows that a
  // component may refer to itself.
  EXPECT_EQ(p.other.get(), world.Find("Board/Slot"));
  EXPECT_EQ(p.peer.get(), &p);
  EXPECT_EQ(p.words, (std::vector<std::string>{"satu", "dua"}));
  // Asserted rather than expected, since the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0].count, 1);
  EXPECT_EQ(p.entries[1].name, "b");
  EXPECT_EQ(keeper->position(), (Vector3{1, 2, 0}));
  // No Step has run in this test, and the journal compared below holds no Start.
  SceneObject* hidden = world.roots()[1]->child(1);
  EXPECT_FALSE(hidden->activeSelf());
  // Awake ran for every component, inactive ones too; OnEnable only for active ones.
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"Keeper.Awake", "Keeper.OnEnable", "Hidden.Awake"}));
}

TEST_F(SceneLoadTest, EventListsCallBoundOperationsInOrder) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  Probe& p = *world.Find("Keeper")->GetComponent<Probe>();
  // One call runs the whole list. The scene sets level to 0.5, so the 0.25 found below must come
  // from this argument, and sum starts at 0, so 15 is the work of the Add calls alone.
  p.onFire.Invoke(0.25f);
  EXPECT_EQ(Probe::Journal().back(), "Keeper.Say:hi");
  EXPECT_EQ(p.sum, 15);  // overloads chosen by argument count
  EXPECT_FALSE(world.roots()[1]->child(0)->activeSelf());
  EXPECT_FLOAT_EQ(p.level, 0.25f);  // no constant: the event's value is passed on
  // A list inside an entry is bound like one directly on the component, and can be invoked without
  // a value.
  p.entries[0].onUse.Invoke();
  EXPECT_EQ(Probe::Journal().back(), "Keeper.Ping");
}

TEST_F(SceneLoadTest, TemplatesCloneWithOwnReferencesAndChildOrder) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  Probe& p = *world.Find("Keeper")->GetComponent<Probe>();
  SceneObject* parent = world.Find("Board");
  SceneObject* a = p.spawnTemplate.Instantiate(world, Vector3{3, 4, 0});
  // With a parent given, the vector is the clone's local position; without one, as in the call
  // above, it is the world position.
  SceneObject* b = p.spawnTemplate.Instantiate(world, Vector3{5, 0, 0}, parent);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->position(), (Vector3{3, 4, 0}));
  // Instantiate is given a position but no angle, so the 30 degrees come from the template. The
  // tolerance leaves room for float rounding.
  EXPECT_NEAR(a->eulerAngles().z, 30.0f, 1e-3);
  EXPECT_EQ(a->child(0)->name(), "Glow");
  EXPECT_EQ(a->child(1)->name(), "Spark");
  // A reference that stays within the template must lead to the clone's own component, or clones
  // would share one peer. A reference out to the scene is kept as it is.
  EXPECT_EQ(a->GetComponent<Probe>()->peer.get(), a->GetComponent<Probe>());  // its own copy
  EXPECT_EQ(a->GetComponent<Probe>()->other.get(), world.Find("Keeper"));     // the scene's
  // A new child is added after its siblings, so the clone is the last one.
  EXPECT_EQ(parent->child(parent->childCount() - 1), b);
  EXPECT_EQ(b->localPosition(), (Vector3{5, 0, 0}));  // no world placement kept
}

TEST_F(SceneLoadTest, LoadReplacesTheSceneButKeepsSurvivors) {
  ASSERT_TRUE(world.scenes().LoadNow("first"));
  SceneObject* keeper = world.Find("Keeper");
  world.DontDestroyOnLoad(*keeper);
  // A Ref turns false once its object is destroyed, which is what the checks around Step rely on.
  // A raw pointer would only dangle.
  Ref<SceneObject> board(world.Find("Board"));
  world.scenes().LoadScene("second");
  EXPECT_TRUE(board);  // requests are applied at the end of the frame
  world.Step(kDt);
  EXPECT_FALSE(board);
  // The same address shows that the object survived, not that another one of that name was made.
  EXPECT_EQ(world.Find("Keeper"), keeper);
  EXPECT_NE(world.Find("Second"), nullptr);
  EXPECT_EQ(world.scenes().activeSceneName(), "second");
  // Scenes can also be asked for by their place in the list; index 0 is "first".
  world.scenes().LoadScene(0);
  world.Step(kDt);
  EXPECT_EQ(world.scenes().activeSceneName(), "first");
}

TEST_F(SceneLoadTest, UnknownSceneNamesChangeNothing) {
  ASSERT_TRUE(world.scenes().LoadNow("second"));
  // An empty name is treated as any other unknown one, down to the quotes around nothing in the
  // message.
  for (std::string name : {"", "nowhere"}) {
    world.scenes().LoadScene(name);
    world.Step(kDt);
    EXPECT_EQ(world.scenes().activeSceneName(), "second");
    EXPECT_NE(world.Find("Second"), nullptr);
    EXPECT_EQ(world.log().lines().back(),
              "LoadScene: no scene named '" + name + "' in the build; staying in 'second'");
  }
  // An index past the end of the list leaves the scene in place as well.
  world.scenes().LoadScene(42);
  world.Step(kDt);
  EXPECT_EQ(world.scenes().activeSceneName(), "second");
}

TEST_F(SceneLoadTest, ABadSceneIsRefusedWithOneErrorAndTheAppStays) {
  // A good scene is loaded first so that there is something to stay in when the next load fails.
  ASSERT_TRUE(world.scenes().LoadNow("second"));
  // The name in the list and the file name differ: the error below speaks of scenes/broken.json.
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
  // Paths count from 0, so /onFire/0/args/0 is the first argument of the first call in onFire. The
  // number rows sit at different limits: 2147483648 is one more than an int holds, 1e300 fits a
  // double but not a float, and 1e810 is too large even for a double, so the JSON parser refuses
  // it before any field is looked at.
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
  // Every row is refused, so one world serves them all: it starts empty and must be empty again
  // after each.
  for (const Case& c : cases) {
    std::string error = LoadText(c.json);
    // A search, not a comparison, because the line starts with the temporary file's path and some
    // rows give only the start of the message.
    EXPECT_NE(error.find(c.error), std::string::npos)
        << "got: " << error << "\nwanted: " << c.error;
    EXPECT_EQ(world.roots().size(), 0u) << c.json;  // nothing of a refused scene is left
  }
}

// The whole line for each way a file's structure can be wrong, and what a repeated key means.
TEST_F(SceneLoadTest, StructuralErrorsGiveTheirWholeLine) {
  struct Case {
    const char* json;
    const char* error;  // after "scene error: <file>: ", or "" when the file loads
  };
  // After "found" come the kind of value and its compact JSON text, which is why a null reads
  // "null null". The parser's own messages are quoted in full, so a JSON library that words them
  // differently breaks those rows. Its columns count from 1: in {"a": 1} x the stray x is the
  // tenth character. A number written 2.0 is not a whole number, though its value is.
  const Case cases[] = {
      {R"([])", "/: expected an object with \"objects\" and \"templates\", found an array []"},
      {R"(null)", "/: expected an object with \"objects\" and \"templates\", found null null"},
      {R"({"objekts": []})",
       "/objekts: expected a scene key (objects, templates), found a string \"objekts\""},
      {R"({"objects": {}})", "/objects: expected an array of objects, found an object {}"},
      {R"({"objects": [3]})", "/objects/0: expected an object description, found a number 3"},
      {R"({"objects": [{"wings": 2}]})",
       "/objects/0/wings: expected an object key (name, id, tag, active, position, rotation, "
       "scale, components, children), found a string \"wings\""},
      {R"({"objects": [{"name": 3}]})", "/objects/0/name: expected a string, found a number 3"},
      {R"({"objects": [{"tag": null}]})", "/objects/0/tag: expected a string, found null null"},
      {R"({"objects": [{"active": "yes"}]})",
       "/objects/0/active: expected true or false, found a string \"yes\""},
      {R"({"objects": [{"rotation": [1, "x"]}]})",
       "/objects/0/rotation: expected [x, y] or [x, y, z], found an array [1,\"x\"]"},
      {R"({"objects": [{"scale": [2, 3, 4, 5]}]})",
       "/objects/0/scale: expected [x, y] or [x, y, z], found an array [2,3,4,5]"},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})",
       "/objects/1/id: an id used once, but 'a' is used already"},
      {R"({"objects": [{"children": {}}]})",
       "/objects/0/children: expected an array of objects, found an object {}"},
      {R"({"objects": [{"children": [{"name": "B"}, 3]}]})",
       "/objects/0/children/1: expected an object description, found a number 3"},
      {R"({"objects": [{"components": {}}]})",
       "/objects/0/components: expected an array of components, found an object {}"},
      {R"({"objects": [{"components": [{"type": 3}]}]})",
       "/objects/0/components/0: expected a component: an object with a \"type\", found an "
       "object {\"type\":3}"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": 1}]}]})",
       "/objects/0/components/0/enabled: expected true or false, found a number 1"},
      {R"({"templates": {}})", "/templates: expected an array of templates, found an object {}"},
      {R"({"templates": [{"id": 1}]})",
       "/templates/0: expected a template: an object with an \"id\", found an object {\"id\":1}"},
      {R"({"templates": [{"id": "a"}, {"id": "a"}]})",
       "/templates/1: expected a template id used once, found a string \"a\""},
      // Fields are read in key order, so of two faults the first key's is named.
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "zeta": 1, "label": 3}]}]})",
       "/objects/0/components/0/label: expected a string, found a number 3"},
      // Of a repeated key only the last counts.
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1, "number": "x"}]}]})",
       "/objects/0/components/0/number: expected a whole number, found a string \"x\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "x", "number": 2}]}]})",
       ""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 2.0}]}]})",
       "/objects/0/components/0/number: expected a whole number, found a number 2.0"},
      {R"({"a": 1} x)",
       "not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 10: syntax "
       "error while parsing value - invalid literal; last read: '1} x'; expected end of input)"},
      {R"({"objects": [{"name": "\ud800"}]})",
       "not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 30: syntax "
       "error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
       "U+DC00..U+DFFF; last read: '\"\\ud800\"')"},
      {R"({"objects": [1e999]})",
       "not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e999')"},
  };
  // Must be built exactly as LoadText builds its path, since the expected line quotes it.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("taman-scene-test-" + std::to_string(::getpid()) + ".json"))
                               .string();
  for (const Case& c : cases) {
    // One row loads and its object stays in the world for the rows after it, so each refusal is
    // measured against the count just before it and not against zero.
    const std::size_t before = world.roots().size();
    const std::string error = LoadText(c.json);
    // An empty expected error marks a row that must load, for which LoadText returns an empty
    // string too.
    EXPECT_EQ(error, *c.error ? "scene error: " + file + ": " + c.error : std::string{}) << c.json;
    if (*c.error) {
      EXPECT_EQ(world.roots().size(), before) << c.json;  // a refused scene leaves nothing
    }
  }
}

}  // namespace
}  // namespace taman
