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

#include "../support/SceneFixture.hpp"
#include "../support/TestWav.hpp"
#include "matching/MatchingItem.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"

namespace taman::matchtest {

inline constexpr float kDt = 1.0f / 60;

using Type = MatchingItem::ItemType;

inline constexpr const char* kClips[] = {"drag",  "drop",  "praise0", "praise1", "praise2",
                                         "cheer", "match", "clap",    "star0",   "star1",
                                         "star2", "word0", "word1",   "word2",   "word3"};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

// Notes the clips that start (an empty name for one without a clip) and the bursts that appear.
class Watch : public test::RootWatch {
 public:
  Watch() : RootWatch("") {}
};

class MatchingWorld : public test::SceneFixture {
 protected:
  MatchingWorld() : SceneFixture(test::FolderOptions("matching", 5)) {
    w.assets().AddRoot(clips_.path());
  }

  // Loads a fixture scene (its first frame is not run yet) and starts the watcher.
  void Load(std::string_view scene) {
    test::LoadScene(w, scene);
    if (::testing::Test::HasFatalFailure()) return;
    watch = &w.CreateObject("Watch").AddComponent<Watch>();
  }
  // Loads a fixture scene, finds its board and runs the first frame.
  template <class Board>
  void OpenBoard(std::string_view scene, Board*& board) {
    Load(scene);
    if (::testing::Test::HasFatalFailure()) return;
    board = w.FindObjectOfType<Board>();
    ASSERT_NE(board, nullptr);
    w.Step(kDt);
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

  Watch* watch = nullptr;

 private:
  test::TestClipFolder clips_{"matching-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                              kClips, 1.0};
  Vector2 pointer_;
};

}  // namespace taman::matchtest
