// The letter-collection scene as data: scenes that would stop the game half way are refused at
// load with an error naming the field, and the layout operations the scene may bind
// (ShufflePosition, RepositionQuestion) do what a scene author expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LettersTestKit.hpp"

namespace taman::letterstest {
namespace {

using nlohmann::json;

json FixtureScene() {
  std::ifstream in(TAMAN_TEST_DIR "/letters/scenes/kumpul.json");
  return json::parse(in);
}

json& GameFields(json& scene) {
  for (json& o : scene["objects"])
    if (o["name"] == "Game") return o["components"][0];
  throw std::runtime_error("no Game in the fixture");
}

class KumpulHurufScene : public LettersWorld {
 protected:
  ~KumpulHurufScene() override {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }
  // Loads the fixture scene changed by `edit`, from a file of its own.
  bool LoadEdited(const std::function<void(json&)>& edit) {
    json scene = FixtureScene();
    edit(scene);
    std::ofstream(file_) << scene.dump(1);
    return w.scenes().LoadFile(file_, "edited");
  }

  std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                ("taman-letters-scene-" + std::to_string(::getpid()) + ".json");
};

struct Fault {
  const char* field;
  json value;
  const char* message;
};

TEST_F(KumpulHurufScene, RefusesAWordTheSceneCannotFinish) {
  const Fault faults[] = {
      {"setOfAlphabets", json::array(), "setOfAlphabets is empty"},
      {"spawnAnswerPoints", json::array(), "spawnAnswerPoints needs a spawn point"},
      {"listOfQuestionGo", {"Word/Slot0", "Word/Slot1"}, "listOfQuestionGo needs 3 slots"},
      {"clipHuruf", {"audio/a_v0.wav"}, "clipHuruf needs 3 clips"},
      {"clipHurufVoiceActor3",
       {"audio/a_v2.wav", "audio/b_v2.wav"},
       "clipHurufVoiceActor3 needs 3 clips"},
      {"parentAnswer", nullptr, "parentAnswer is not set"},
      {"flashCardAnswerPrefabs", nullptr, "flashCardAnswerPrefabs is not set"},
      {"clipCompliment",
       {"audio/praise_0.wav", "audio/praise_1.wav", "audio/praise_2.wav"},
       "clipCompliment needs 4"},
      {"star", {"Panel/StarRow/Star0", "Panel/StarRow/Star1"}, "star needs 3"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.field);
    EXPECT_FALSE(LoadEdited([&](json& s) { GameFields(s)[f.field] = f.value; }));
    const std::string& error = w.scenes().lastError();
    EXPECT_NE(error.find(f.message), std::string::npos) << error;
    EXPECT_NE(error.find("MiniGameKumpulHuruf"), std::string::npos) << error;
    EXPECT_EQ(w.FindObjectOfType<MiniGameKumpulHuruf>(true), nullptr);
  }
  // Silent letters (null clips) are allowed: the word can still be finished.
  EXPECT_TRUE(LoadEdited([](json& s) {
    GameFields(s)["clipHuruf"] = {nullptr, nullptr, nullptr};
  })) << w.scenes().lastError();
}

void ExpectAt(SceneObject& o, Vector3 want) {
  EXPECT_NEAR(o.position().x, want.x, 1e-4) << o.name();
  EXPECT_NEAR(o.position().y, want.y, 1e-4) << o.name();
  EXPECT_NEAR(o.position().z, want.z, 1e-4) << o.name();
}

TEST_F(KumpulHurufScene, SlotsAtOnePointEndInACentredRow) {
  Load();
  SceneObject* slots[] = {&Obj("Word/Slot0"), &Obj("Word/Slot1"), &Obj("Word/Slot2")};
  for (SceneObject* s : slots) s->SetPosition({1, 2, 5});
  Game().RepositionQuestion();
  ExpectAt(*slots[0], {-0.4f, 2, 0});
  ExpectAt(*slots[1], {1, 2, 0});
  ExpectAt(*slots[2], {2.4f, 2, 0});
}

TEST_F(KumpulHurufScene, BoundLayoutOperationsSwapThenLayOutTheSlots) {
  // An animation event of the scene swaps the first and last slot, then lays the row out.
  ASSERT_TRUE(LoadEdited([](json& s) {
    s["objects"].push_back({{"name", "Shuffler"},
                            {"components",
                             {{{"type", "TweenAnimation"},
                               {"tweenId", "shuffle"},
                               {"kind", "scale"},
                               {"from", {1, 1, 1}},
                               {"to", {1, 1, 1}},
                               {"fromCurrent", false},
                               {"duration", 0.1},
                               {"playOnStart", true},
                               {"onComplete",
                                {{{"target", "Game"},
                                  {"op", "ShufflePosition"},
                                  {"args", {"Word/Slot0", "Word/Slot2"}}},
                                 {{"target", "Game"}, {"op", "RepositionQuestion"}}}}}}}});
  })) << w.scenes().lastError();
  SceneObject& s0 = Obj("Word/Slot0");
  SceneObject& s1 = Obj("Word/Slot1");
  SceneObject& s2 = Obj("Word/Slot2");
  Seconds(0.2);
  // Swapped: Slot0 (2, 4, 0), Slot2 (-2, 4, 0).
  // Laid out from there: 2, 1.4, 0.8, a span of -1.2, shifted by 0.6.
  ExpectAt(s0, {2.6f, 4, 0});
  ExpectAt(s1, {2.0f, 4, 0});
  ExpectAt(s2, {1.4f, 4, 0});
}

TEST_F(KumpulHurufScene, ShuffleKeepsTheSecondObjectOnTheCameraPlane) {
  Load();
  SceneObject& a = Obj("Word/Slot0");
  SceneObject& b = Obj("Word/Slot1");
  a.SetPosition({1, 2, 3});
  b.SetPosition({4, 5, 6});
  Game().ShufflePosition(a, b);
  ExpectAt(a, {4, 5, 6});
  ExpectAt(b, {1, 2, 0});
}

}  // namespace
}  // namespace taman::letterstest
