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

#include "../support/SceneFixture.hpp"
#include "../support/TestWav.hpp"
#include "flashcards/GameManager.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::decktest {

inline constexpr float kDt = test::kFrameDt;

// The clips the fixture scenes name. Name clips last longer than the one-second gap before the
// word, so a word that starts on time overlaps its name.
inline constexpr test::TestClip kClips[] = {
    {"a_0", 2.5},           {"a_1", 2.5},           {"a_2", 2.5},       {"b_0", 2.5},
    {"b_1", 2.5},           {"b_2", 2.5},           {"c_0", 2.5},       {"c_1", 2.5},
    {"c_2", 2.5},           {"epal_word", 1.0},     {"epal_arab", 1.0}, {"bola_word", 1.0},
    {"matahari_word", 1.0}, {"matahari_arab", 1.0}, {"pop", 0.25},      {"confetti", 0.5},
};

// Notes the clips that started and the bursts that came and went.
using SceneWatch = test::RootWatch;

// A world over tests/flashcards/ with the fixture scene list read and the clips written.
class DeckWorld : public test::SceneFixture {
 protected:
  DeckWorld() : SceneFixture(test::FolderOptions("flashcards", 11)) {
    w.assets().AddRoot(clips_.path());
  }

  // Loads a fixture scene and runs its first frame; the watcher starts with it.
  void Load(std::string_view scene) {
    test::LoadScene(w, scene);
    if (::testing::Test::HasFatalFailure()) return;
    watch = &w.CreateObject("SceneWatch").AddComponent<SceneWatch>();
    deck = GameManager::Instance().get();
    ASSERT_NE(deck, nullptr);
    w.Step(kDt);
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
    test::TapUi(w, *o);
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
    return test::LiveChildren(Object(path));
  }

  GameManager* deck = nullptr;
  SceneWatch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"flashcards-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips};
};

}  // namespace taman::decktest
