// Frame-loop costs: a frame of many active components, many waiting routines, and loading a
// scene file of 1,000 objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {
namespace {

// Times whole world frames and scene loading. Two benchmarks fill a World, step it once untimed so
// first-frame work stays out of the figure, then time Step alone: one with components turning
// their objects, the other with routines that are waiting. The third writes a JSON scene before
// timing starts, then loads it into the same World in each iteration, relying on the type and
// field names Spinner registers.
constexpr float kDt = 1.0f / 60.0f;

// A component doing a little work each frame, as the app's per-frame rules do.
struct Spinner : Component {
  float speed = 1;
  int steps = 0;
  std::string label;
  Ref<SceneObject> target;
  void Update() override {
    ++steps;
    Vector3 e = object().localEulerAngles();
    // Scaled by the frame time, so speed is per second: at 1, a 1/60 s step adds 1/60.
    e.z += speed * world().time().deltaTime;
    object().SetLocalEulerAngles(e);
  }
  static void Describe(TypeBuilder<Spinner>& t) {
    // These strings must match the keys written in WriteSceneOf1000Objects; steps is left out, so
    // it is not a described field.
    t.Field("speed", &Spinner::speed)
        .Field("label", &Spinner::label)
        .Field("target", &Spinner::target);
  }
};
TAMAN_REGISTER_COMPONENT(Spinner);

struct Sleeper : Component {
  TimedRoutine Nap() {
    while (true) co_await Wait(1000.0);
  }
};

void BM_FrameWith10000Components(benchmark::State& state) {
  World world;
  for (int i = 0; i < 100; ++i) {
    SceneObject& parent = world.CreateObject("group");
    for (int j = 0; j < 100; ++j) world.CreateObject("item", &parent).AddComponent<Spinner>();
  }
  world.Step(kDt);  // Start runs once
  for (auto _ : state) world.Step(kDt);
  state.counters["components"] = static_cast<double>(world.componentCount());
}
BENCHMARK(BM_FrameWith10000Components)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
  World world;
  Sleeper& s = world.CreateObject("sleeper").AddComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) s.StartRoutine(s.Nap());
  world.Step(kDt);
  // A 1000 s wait spans 60,000 steps of kDt, so shorter runs wake no routine.
  for (auto _ : state) world.Step(kDt);
  state.counters["routines"] = static_cast<double>(world.routines().waitingCount());
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

// Each of 100 groups holds 9 items: 100 * (1 + 9) = 1000 objects, each with a Spinner.
std::filesystem::path WriteSceneOf1000Objects() {
  auto dir = std::filesystem::temp_directory_path() / "taman-bench-scene";
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / "big.json");
  out << "{\"objects\": [";
  for (int g = 0; g < 100; ++g) {
    out << (g ? "," : "") << "{\"name\": \"Group" << g << "\", \"position\": [" << g
        << ", 0, 0], \"children\": [";
    for (int i = 0; i < 9; ++i)
      out << (i ? "," : "") << "{\"name\": \"Item" << i << "\", \"scale\": [1, 1, 1],"
          << " \"components\": [{\"type\": \"Spinner\", \"speed\": " << i
          << ", \"label\": \"item\", \"target\": \"Group" << g << "\"}]}";
    out << "], \"components\": [{\"type\": \"Spinner\"}]}";
  }
  out << "]}";
  // The stream closes as the function returns, so the file is complete before the caller loads it.
  return dir / "big.json";
}

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
  const auto file = WriteSceneOf1000Objects();
  World world;
  for (auto _ : state) {
    if (!world.scenes().LoadFile(file, "big")) state.SkipWithError("scene refused");
  }
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace taman
