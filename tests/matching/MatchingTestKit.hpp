// Shared helpers of the matching tests: a world over the fixture scenes in scenes/ with the clips
// they name written as small WAV files into an asset root of their own; drags delivered through
// the input layer (press, moves over frames, release) at objects' places on screen; and a watcher
// that notes the clips the shared player starts (their TempAudio objects) and the bursts made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "matching/MatchingItem.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"
#include "../support/TestWav.hpp"

namespace taman::matchtest {

inline constexpr float kDt = 1.0f / 60;

inline constexpr const char* kClips[] = {"drag",  "drop",  "praise0", "praise1", "praise2",
                                         "cheer", "match", "clap",    "star0",   "star1",
                                         "star2", "word0", "word1",   "word2",   "word3"};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

// Notes, after each frame's updates, the clips the shared player started and the bursts made.
class Watch : public Component {
 public:
  struct Event {
    double time;
    std::string name;
    Vector3 position;
  };
  std::vector<Event> clips;
  std::vector<Event> bursts;

  void LateUpdate() override {
    for (const auto& root : world().roots()) {
      SceneObject* o = root.get();
      if (!o->life().Alive() || Seen(o)) continue;
      seen_.emplace_back(o);
      if (o->name() == "TempAudio") {
        auto* source = o->GetComponent<SoundSource>();
        clips.push_back({world().time().time, source && source->clip ? source->clip->name() : "",
                         o->position()});
      } else if (o->name().starts_with("PE_")) {
        bursts.push_back({world().time().time, o->name(), o->position()});
      }
    }
  }
  [[nodiscard]] std::vector<std::string> ClipNames() const {
    std::vector<std::string> out;
    for (const Event& e : clips) out.push_back(e.name);
    return out;
  }

 private:
  bool Seen(SceneObject* o) const {
    for (const Ref<SceneObject>& r : seen_)
      if (r == o) return true;
    return false;
  }
  std::vector<Ref<SceneObject>> seen_;
};

class MatchingWorld : public ::testing::Test {
 protected:
  MatchingWorld() : w(Options()) {
    w.assets().AddRoot(clips_.path());
    std::string error;
    if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
  }
  static World::Options Options() {
    World::Options o;
    o.assetsRoot = TAMAN_TEST_DIR "/matching";
    o.seed = 5;
    return o;
  }

  // Loads a fixture scene (its first frame is not run yet) and starts the watcher.
  void Load(std::string_view scene) {
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
    watch = &w.CreateObject("Watch").AddComponent<Watch>();
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  // Steps until `seconds` of scene time have passed since `from`.
  void StepTo(double from, double seconds) {
    while (w.time().time < from + seconds - 1e-6) w.Step(kDt);
  }
  [[nodiscard]] double Now() const { return w.time().time; }

  [[nodiscard]] SceneObject* Object(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& root : w.roots()) {
      if (root->name() != path.substr(0, slash) || !root->life().Alive()) continue;
      if (slash == std::string_view::npos) return root.get();
      if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  [[nodiscard]] Vector2 ScreenOf(Vector3 worldPoint) {
    return Camera::Main(w).WorldToScreenPoint(worldPoint).xy();
  }
  [[nodiscard]] Vector2 ScreenOf(const SceneObject& o) { return ScreenOf(o.position()); }

  // Input as a finger gives it: each call queues events and runs one frame.
  void Press(Vector2 at) {
    pointer_ = at;
    w.input().QueuePointerDown(at);
    w.Step(kDt);
  }
  // Moves the held pointer to `to` in `frames` even steps, one frame each.
  void MoveTo(Vector2 to, int frames = 6) {
    const Vector2 from = pointer_;
    for (int i = 1; i <= frames; ++i) {
      pointer_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      w.input().QueuePointerMove(pointer_);
      w.Step(kDt);
    }
  }
  void Release() {
    w.input().QueuePointerUp();
    w.Step(kDt);
  }
  void Drag(Vector2 from, Vector2 to, int frames = 6) {
    Press(from);
    MoveTo(to, frames);
    Release();
  }

  // Every live MatchingItem, inactive ones included.
  [[nodiscard]] std::vector<MatchingItem*> Items(MatchingItem::ItemType type) const {
    std::vector<MatchingItem*> out;
    for (MatchingItem* m : w.FindObjectsOfType<MatchingItem>(true))
      if (m->itemType == type && !m->object().destroyed()) out.push_back(m);
    return out;
  }
  [[nodiscard]] MatchingItem* Item(MatchingItem::ItemType type, int id) const {
    for (MatchingItem* m : Items(type))
      if (m->id == id) return m;
    return nullptr;
  }

  World w;
  Watch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"matching-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips, 1.0};
  Vector2 pointer_;
};

}  // namespace taman::matchtest
