// Shared helpers of the rewards tests: a world over the fixture scenes in scenes/ with small
// generated clips as an extra asset root, fixed-step stepping, taps through the input layer,
// and lookups that also find inactive objects.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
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

namespace taman::rewardstest {

inline constexpr float kDt = 1.0f / 60;
inline constexpr int kFps = 60;

inline constexpr const char* kClipNames[] = {"unlock", "praise_0", "praise_1", "praise_2", "cheer",
                                             "clap",   "star_0",   "star_1",   "star_2"};

// A quarter-second clip.
inline void WriteWav(const std::filesystem::path& file) { test::WriteTestWav(file, 0.25); }

// The generated clips, written once per test program into audio/ of a temporary root.
inline const std::filesystem::path& ClipRoot() {
  static const test::TestClipFolder folder("rewards-clips-" + std::to_string(::getpid()),
                                           kClipNames, 0.25);
  return folder.path();
}

// A world over tests/rewards/ with its scene list and the generated clips.
inline std::unique_ptr<World> MakeWorld(std::unique_ptr<PreferenceStore> prefs = nullptr) {
  World::Options options = test::FolderOptions("rewards");
  if (prefs) options.prefs = std::move(prefs);
  auto w = std::make_unique<World>(std::move(options));
  w->assets().AddRoot(ClipRoot());
  std::string error;
  if (!w->scenes().LoadSceneList(&error)) throw std::runtime_error(error);
  return w;
}

// An object by its path of names from a root, inactive ones included.
using test::FindAny;

class RewardsWorld : public ::testing::Test {
 protected:
  RewardsWorld() : world_(MakeWorld()), w(*world_) {}

  void Load(std::string_view scene) { test::LoadScene(w, scene); }
  void Steps(int frames) { test::Steps(w, frames); }
  // Press and release over a screen point in two frames, as a child's tap arrives.
  void TapScreen(Vector2 screen) { test::Tap(w, screen); }
  SceneObject& Obj(std::string_view path) { return test::ObjectAt(w, path); }
  template <class T>
  T& Comp(std::string_view path) {
    return test::ComponentOn<T>(Obj(path), path);
  }
  // Clip names of the live TempAudio objects.
  std::vector<std::string> Playing() const { return test::PlayingClips(w); }

 private:
  std::unique_ptr<World> world_;

 protected:
  World& w;
};

}  // namespace taman::rewardstest
