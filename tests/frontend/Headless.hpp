// Test helpers: a world on the end-to-end fixture assets driven headless, and where tests put
// the pictures they write.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/HeadlessBackend.hpp"
#include "frontend/Script.hpp"
#include "frontend/ScriptRunner.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman::testing {

inline std::filesystem::path E2eDir() { return std::filesystem::path(TAMAN_TEST_DIR) / "e2e"; }

// The RGB of a 32-bit surface's pixel (alpha masked off).
inline Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                          x * 4) &
         0xffffff;
}

inline std::filesystem::path OutputDir() {
  auto dir = std::filesystem::current_path() / "frontend-output";
  std::filesystem::create_directories(dir);
  return dir;
}

// A world on tests/e2e/assets with the first scene of its list loaded, and its offscreen target.
struct Headless {
  explicit Headless(std::uint64_t seed = 7, int width = 1280, int height = 720,
                    std::string scene = "")
      : world(MakeOptions(seed, width, height)), backend(60) {
    std::string error;
    loaded = world.scenes().LoadSceneList(&error) &&
             world.scenes().LoadNow(scene.empty() ? world.scenes().sceneList().at(0).name : scene);
    loaded = loaded && backend.Init(world, error);
  }
  static World::Options MakeOptions(std::uint64_t seed, int width, int height) {
    World::Options o;
    o.assetsRoot = (E2eDir() / "assets").string();
    o.seed = seed;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
  }
  // Runs script text; returns the runner's result and keeps the runner for its failure.
  ScriptRunner::Result Run(const std::string& text) {
    ScriptError error;
    auto script = Script::Parse(text, error);
    if (!script) {
      parseError = error;
      return ScriptRunner::Result::Failed;
    }
    runner = std::make_unique<ScriptRunner>(world, &backend, 60);
    return runner->Run(*script);
  }

  World world;
  HeadlessBackend backend;
  bool loaded = false;
  ScriptError parseError;
  std::unique_ptr<ScriptRunner> runner;
};

// A new screen canvas at the root of the world; on the plain scene its units are pixels.
inline SceneObject& AddScreenCanvas(World& world) {
  SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  return canvas;
}

}  // namespace taman::testing
