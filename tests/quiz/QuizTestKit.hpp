// Shared helpers of the quiz tests: a world over the fixture scenes in scenes/ with the clips they
// name written as small WAV files into an asset root of their own, taps on answer choices
// delivered through the input layer at the choice's place on screen, and a watcher that notes,
// frame by frame, the clips that start and the particle bursts that appear.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "quiz/FlashCardID.hpp"
#include "quiz/GameManagerSiapaSaya.hpp"
#include "../support/TestWav.hpp"

namespace taman::quiztest {

inline constexpr float kDt = 1.0f / 60;
inline constexpr int kRate = 8000;
inline constexpr double kEps = 1e-6;

using ClipSpec = test::TestClip;
inline constexpr ClipSpec kClips[] = {
    {"jingle", 0.5},     {"cuba_lagi", 0.5},   {"confetti", 0.5},  {"firework", 0.3},
    {"bagus", 1.0},      {"pandai", 1.0},      {"hebat", 1.0},     {"tahniah", 1.0},
    {"pop", 0.2},        {"card_kucing", 0.8}, {"card_ikan", 0.8}, {"card_burung", 0.8},
    {"card_pokok", 0.8}, {"card_bulan", 0.8},  {"card_a", 0.8},    {"card_b", 0.8},
    {"card_c", 0.8},     {"card_d", 0.8},      {"card_e", 0.8},
};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

// Notes, after each frame's updates, every new root object that is a played clip or a burst.
class QuizWatch : public Component {
 public:
  struct Event {
    double time;
    std::string name;  // the clip's name, or the burst object's name
    Vector3 position;
  };
  std::vector<Event> clips;
  std::vector<Event> bursts;

  void LateUpdate() override {
    const double now = world().time().time;
    for (const auto& root : world().roots()) {
      SceneObject* o = root.get();
      if (!o->life().Alive() || Seen(o)) continue;
      seen_.emplace_back(o);
      if (o->name() == "TempAudio") {
        auto* source = o->GetComponent<SoundSource>();
        clips.push_back(
            {now, source && source->clip ? source->clip->name() : "(none)", o->position()});
      } else if (o->name().starts_with("PE_")) {
        bursts.push_back({now, o->name(), o->position()});
      }
    }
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
      if (std::abs(e.time - time) < kEps) out.push_back(e);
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

class QuizWorld : public ::testing::Test {
 protected:
  QuizWorld() : w(Options()) {
    w.assets().AddRoot(clips_.path());
    std::string error;
    if (!w.scenes().LoadSceneList(&error)) ADD_FAILURE() << error;
  }
  static World::Options Options() {
    World::Options o;
    o.assetsRoot = TAMAN_TEST_DIR "/quiz";
    o.seed = 7;
    return o;
  }

  // Loads a fixture scene; its first frame (and with it the first question) is left to the test.
  void Load(std::string_view scene) {
    ASSERT_TRUE(w.scenes().LoadNow(scene)) << w.scenes().lastError();
    watch = &w.CreateObject("QuizWatch").AddComponent<QuizWatch>();
    quiz = GameManagerSiapaSaya::Instance().get();
    ASSERT_NE(quiz, nullptr);
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kDt);
  }
  [[nodiscard]] double Now() const { return w.time().time; }
  [[nodiscard]] std::uint64_t Frame() const { return w.time().frameCount; }
  // Steps until `seconds` of scene time have passed since `from`.
  void StepTo(double from, double seconds) {
    while (w.time().time < from + seconds - kEps) w.Step(kDt);
  }
  // Steps until the choices of the current question are all placed.
  void WaitForChoices() {
    for (int i = 0; i < 600 && (quiz->isLoaded || !quiz->started()); ++i) w.Step(kDt);
    ASSERT_FALSE(quiz->isLoaded) << "the choices never finished";
  }

  // Live children of a container.
  [[nodiscard]] static std::vector<SceneObject*> Live(const Ref<SceneObject>& parent) {
    std::vector<SceneObject*> out;
    if (parent)
      for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (!parent->child(i)->destroyed()) out.push_back(parent->child(i));
    return out;
  }
  [[nodiscard]] std::vector<SceneObject*> Choices() const { return Live(quiz->parentSukuKata); }
  [[nodiscard]] static int CardOf(const SceneObject* o) {
    return o->GetComponent<FlashCardID>()->id;
  }
  [[nodiscard]] SceneObject* CorrectChoice() const {
    for (SceneObject* c : Choices())
      if (CardOf(c) == quiz->flashCardIndex) return c;
    return nullptr;
  }
  [[nodiscard]] SceneObject* WrongChoice(std::size_t k = 0) const {
    std::size_t seen = 0;
    for (SceneObject* c : Choices())
      if (CardOf(c) != quiz->flashCardIndex && seen++ == k) return c;
    return nullptr;
  }

  // A press on the object's place on screen in one frame, the release in the next; the choice's
  // button answers in the release frame, whose time is returned.
  double Tap(SceneObject* o) {
    EXPECT_NE(o, nullptr);
    if (!o) return Now();
    const Vector2 at = o->GetComponent<RectTransform>()->ScreenRect().center();
    w.input().QueuePointerDown(at);
    w.Step(kDt);
    w.input().QueuePointerUp();
    w.Step(kDt);
    return Now();
  }
  // One question as a child plays it: wait for the choices, `wrongTaps` taps on wrong choices
  // (taking turns over them), then the correct one. Returns the time of the correct tap.
  double Answer(int wrongTaps) {
    WaitForChoices();
    for (int i = 0; i < wrongTaps; ++i)
      Tap(WrongChoice(static_cast<std::size_t>(i) % (Choices().size() - 1)));
    return Tap(CorrectChoice());
  }
  // Plays on from a correct tap at `tapTime` to the next question's first frame.
  void NextQuestion(double tapTime) { StepTo(tapTime, GameManagerSiapaSaya::kNextQuestionDelay); }

  World w;
  GameManagerSiapaSaya* quiz = nullptr;
  QuizWatch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"quiz-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips};
};

}  // namespace taman::quiztest
