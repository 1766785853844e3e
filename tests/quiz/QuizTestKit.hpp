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

#include "../support/SceneFixture.hpp"
#include "../support/TestWav.hpp"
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

// Notes every new root object that is a played clip or a burst.
using QuizWatch = test::RootWatch;

// A world over tests/quiz/ with the fixture scene list read and the clips written.
class QuizWorld : public test::SceneFixture {
 protected:
  QuizWorld() : SceneFixture(test::FolderOptions("quiz", 7)) { w.assets().AddRoot(clips_.path()); }

  // Loads a fixture scene; its first frame (and with it the first question) is left to the test.
  void Load(std::string_view scene) {
    test::LoadScene(w, scene);
    if (::testing::Test::HasFatalFailure()) return;
    watch = &w.CreateObject("QuizWatch").AddComponent<QuizWatch>();
    quiz = GameManagerSiapaSaya::Instance().get();
    ASSERT_NE(quiz, nullptr);
  }

  [[nodiscard]] std::uint64_t Frame() const { return w.time().frameCount; }
  // Steps until the choices of the current question are all placed.
  void WaitForChoices() {
    for (int i = 0; i < 600 && (quiz->isLoaded || !quiz->started()); ++i) w.Step(kDt);
    ASSERT_FALSE(quiz->isLoaded) << "the choices never finished";
  }

  // Live children of a container.
  [[nodiscard]] static std::vector<SceneObject*> Live(const Ref<SceneObject>& parent) {
    return test::LiveChildren(parent.get());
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
    test::TapUi(w, *o);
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

  GameManagerSiapaSaya* quiz = nullptr;
  QuizWatch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"quiz-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips};
};

}  // namespace taman::quiztest
