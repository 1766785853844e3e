// What the scene tests of every folder share: a world over a test folder's fixture scenes with
// its scene list read, frame stepping, objects by path (inactive ones included), input as a finger
// gives it, the clips playing now, and a watcher that notes the clips and particle bursts that
// appear frame by frame. Kits whose world is held otherwise use the free functions alone.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::test {

inline constexpr float kFrameDt = 1.0f / 60;

// A world's options over tests/<folder>/.
inline World::Options FolderOptions(std::string_view folder, std::uint64_t seed = 0) {
  World::Options o;
  o.assetsRoot = std::string(TAMAN_TEST_DIR "/") + std::string(folder);
  o.seed = seed;
  return o;
}

inline void ReadSceneList(World& w) {
  std::string error;
  if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
}

// Loads a scene of the list now; a refused load fails the test with the loader's message.
inline void LoadScene(World& w, std::string_view scene) {
  ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
}

inline void Steps(World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.Step(kFrameDt);
}

// Steps until `seconds` of scene time have passed since `from` (to the frame that reaches it).
inline void StepTo(World& w, double from, double seconds) {
  while (w.time().time < from + seconds - 1e-6) w.Step(kFrameDt);
}

// An object by its path of names from a root, inactive ones included; null when there is none.
inline SceneObject* FindAny(const World& w, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : w.roots()) {
    if (root->name() != first || !root->life().Alive()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

// The same, for a test that cannot go on without it.
inline SceneObject& ObjectAt(const World& w, std::string_view path) {
  SceneObject* o = FindAny(w, path);
  if (!o) throw std::runtime_error("no object " + std::string(path));
  return *o;
}

// The children of `parent` not marked for destruction; none for a null parent.
inline std::vector<SceneObject*> LiveChildren(const SceneObject* parent) {
  std::vector<SceneObject*> out;
  if (parent)
    for (std::size_t i = 0; i < parent->childCount(); ++i)
      if (!parent->child(i)->destroyed()) out.push_back(parent->child(i));
  return out;
}

template <class T>
T& ComponentOn(SceneObject& o, std::string_view path) {
  T* c = o.GetComponent<T>();
  if (!c) throw std::runtime_error("no such component on " + std::string(path));
  return *c;
}

// Pointer input, one frame per event.
inline void Press(World& w, Vector2 at) {
  w.input().QueuePointerDown(at);
  w.Step(kFrameDt);
}
inline void MoveTo(World& w, Vector2 at) {
  w.input().QueuePointerMove(at);
  w.Step(kFrameDt);
}
inline void Release(World& w) {
  w.input().QueuePointerUp();
  w.Step(kFrameDt);
}
// Press in one frame, release in the next, as a child's tap arrives.
inline void Tap(World& w, Vector2 at) {
  Press(w, at);
  Release(w);
}
// A tap on the middle of a UI object's place on screen.
inline void TapUi(World& w, const SceneObject& o) {
  Tap(w, o.GetComponent<RectTransform>()->ScreenRect().center());
}

// Clip names of the live TempAudio objects (not yet marked for destruction), oldest first;
// `silent` stands for an object without a clip, and none leaves it out.
inline std::vector<std::string> PlayingClips(const World& w, const char* silent = nullptr) {
  std::vector<std::string> out;
  for (const auto& root : w.roots()) {
    if (root->name() != "TempAudio" || !root->life().Alive() || root->destroyed()) continue;
    const SoundSource* s = root->GetComponent<SoundSource>();
    if (s && s->clip)
      out.push_back(s->clip->name());
    else if (silent)
      out.emplace_back(silent);
  }
  return out;
}

// Notes, each frame after the updates, the clips that started (their TempAudio objects) and the
// particle bursts ("PE_" objects) that came and went.
class RootWatch : public Component {
 public:
  struct Event {
    double time;
    std::string name;  // a clip's name, or a burst object's name
    Vector3 position;
  };
  std::vector<Event> clips;
  std::vector<Event> bursts;
  std::vector<Event> burstsGone;

  // What a clip without one is noted as.
  explicit RootWatch(std::string silent = "(none)") : silent_(std::move(silent)) {}

  void LateUpdate() override {
    const double now = world().time().time;
    for (auto it = live_.begin(); it != live_.end();) {
      if (it->object) {
        ++it;
        continue;
      }
      burstsGone.push_back({now, it->name, it->position});
      it = live_.erase(it);
    }
    for (const auto& root : world().roots()) {
      SceneObject* o = root.get();
      if (!o->life().Alive() || Seen(o)) continue;
      seen_.emplace_back(o);
      if (o->name() == "TempAudio") {
        auto* source = o->GetComponent<SoundSource>();
        clips.push_back(
            {now, source && source->clip ? source->clip->name() : silent_, o->position()});
      } else if (o->name().starts_with("PE_")) {
        bursts.push_back({now, o->name(), o->position()});
        live_.push_back({Ref<SceneObject>(o), o->name(), o->position()});
      }
    }
  }

  [[nodiscard]] std::vector<std::string> ClipNames() const {
    std::vector<std::string> out;
    for (const Event& e : clips) out.push_back(e.name);
    return out;
  }
  [[nodiscard]] std::vector<Event> ClipsNamed(std::string_view name) const {
    std::vector<Event> out;
    for (const Event& e : clips)
      if (e.name == name) out.push_back(e);
    return out;
  }
  [[nodiscard]] std::vector<Event> ClipsAt(double time) const {
    std::vector<Event> out;
    for (const Event& e : clips)
      if (std::abs(e.time - time) < 1e-6) out.push_back(e);
    return out;
  }

 private:
  struct Live {
    Ref<SceneObject> object;
    std::string name;
    Vector3 position;
  };
  bool Seen(SceneObject* o) const {
    for (const Ref<SceneObject>& r : seen_)
      if (r == o) return true;
    return false;
  }
  std::string silent_;
  std::vector<Ref<SceneObject>> seen_;
  std::vector<Live> live_;
};

// A test over one world `w` with the scene list of its folder read.
class SceneFixture : public ::testing::Test {
 protected:
  explicit SceneFixture(World::Options options) : w(std::move(options)) { ReadSceneList(w); }

  void Steps(int frames) { test::Steps(w, frames); }
  void StepTo(double from, double seconds) { test::StepTo(w, from, seconds); }
  [[nodiscard]] double Now() const { return w.time().time; }
  // Frames covering `seconds` of scene time.
  [[nodiscard]] static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }
  [[nodiscard]] SceneObject* Object(std::string_view path) const { return FindAny(w, path); }
  SceneObject& Obj(std::string_view path) { return ObjectAt(w, path); }
  template <class T>
  T& Comp(std::string_view path) {
    return ComponentOn<T>(Obj(path), path);
  }
  void TapScreen(Vector2 screen) { Tap(w, screen); }
  [[nodiscard]] std::vector<std::string> Playing() const { return PlayingClips(w); }

  World w;
};

}  // namespace taman::test
