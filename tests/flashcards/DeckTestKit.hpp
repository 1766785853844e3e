// Shared helpers of the flash-card tests: a world over the fixture scenes in scenes/ with the
// clips they name written as small WAV files into an asset root of their own, taps delivered
// through the input layer at an object's place on screen, and a watcher that notes when clips
// start (their TempAudio objects) and when particle bursts appear and go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "flashcards/GameManager.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "../support/TestWav.hpp"

namespace taman::decktest {

inline constexpr float kDt = 1.0f / 60;
inline constexpr int kRate = 8000;

// The clips the fixture scenes name. Name clips last longer than the one-second gap before the
// word, so a word that starts on time overlaps its name.
using ClipSpec = test::TestClip;
inline constexpr ClipSpec kClips[] = {
    {"a_0", 2.5},          {"a_1", 2.5},          {"a_2", 2.5},       {"b_0", 2.5},
    {"b_1", 2.5},          {"b_2", 2.5},          {"c_0", 2.5},       {"c_1", 2.5},
    {"c_2", 2.5},          {"epal_word", 1.0},    {"epal_arab", 1.0}, {"bola_word", 1.0},
    {"matahari_word", 1.0}, {"matahari_arab", 1.0}, {"pop", 0.25},     {"confetti", 0.5},
};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

// Notes, each frame after the updates, the clips that started and the bursts that came and went.
class SceneWatch : public Component {
 public:
  struct Event {
    double time;
    std::string name;  // a clip's name, or a burst object's name
  };
  std::vector<Event> clips;
  std::vector<Event> bursts;
  std::vector<Event> burstsGone;

  void LateUpdate() override {
    const double now = world().time().time;
    for (auto it = live_.begin(); it != live_.end();) {
      if (it->object) {
        ++it;
        continue;
      }
      burstsGone.push_back({now, it->name});
      it = live_.erase(it);
    }
    for (const auto& root : world().roots()) {
      SceneObject* o = root.get();
      if (!o->life().Alive() || Seen(o)) continue;
      seen_.emplace_back(o);
      if (o->name() == "TempAudio") {
        auto* source = o->GetComponent<SoundSource>();
        clips.push_back({now, source && source->clip ? source->clip->name() : "(none)"});
      } else if (o->name().starts_with("PE_")) {
        bursts.push_back({now, o->name()});
        live_.push_back({Ref<SceneObject>(o), o->name()});
      }
    }
  }
  [[nodiscard]] std::vector<std::string> ClipNames() const {
    std::vector<std::string> out;
    for (const Event& e : clips) out.push_back(e.name);
    return out;
  }

 private:
  struct Live {
    Ref<SceneObject> object;
    std::string name;
  };
  bool Seen(SceneObject* o) const {
    for (const Ref<SceneObject>& r : seen_)
      if (r == o) return true;
    return false;
  }
  std::vector<Ref<SceneObject>> seen_;
  std::vector<Live> live_;
};

// A world over tests/flashcards/ with the fixture scene list read and the clips written.
class DeckWorld : public ::testing::Test {
 protected:
  DeckWorld() : w(Options()) {
    w.assets().AddRoot(clips_.path());
    std::string error;
    if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
  }

  static World::Options Options() {
    World::Options o;
    o.assetsRoot = TAMAN_TEST_DIR "/flashcards";
    o.seed = 11;
    return o;
  }

  // Loads a fixture scene and runs its first frame; the watcher starts with it.
  void Load(std::string_view scene) {
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
    watch = &w.CreateObject("SceneWatch").AddComponent<SceneWatch>();
    deck = GameManager::Instance().get();
    ASSERT_NE(deck, nullptr);
    w.Step(kDt);
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  // Steps until `seconds` of scene time have passed since `from` (to the frame that reaches it).
  void StepTo(double from, double seconds) {
    while (w.time().time < from + seconds - 1e-6) w.Step(kDt);
  }
  [[nodiscard]] double Now() const { return w.time().time; }

  // An object by its path of names, inactive ones included.
  [[nodiscard]] SceneObject* Object(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const auto& root : w.roots()) {
      if (root->name() != path.substr(0, slash) || !root->life().Alive()) continue;
      if (slash == std::string_view::npos) return root.get();
      if (SceneObject* o = root->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  [[nodiscard]] bool Active(std::string_view path) const {
    SceneObject* o = Object(path);
    return o && o->activeInHierarchy();
  }

  // A press on the object's place on screen in one frame and the release in the next; the
  // operations a button binds run in the release frame. Returns the time of that frame.
  double Tap(std::string_view path) {
    SceneObject* o = Object(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return Now();
    const Vector2 at = o->GetComponent<RectTransform>()->ScreenRect().center();
    w.input().QueuePointerDown(at);
    w.Step(kDt);
    w.input().QueuePointerUp();
    w.Step(kDt);
    return Now();
  }
  // The StartGenerator button, then the frames until the card's release hook has run.
  double BuildFirstCard() {
    const double t = Tap("Canvas/Start");
    EXPECT_TRUE(deck->isLoaded);
    return t;
  }
  void StepUntilReleased(double limitSeconds = 10) {
    const double start = Now();
    while (deck->isLoaded && Now() < start + limitSeconds) w.Step(kDt);
    ASSERT_FALSE(deck->isLoaded) << "the card was never released";
  }

  // Direct children of a parent, for checking what a build made.
  [[nodiscard]] std::vector<SceneObject*> Children(std::string_view path) const {
    std::vector<SceneObject*> out;
    if (SceneObject* p = Object(path))
      for (std::size_t i = 0; i < p->childCount(); ++i)
        if (!p->child(i)->destroyed()) out.push_back(p->child(i));
    return out;
  }

  World w;
  GameManager* deck = nullptr;
  SceneWatch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"flashcards-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips};
};

}  // namespace taman::decktest
