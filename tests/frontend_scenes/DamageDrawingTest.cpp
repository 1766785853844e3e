// Drawing only the damaged rectangles of a frame gives the same pixels as drawing it whole: every
// shipped scene runs twice from the same seed and input, one drawn as the window draws (each
// changed frame redraws only what changed, over what the last frame left; copies kept in whole
// pixels, so a move of less than a pixel is no change), the other drawn whole every frame from
// the positions as they are, and the two pictures are compared, also while things move.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/SceneRenderer.hpp"
#include "platform/Assets.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 640, kHeight = 360;

struct Target {
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~Target() {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
};

std::unique_ptr<World> MakeWorld() {
  World::Options o;
  o.seed = 5;
  o.screenWidth = kWidth;
  o.screenHeight = kHeight;
  auto w = std::make_unique<World>(std::move(o));
  w->assets().AddRoot(TAMAN_SOURCE_DIR "/assets");
  w->assets().AddRoot(TAMAN_GENERATED_DIR);
  return w;
}

// The same input for both runs: a press in the middle, a drag across, a tap low on the left.
void Feed(World& w, int frame) {
  Input& in = w.input();
  const float cx = kWidth * 0.5f, cy = kHeight * 0.5f;
  if (frame == 40) in.QueuePointerDown({cx, cy});
  if (frame == 41) in.QueuePointerUp();
  if (frame == 90) in.QueuePointerDown({kWidth * 0.2f, cy});
  if (frame > 90 && frame < 110) in.QueuePointerMove({kWidth * (0.2f + 0.03f * (frame - 90)), cy});
  if (frame == 110) in.QueuePointerUp();
  if (frame == 150) in.QueuePointerDown({kWidth * 0.15f, kHeight * 0.2f});
  if (frame == 151) in.QueuePointerUp();
}

// Where two pictures differ: how many pixels, their bounding box and the largest difference.
struct Difference {
  int pixels = 0;
  SDL_Rect box{};
  int largest = 0;
};

using Picture = std::vector<Uint32>;

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Uint32 pa = a[y * kWidth + x], pb = b[y * kWidth + x];
      if (pa == pb) continue;
      ++d.pixels;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
      for (int shift = 0; shift < 32; shift += 8)
        d.largest = std::max(d.largest, std::abs(static_cast<int>((pa >> shift) & 0xff) -
                                                 static_cast<int>((pb >> shift) & 0xff)));
    }
  if (d.pixels > 0) d.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return d;
}

Picture Copy(SDL_Surface* s) {
  Picture p(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(p.data() + y * kWidth, static_cast<Uint8*>(s->pixels) + y * s->pitch,
                kWidth * sizeof(Uint32));
  return p;
}

void Save(const Picture& p, const char* file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Uint32*>(p.data()), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s) IMG_SavePNG(s, file);
  SDL_FreeSurface(s);
}

struct SceneRun {
  std::vector<Picture> pictures;  // every tenth frame
  std::vector<std::string> scenes;
  std::vector<bool> changed;  // whether each frame was drawn
  std::uint64_t damageFrames = 0;
};

// The scene run as the window runs it: a frame that changed is drawn, by its damage where that
// pays; or every frame drawn whole.
SceneRun RunScene(const std::string& name, bool damage, const std::filesystem::path& paintings) {
  SceneRun run;
  // Each run paints on fresh pages: a painting saved by the first would show in the second.
  std::filesystem::remove_all(paintings);
  PaintingStore::Shared().SetFolder(paintings);
  auto world = MakeWorld();
  if (!world->scenes().LoadSceneList() || !world->scenes().LoadNow(name)) return run;
  Target t;
  if (!t.renderer) return run;
  t.scene = std::make_unique<SceneRenderer>(t.renderer, nullptr);
  t.scene->UseDamage(damage);
  t.scene->UseSnapshots(damage);
  t.scene->UseSnapping(damage);
  t.scene->UseShapes(damage);
  for (int frame = 0; frame < 200; ++frame) {
    Feed(*world, frame);
    world->Step(kDt);
    const bool changed = t.scene->Prepare(*world, kWidth, kHeight);
    if (changed || !damage) t.scene->Draw();
    run.changed.push_back(changed);
    if (frame % 10 != 9) continue;
    SDL_RenderFlush(t.renderer);
    run.pictures.push_back(Copy(t.surface));
    run.scenes.push_back(world->scenes().activeSceneName());
  }
  run.damageFrames = t.scene->damageFrames();
  return run;
}

TEST(DamageDrawing, EveryShippedSceneDrawsTheSamePixelsAsWholeFrames) {
  std::vector<std::string> scenes;
  {
    auto probe = MakeWorld();
    ASSERT_TRUE(probe->scenes().LoadSceneList());
    for (const auto& e : probe->scenes().sceneList()) scenes.push_back(e.name);
  }
  ASSERT_FALSE(scenes.empty());
  const std::filesystem::path paintings =
      std::filesystem::temp_directory_path() / ("taman-damage-" + std::to_string(getpid()));
  std::uint64_t partialFrames = 0;
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    // One after the other: the app's components keep static instances.
    const SceneRun damaged = RunScene(name, true, paintings);
    const SceneRun whole = RunScene(name, false, paintings);
    ASSERT_FALSE(whole.pictures.empty()) << "the scene does not load";
    ASSERT_EQ(damaged.scenes, whole.scenes);
    // Whole pixels only ever hide a change of less than a pixel, never make one.
    ASSERT_EQ(damaged.changed.size(), whole.changed.size());
    for (std::size_t f = 0; f < whole.changed.size(); ++f)
      if (damaged.changed[f]) {
        ASSERT_TRUE(whole.changed[f]) << "frame " << f;
      }
    for (std::size_t i = 0; i < whole.pictures.size(); ++i) {
      const Difference diff = Compare(damaged.pictures[i], whole.pictures[i]);
      if (diff.pixels > 0) {
        // Both pictures, to look at.
        Save(damaged.pictures[i], "damage-drawn.png");
        Save(whole.pictures[i], "whole-drawn.png");
      }
      ASSERT_EQ(diff.pixels, 0) << "frame " << i * 10 + 9 << " in scene '" << whole.scenes[i]
                                << "': within " << diff.box.x << "," << diff.box.y << " "
                                << diff.box.w << "x" << diff.box.h << ", by up to " << diff.largest;
    }
    partialFrames += damaged.damageFrames;
  }
  std::filesystem::remove_all(paintings);
  PaintingStore::Shared().SetFolder({});
  // The comparison means something only if frames were in fact drawn by their damage.
  EXPECT_GT(partialFrames, 0u);
}

}  // namespace
}  // namespace taman::testing
