// Shared helpers of the letter-collection tests: a world over the fixture scenes in scenes/ with
// small generated clips as an extra asset root, fixed-step stepping, presses and taps through the
// input layer at world points, and lookups of the sounds and bursts the game leaves behind.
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
#include "letters/MiniGameKumpulHuruf.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"

namespace taman::letterstest {

inline constexpr float kDt = 1.0f / 60;

inline constexpr const char* kClipNames[] = {
    "a_v0", "b_v0",    "c_v0",     "a_v1",     "b_v1",     "c_v1",     "a_v2", "b_v2",
    "c_v2", "collect", "firework", "praise_0", "praise_1", "praise_2", "cheer"};

// A quarter-second clip.
inline void WriteWav(const std::filesystem::path& file) { test::WriteTestWav(file, 0.25); }

// The generated clips, written once per test program into audio/ of a temporary root.
inline const std::filesystem::path& ClipRoot() {
  static const test::TestClipFolder folder("letters-clips-" + std::to_string(::getpid()),
                                           kClipNames, 0.25);
  return folder.path();
}

class LettersWorld : public test::SceneFixture {
 protected:
  LettersWorld() : SceneFixture(test::FolderOptions("letters")) { w.assets().AddRoot(ClipRoot()); }

  void Load(std::string_view scene = "kumpul") { test::LoadScene(w, scene); }
  void Seconds(double seconds) { Steps(Frames(seconds)); }

  // Steps until `done` holds, at most `limit` seconds; false when it never did.
  template <class F>
  bool StepUntil(F&& done, double limit = 30) {
    for (int i = 0; i < Frames(limit); ++i) {
      if (done()) return true;
      w.Step(kDt);
    }
    return done();
  }

  [[nodiscard]] Vector2 ScreenOf(Vector3 world) {
    return Camera::Main(w).WorldToScreenPoint(world).xy();
  }
  void PressAt(Vector3 world) { test::Press(w, ScreenOf(world)); }
  void Release() { test::Release(w); }
  // Press in one frame, release in the next, as a child's tap arrives.
  void TapAt(Vector3 world) {
    PressAt(world);
    Release();
  }

  MiniGameKumpulHuruf& Game() { return Comp<MiniGameKumpulHuruf>("Game"); }

  // The letter on the field: a live child of Answers not marked for destruction.
  SceneObject* Letter() {
    SceneObject& answers = Obj("Answers");
    for (std::size_t i = 0; i < answers.childCount(); ++i)
      if (SceneObject* c = answers.child(i); !c->destroyed()) return c;
    return nullptr;
  }
  [[nodiscard]] std::size_t LiveLetters() {
    SceneObject& answers = Obj("Answers");
    std::size_t n = 0;
    for (std::size_t i = 0; i < answers.childCount(); ++i) n += !answers.child(i)->destroyed();
    return n;
  }

  // Live bursts of template `kind` (named "PE_BurstN (SceneObject)").
  std::vector<SceneObject*> Bursts(int kind) const {
    const std::string name = "PE_Burst" + std::to_string(kind) + " (SceneObject)";
    std::vector<SceneObject*> out;
    for (const auto& root : w.roots())
      if (root->name() == name && !root->destroyed()) out.push_back(root.get());
    return out;
  }
  [[nodiscard]] std::size_t LogCount(std::string_view line) {
    std::size_t n = 0;
    for (const auto& l : w.log().lines()) n += l == line;
    return n;
  }
};

}  // namespace taman::letterstest
