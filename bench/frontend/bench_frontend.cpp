// Front-end costs at the reference size of 1280 x 720 with SDL's software renderer (what a
// machine without a GPU uses): start-up to the first drawn frame, and one whole frame (world
// step, building the draw list and drawing it) of each scene of the app and of the busiest
// test scene, drawn whole and drawn as the window does (leading commands from a snapshot); and
// the CPU each scene costs per second while left alone, run as the window runs it (BM_AtRest:
// milliseconds per iteration are per second of the scene, so 5 ms is 0.5 % of a core). Run from
// the build folder: bench/bench_frontend.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/FrameLoop.hpp"
#include "frontend/HeadlessBackend.hpp"
#include "frontend/SceneRenderer.hpp"
#include "frontend/StartRasters.hpp"
#include "frontend/TextShaper.hpp"
#include "platform/Assets.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Screen.hpp"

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

// A world showing `scene`, or null with the benchmark skipped. `quietPrompts` keeps home's two
// prompt panels away, as a child who has seen them once would have them.
std::unique_ptr<World> WorldInScene(benchmark::State& state, const std::filesystem::path& assets,
                                    const std::string& scene, bool quietPrompts) {
  auto world = MakeWorld(assets);
  if (quietPrompts) {
    world->prefs().SetInt("Total Review Counter", 2000000000);
    world->prefs().SetInt("Total Permainan Terbaru Counter", 2000000000);
  }
  if (!world->scenes().LoadSceneList() || !world->scenes().LoadNow(scene)) {
    state.SkipWithError(("scene " + scene + " does not load").c_str());
    return nullptr;
  }
  return world;
}

// A headless backend drawing `world` at 60 frames a second, or null with the benchmark skipped.
std::unique_ptr<HeadlessBackend> StartBackend(benchmark::State& state, World& world) {
  auto backend = std::make_unique<HeadlessBackend>(60);
  std::string error;
  if (!backend->Init(world, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return backend;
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
    auto backend = StartBackend(state, *world);
    if (!backend) return;
    world->Step(1.0f / 60);
    backend->Present(*world);
    benchmark::DoNotOptimize(backend->surface());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// Every frame drawn whole (`snapshots` off), the worst case; with them on, a frame whose leading
// commands are those of the frame before copies them from a snapshot, as the window does.
void BM_Frame(benchmark::State& state, std::filesystem::path assets, std::string scene,
              bool snapshots) {
  auto world = WorldInScene(state, assets, scene, false);
  if (!world) return;
  auto backend = StartBackend(state, *world);
  if (!backend) return;
  // Damaged rectangles off: a frame that changed nothing would otherwise draw nothing at all.
  backend->renderer()->UseDamage(false);
  backend->renderer()->UseSnapshots(snapshots);
  // Warm the caches as a running app has them.
  for (int i = 0; i < 30; ++i) {
    world->Step(1.0f / 60);
    backend->Present(*world);
  }
  for (auto _ : state) {
    world->Step(1.0f / 60);
    backend->Present(*world);  // always draws, as a frame that changed would
  }
}

// Draws the frame with every command (no damaged rectangles, no snapshot), as a scene change does.
void DrawEveryCommand(SceneRenderer& r, World& world) {
  r.UseDamage(false);
  r.UseSnapshots(false);
  r.Prepare(world, world.screen().width(), world.screen().height());
  r.Draw();
  SDL_RenderFlush(r.renderer());
}

// A scene's first frame with every command drawn (no damaged rectangles, no snapshot), the
// frame a scene change shows. Warm: the scene was shown before and another one since, so what
// the caches kept across the change serves; cold: a new renderer, every picture and text made.
void BM_FirstFrame(benchmark::State& state, std::string scene, bool cold) {
  auto world = WorldInScene(state, kAppAssets, scene, true);
  if (!world) return;
  const std::string other = scene == "home" ? "tetapan" : "home";
  auto backend = StartBackend(state, *world);
  if (!backend) return;
  const auto frame = [&] { DrawEveryCommand(*backend->renderer(), *world); };
  frame();
  double rasterised = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) {
      backend = StartBackend(state, *world);
      if (!backend) return;
    } else {
      world->scenes().LoadNow(other);
      world->Step(1.0f / 60);
      frame();
    }
    world->scenes().LoadNow(scene);
    world->Step(1.0f / 60);
    const auto before = backend->renderer()->pictures().rasterisations();
    state.ResumeTiming();
    frame();
    rasterised += static_cast<double>(backend->renderer()->pictures().rasterisations() - before);
  }
  // Pictures rasterised by the first frame, and the megabytes of rasters in use and spare.
  state.counters["rasterised"] = benchmark::Counter(rasterised, benchmark::Counter::kAvgIterations);
  const PictureCache& pictures = backend->renderer()->pictures();
  state.counters["inUseMB"] = static_cast<double>(pictures.rasterBytes()) / (1 << 20);
  state.counters["spareMB"] = static_cast<double>(pictures.spareBytes()) / (1 << 20);
}

// Where BM_FirstFrame's time goes, in counters (the benchmark's own time is not the figure):
// building the list (prepare), drawing it (draw), then each command drawn again and flushed on
// its own, summed by kind (clear: rectangles filled; fill: triangles), in milliseconds a frame
// and megapixels of the rectangles they may touch.
void BM_FirstFrameByKind(benchmark::State& state, std::string scene) {
  auto world = WorldInScene(state, kAppAssets, scene, true);
  if (!world) return;
  const std::string other = scene == "home" ? "tetapan" : "home";
  auto backend = StartBackend(state, *world);
  if (!backend) return;
  SceneRenderer& r = *backend->renderer();
  const auto frame = [&] { DrawEveryCommand(r, *world); };
  frame();
  const char* const kinds[] = {"clear",       "copy",   "copyScaled", "blend",
                               "blendScaled", "turned", "fill",       "other"};
  constexpr std::size_t kKinds = std::size(kinds);
  double ms[kKinds] = {}, mpx[kKinds] = {}, prepare = 0, drawn = 0, frames = 0;
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  for (auto _ : state) {
    world->scenes().LoadNow(other);
    world->Step(1.0f / 60);
    frame();
    world->scenes().LoadNow(scene);
    world->Step(1.0f / 60);
    r.UseDamage(false);
    r.UseSnapshots(false);
    Clock::time_point t = Clock::now();
    r.Prepare(*world, world->screen().width(), world->screen().height());
    prepare += since(t);
    t = Clock::now();
    r.Draw();
    SDL_RenderFlush(r.renderer());
    drawn += since(t);
    // The same commands drawn again one at a time.
    const DrawList& list = r.lastDrawn();
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
      const DrawList::Command& c = list.commands()[i];
      int w = 0, h = 0;
      SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
      if (c.texture) {
        SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
        SDL_GetTextureBlendMode(c.texture, &mode);
      }
      const bool same = c.dst.w == static_cast<float>(w) && c.dst.h == static_cast<float>(h);
      std::size_t k = kKinds - 1;
      if (c.kind == DrawList::Command::Kind::Clear) k = 0;
      if (c.kind == DrawList::Command::Kind::Geometry) k = 6;
      if (c.kind == DrawList::Command::Kind::Texture) {
        const bool opaque = mode == SDL_BLENDMODE_NONE && c.color.a == 255;
        k = c.angle != 0 || c.flip != SDL_FLIP_NONE ? 5 : (opaque ? 1 : 3) + (same ? 0 : 1);
      }
      const SDL_Rect b = list.Bounds(i);
      t = Clock::now();
      list.Execute(r.renderer(), i, i + 1);
      SDL_RenderFlush(r.renderer());
      ms[k] += since(t);
      mpx[k] += static_cast<double>(b.w) * b.h / 1e6;
    }
    frames += 1;
  }
  state.counters["draw"] = drawn / frames;
  state.counters["prepare"] = prepare / frames;
  for (std::size_t k = 0; k < kKinds; ++k)
    if (ms[k] > 0) {
      state.counters[kinds[k]] = ms[k] / frames;
      state.counters[std::string(kinds[k]) + "Mpx"] = mpx[k] / frames;
    }
}

// The window's start: a new renderer's first frame drawn from the rasters the last start kept,
// reading and checking their file included (BM_FirstFrameCold is the same with no file).
void BM_FirstFrameKept(benchmark::State& state, std::string scene) {
  auto world = WorldInScene(state, kAppAssets, scene, true);
  if (!world) return;
  const auto dir = std::filesystem::temp_directory_path() / "bench-start-rasters";
  std::filesystem::remove_all(dir);
  const auto file = dir / "start-rasters";
  std::unique_ptr<HeadlessBackend> backend;
  const auto frame = [&](StartRasters& store) {
    StartRasters::SetActive(&store);
    DrawEveryCommand(*backend->renderer(), *world);
    StartRasters::SetActive(nullptr);
  };
  std::size_t missed = 0;
  for (int run = 0; run < 2; ++run) {  // the first writes the file
    backend = StartBackend(state, *world);
    if (!backend) return;
    StartRasters store(file, {});
    frame(store);
    missed = store.missed();
  }
  for (auto _ : state) {
    state.PauseTiming();
    backend = StartBackend(state, *world);
    if (!backend) return;
    state.ResumeTiming();
    StartRasters store(file, {});
    frame(store);
    missed += store.missed();
  }
  // Rasters the kept file lacked (0 when it serves the whole frame).
  state.counters["missed"] = benchmark::Counter(static_cast<double>(missed));
  std::filesystem::remove_all(dir);
}

// What the first frame's texts cost a new shaper: measuring the Arabic scale from the fonts'
// ink, then opening each face at a few sizes and shaping a label in each.
void BM_TextShaperStart(benchmark::State& state, bool scaleOnly) {
  for (auto _ : state) {
    TextShaper shaper;
    benchmark::DoNotOptimize(shaper.ArabicScale());
    if (scaleOnly) continue;
    for (int size : {28, 36, 48, 64})
      for (const char* text : {"Mula bermain", "جاوي"})
        if (SDL_Surface* s = shaper.Render(text, size, 0.5f, 0)) SDL_FreeSurface(s);
  }
}
BENCHMARK_CAPTURE(BM_TextShaperStart, arabicScale, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextShaperStart, fourSizes, false)->Unit(benchmark::kMillisecond);

// One second of the scene left alone, as the window runs it: 60 frames a second, a frame whose
// picture changed drawn (by its damaged rectangles where that pays), no frames while the world
// rests (its next routine or input is all that can change anything). Sound is not mixed.
void BM_AtRest(benchmark::State& state, std::filesystem::path assets, std::string scene) {
  auto world = WorldInScene(state, assets, scene, true);
  if (!world) return;
  auto started = StartBackend(state, *world);
  if (!started) return;
  HeadlessBackend& backend = *started;
  SceneRenderer& r = *backend.renderer();
  const int w = world->screen().width(), h = world->screen().height();
  int quiet = 0;
  double drawn = 0, stepped = 0, pixels = 0;
  const auto run = [&](double seconds) {
    for (double t = 0; t < seconds;) {
      const double rest = FrameLoop::RestSeconds(*world, quiet);
      if (rest > 0) {
        world->SkipTime(rest - FrameLoop::kFrame);
        t += rest - FrameLoop::kFrame;
      }
      world->Step(static_cast<float>(FrameLoop::kFrame));
      t += FrameLoop::kFrame;
      stepped += 1;
      const bool changed = r.Prepare(*world, w, h);
      if (changed) {
        r.Draw();
        SDL_RenderFlush(r.renderer());
        drawn += 1;
        if (r.drewWhole()) pixels += static_cast<double>(w) * h;
        for (const SDL_Rect& d : r.damage()) pixels += static_cast<double>(d.w) * d.h;
      }
      quiet = changed ? 0 : quiet + 1;
    }
  };
  run(4);  // greetings said, tiles flown in
  drawn = stepped = pixels = 0;
  const auto rasterised = static_cast<double>(r.pictures().rasterisations());
  for (auto _ : state) run(1);
  state.counters["frames/s"] = benchmark::Counter(stepped, benchmark::Counter::kAvgIterations);
  state.counters["drawn/s"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  state.counters["rasterised/s"] =
      benchmark::Counter(static_cast<double>(r.pictures().rasterisations()) - rasterised,
                         benchmark::Counter::kAvgIterations);
  // Of the screen, drawn again per second (1 = one whole screen).
  state.counters["screens/s"] =
      benchmark::Counter(pixels / (static_cast<double>(w) * h), benchmark::Counter::kAvgIterations);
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
      benchmark::RegisterBenchmark(("BM_AtRest/" + entry.name).c_str(), BM_AtRest, kAppAssets,
                                   entry.name)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime();
  if (probe.scenes().LoadSceneList())
    for (const auto& entry : probe.scenes().sceneList())
      for (bool cold : {false, true})
        benchmark::RegisterBenchmark(
            ((cold ? "BM_FirstFrameCold/" : "BM_FirstFrame/") + entry.name).c_str(), BM_FirstFrame,
            entry.name, cold)
            ->Unit(benchmark::kMillisecond);
  if (probe.scenes().LoadSceneList())
    for (const auto& entry : probe.scenes().sceneList())
      benchmark::RegisterBenchmark(("BM_FirstFrameByKind/" + entry.name).c_str(),
                                   BM_FirstFrameByKind, entry.name)
          ->Unit(benchmark::kMillisecond);
  if (probe.scenes().LoadSceneList())
    for (const auto& entry : probe.scenes().sceneList())
      benchmark::RegisterBenchmark(("BM_FirstFrameKept/" + entry.name).c_str(), BM_FirstFrameKept,
                                   entry.name)
          ->Unit(benchmark::kMillisecond);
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
