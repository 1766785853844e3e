// Shared helpers of the audio tests: a world over the fixture scenes in scenes/, with test clips
// written as small WAV files into a folder of their own that is added as an asset root, taps
// delivered through the input layer, and lookups of the TempAudio objects clips play on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "../support/SceneFixture.hpp"
#include "../support/TestWav.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"

namespace taman::audiotest {

inline constexpr float kDt = test::kFrameDt;
inline constexpr int kRate = 8000;

// The clips the fixture scenes name, with their lengths in seconds (whole frames at 60 fps).
inline constexpr test::TestClip kClips[] = {
    {"music_a", 0.5},   {"music_b", 0.5},   {"click", 0.25},  {"jingle", 0.5},  {"cuba", 0.25},
    {"praise_a", 0.25}, {"praise_b", 0.25}, {"list_0", 0.25}, {"list_1", 0.25}, {"list_2", 0.25},
    {"tamsa", 0.5},     {"dorvi", 0.5},     {"vessa", 0.5},   {"pop", 0.25},    {"word", 0.5},
    {"word_arab", 0.5}, {"suku_0", 0.25},   {"suku_1", 0.25}, {"tap", 1.0},
};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

// The folder of generated clips, written once per test program and removed at its end.
inline const std::filesystem::path& ClipRoot() {
  static const test::TestClipFolder folder("audio-clips-" + std::to_string(::getpid()), kClips);
  return folder.path();
}

class AudioWorld : public test::SceneFixture {
 protected:
  AudioWorld() : SceneFixture(test::FolderOptions("audio")) { w.assets().AddRoot(ClipRoot()); }

  void Load(std::string_view scene) { test::LoadScene(w, scene); }
  // Asks for a scene load the way a button does: carried out at the end of the frame.
  void LoadLater(std::string_view scene) {
    w.scenes().LoadScene(scene);
    Steps(1);
    ASSERT_EQ(w.scenes().activeSceneName(), scene) << w.scenes().lastError();
  }
  void PressScreen(Vector2 screen) { test::Press(w, screen); }
  void ReleasePointer() { test::Release(w); }
  // Where an object with a collider shows on screen through the main camera.
  Vector2 OnScreen(const SceneObject& o) {
    return Camera::Main(w).WorldToScreenPoint(o.position()).xy();
  }

  // Active objects only, unlike the fixture's.
  SceneObject& Obj(std::string_view path) {
    SceneObject* o = w.Find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& Comp(std::string_view path) {
    return test::ComponentOn<T>(Obj(path), path);
  }

  // Live TempAudio objects (not yet marked for destruction), oldest first.
  std::vector<SceneObject*> TempAudios() const {
    std::vector<SceneObject*> out;
    for (const auto& root : w.roots())
      if (root->name() == "TempAudio" && root->life().Alive() && !root->destroyed())
        out.push_back(root.get());
    return out;
  }
  // The clip names of the live TempAudio objects, oldest first.
  std::vector<std::string> Played() const { return test::PlayingClips(w, "<none>"); }
  // Log lines written since the last call.
  std::vector<std::string> NewLog() {
    const auto& lines = w.log().lines();
    std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(logSeen_),
                                 lines.end());
    logSeen_ = lines.size();
    return out;
  }

 private:
  std::size_t logSeen_ = 0;
};

}  // namespace taman::audiotest
