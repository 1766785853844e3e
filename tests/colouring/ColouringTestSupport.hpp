// Shared helpers of the colouring tests: a world over the fixture scenes in scenes/ (read through
// the real scene list and loader), a paintings folder and a fill sound of its own in a temporary
// folder, a preference store that counts its saves, and taps on UI objects, on the page, with
// the mouse or with a finger, all through the input layer.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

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
#include "platform/canvas/PageDescription.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/prefs/MemoryPreferenceStore.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::colouringtest {

inline constexpr float kDt = 1.0f / 60;
// The centre of the page in the canvas scenes (the camera looks at the page's middle).
inline constexpr Vector2 kPageCentre{640, 360};

class CountingStore : public MemoryPreferenceStore {
 public:
  void Save() override { ++saves; }
  int saves = 0;
};

inline void WriteWav(const std::filesystem::path& file, double seconds) {
  test::WriteTestWav(file, seconds);
}

class ColouringWorld : public ::testing::Test {
 protected:
  ColouringWorld() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "taman-colouring-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    std::filesystem::create_directories(dir / "audio");
    std::filesystem::create_directories(dir / "paintings");
    WriteWav(dir / "audio" / "fill.wav", 0.25);
    PaintingStore::Shared().SetFolder(dir / "paintings");
    PageDescription::ClearSelected();

    World::Options options = test::FolderOptions("colouring");
    auto store = std::make_unique<CountingStore>();
    prefs = store.get();
    options.prefs = std::move(store);
    w = std::make_unique<World>(std::move(options));
    w->assets().AddRoot(dir);
    test::ReadSceneList(*w);
  }
  ~ColouringWorld() override {
    w.reset();  // the canvas writes its painting as it goes
    PaintingStore::Shared().Flush();
    PageDescription::ClearSelected();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void Load(std::string_view scene) {
    test::LoadScene(*w, scene);
    if (::testing::Test::HasFatalFailure()) return;
    Steps(1);
  }
  void Steps(int frames) { test::Steps(*w, frames); }

  SceneObject& Obj(std::string_view path) {
    SceneObject* o = w->Find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& Comp(std::string_view path) {
    return test::ComponentOn<T>(Obj(path), path);
  }

  // A page description through the world's asset cache, as the scenes get it.
  PageRef PageAt(std::string_view file) {
    std::string error;
    PageRef page = w->assets().Load<PageDescription>(file, &error);
    if (!page) throw std::runtime_error(error);
    return page;
  }

  // Mouse press and release in one frame.
  void Click(Vector2 at) {
    w->input().QueuePointerDown(at, -1);
    w->input().QueuePointerUp();
    Steps(1);
  }
  void Tap(std::string_view uiObject) {
    Click(Comp<RectTransform>(uiObject).ScreenRect().center());
  }
  // A finger: the front end reports the touch and makes it the primary pointer.
  void FingerTap(Vector2 at) {
    w->input().QueueTouches({Touch{0, at, Touch::Phase::Began}});
    w->input().QueuePointerDown(at, 0);
    Steps(1);
    w->input().QueueTouches({Touch{0, at, Touch::Phase::Ended}});
    w->input().QueuePointerUp();
    Steps(1);
    w->input().QueueTouches({});
    Steps(1);
  }
  // A stroke of the mouse across the page.
  void Stroke(Vector2 from, Vector2 to) {
    w->input().QueuePointerDown(from, -1);
    Steps(1);
    w->input().QueuePointerMove(to);
    Steps(1);
    w->input().QueuePointerUp();
    Steps(1);
  }

  // The clip names playing on TempAudio objects.
  std::vector<std::string> Playing() const { return test::PlayingClips(*w); }
  [[nodiscard]] bool Logged(std::string_view line) const { return w->log().Contains(line); }
  [[nodiscard]] bool LoggedContaining(std::string_view part) const {
    for (const std::string& l : w->log().lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
  CountingStore* prefs = nullptr;
  std::unique_ptr<World> w;
};

// The app's own scenes at a screen size, with the fill sound they name and a paintings folder
// written into a temporary folder of their own, removed with it.
struct ShippedScenes {
  explicit ShippedScenes(int width = 1280, int height = 720) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "taman-shipped-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    std::filesystem::create_directories(dir / "audio" / "sfx");
    std::filesystem::create_directories(dir / "paintings");
    // Stand-ins for the generated clips the books name.
    for (const char* clip :
         {"audio/sfx/pop.wav", "audio/sfx/collect.wav", "audio/sfx/firework.wav",
          "audio/sfx/unlock.wav", "audio/sfx/drop.wav", "audio/narration/Tamsa/ucapan_bagus.wav",
          "audio/narration/Tamsa/ucapan_pandai.wav", "audio/narration/Tamsa/ucapan_hebat.wav",
          "audio/narration/Tamsa/ucapan_syabas.wav"}) {
      std::filesystem::create_directories((dir / clip).parent_path());
      WriteWav(dir / clip, 0.1);
    }
    PaintingStore::Shared().SetFolder(dir / "paintings");
    PageDescription::ClearSelected();
    World::Options options;
    options.assetsRoot = TAMAN_SOURCE_DIR "/assets";
    options.screenWidth = width;
    options.screenHeight = height;
    w = std::make_unique<World>(std::move(options));
    w->assets().AddRoot(dir);
    test::ReadSceneList(*w);
  }
  ~ShippedScenes() {
    w.reset();
    PaintingStore::Shared().Flush();
    PageDescription::ClearSelected();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ShippedScenes(const ShippedScenes&) = delete;
  ShippedScenes& operator=(const ShippedScenes&) = delete;

  std::filesystem::path dir;
  std::unique_ptr<World> w;
};

}  // namespace taman::colouringtest
