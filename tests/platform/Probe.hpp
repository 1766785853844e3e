// Test components: a lifecycle recorder with fields of every kind the loader reads, and a routine
// runner, registered like any component so scenes can use them.
#pragma once

#include <string>
#include <vector>

#include "platform/EventList.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"

namespace taman::testing {

enum class Mood { calm = 0, busy = 1 };

struct Entry {
  std::string name;
  int count = 0;
  EventList onUse;
  // Lets each element of Probe::entries be read as a nested object with an event list of its own.
  static void Describe(FieldBuilder<Entry>& b) {
    b.Field("name", &Entry::name);
    b.Field("count", &Entry::count);
    b.Field("onUse", &Entry::onUse);
  }
};

// Appends "<object>.<hook>" to a journal shared by all probes of a test.
class Probe : public Component {
 public:
  // The static lives as long as the process, not as long as a World, so a test that compares the
  // whole journal must clear it first.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static void Describe(TypeBuilder<Probe>& t);

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    // The counter is raised before this check, so 1 means the first Update and a probe spawns at
    // most once.
    if (spawnOnUpdate && updates == 1 && spawnTemplate) {
      spawnTemplate.Instantiate(world(), Vector3{1, 2, 0});
    }
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPointerClick(const PointerEvent&) override { Note("Click"); }

  void Note(const std::string& hook) { Journal().push_back(object().name() + "." + hook); }
  void Ping() { Note("Ping"); }
  void Say(std::string text) { Note("Say:" + text); }
  void Add(int a) { sum += a; }
  void Add(int a, int b) { sum += a + b; }
  void SetLevel(float v) { level = v; }

  // Configured fields.
  int number = 0;
  float level = 0;
  bool flag = false;
  std::string label;
  Mood mood = Mood::calm;
  Vector3 offset;
  Color tint;
  Ref<SceneObject> other;
  Ref<Probe> peer;
  ObjectTemplate spawnTemplate;
  std::vector<std::string> words;
  std::vector<Entry> entries;
  EventList onFire;
  bool spawnOnUpdate = false;
  // With this default a scene that gives a negative number is refused, unless it lowers minimum
  // too.
  int minimum = 0;

  // An empty string accepts the configuration; any other text makes the loader refuse the scene
  // and ends up in its error. Equal values pass: number 5 with minimum 5 is accepted, 2 with 5 is
  // not.
  [[nodiscard]] std::string CheckConfiguration() const override {
    if (number < minimum)
      return "number " + std::to_string(number) + " is below minimum " + std::to_string(minimum);
    return {};
  }

  // These two are not described as fields, so they show only what ran, never what a scene set.
  int updates = 0;
  int sum = 0;
};

}  // namespace taman::testing
