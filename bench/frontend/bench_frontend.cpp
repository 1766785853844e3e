// Front-end costs at the reference size of 1280 x 720 with SDL's software renderer (what a
// machine without a GPU uses): start-up to the first drawn frame, and one whole frame (world
// step, building the draw list and drawing it) of each scene of the app and of the busiest
// test scene, drawn whole and drawn as the window does (leading commands from a snapshot). Run from the build folder: bench/bench_frontend.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/HeadlessBackend.hpp"
#include "frontend/SceneRenderer.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace taman;

const std::filesystem::path kAppAssets = std::filesystem::path(TAMAN_SOURCE_DIR) / "assets";
const std::filesystem::path kTestAssets =
    std::filesystem::path(TAMAN_SOURCE_DIR) / "tests" / "e2e" / "assets";

std::unique_ptr<World> MakeWorld(const std::filesystem::path& assets) {
  World::Options o;
  o.seed = 11;
  auto world = std::make_unique<World>(std::move(o));
  world->assets().AddRoot(assets);
  world->assets().AddRoot(std::filesystem::path(TAMAN_BINARY_DIR) / "generated");
  return world;
}

// What `taman --headless` does before its script starts: the world, the scene list, the first
// scene and its first frame drawn offscreen.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto world = MakeWorld(kAppAssets);
    if (!world->scenes().LoadSceneList() || world->scenes().sceneList().empty() ||
        !world->scenes().LoadNow(world->scenes().sceneList().front().name)) {
      state.SkipWithError("the app's first scene does not load");
      return;
    }
    HeadlessBackend backend(60);
    std::string error;
    if (!backend.Init(*world, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world->Step(1.0f / 60);
    backend.Present(*world);
    benchmark::DoNotOptimize(backend.surface());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// Every frame drawn whole (`snapshots` off), the worst case; with them on, a frame whose leading
// commands are those of the frame before copies them from a snapshot, as the window does.
void BM_Frame(benchmark::State& state, std::filesystem::path assets, std::string scene,
              bool snapshots) {
  auto world = MakeWorld(assets);
  if (!world->scenes().LoadSceneList() || !world->scenes().LoadNow(scene)) {
    state.SkipWithError(("scene " + scene + " does not load").c_str());
    return;
  }
  HeadlessBackend backend(60);
  std::string error;
  if (!backend.Init(*world, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  backend.renderer()->UseSnapshots(snapshots);
  // Warm the caches as a running app has them.
  for (int i = 0; i < 30; ++i) {
    world->Step(1.0f / 60);
    backend.Present(*world);
  }
  for (auto _ : state) {
    world->Step(1.0f / 60);
    backend.Present(*world);  // always draws, as a frame that changed would
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_Frame/test/gallery", BM_Frame, kTestAssets, "gallery", false)
      ->Unit(benchmark::kMillisecond);
  // Every scene the app ships, as they land.
  World probe;
  probe.assets().AddRoot(kAppAssets);
  if (probe.scenes().LoadSceneList())
    for (const auto& entry : probe.scenes().sceneList())
      for (bool snapshots : {false, true})
        benchmark::RegisterBenchmark(
            ((snapshots ? "BM_FrameWithSnapshot/app/" : "BM_Frame/app/") + entry.name).c_str(),
            BM_Frame, kAppAssets, entry.name, snapshots)
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
