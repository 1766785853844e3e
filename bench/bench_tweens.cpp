// Tween costs per frame: advancing many running tweens once, for scene tweens of every kind and
// for code moves, and a whole world frame around them.
#include <benchmark/benchmark.h>

#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace {

using namespace taman;

constexpr float kDt = 1.0f / 60;

// `count` objects, each with a scene tween that runs forever (ping-pong), the kinds in turn:
// move, scale, rotate, fade (over one picture), punch.
void AddSceneTweens(World& w, int count) {
  const TweenKind kinds[] = {TweenKind::move, TweenKind::scale, TweenKind::rotate, TweenKind::fade,
                             TweenKind::punchScale};
  for (int i = 0; i < count; ++i) {
    SceneObject& o = w.CreateObject("Tweened");
    o.AddComponent<VectorRenderer>();
    auto& t = o.AddComponent<TweenAnimation>();
    t.tweenId = "idle";
    t.kind = kinds[i % 5];
    t.fromCurrent = false;
    t.from = {0, 0, 0};
    t.to = {1, 1, 0};
    t.duration = 0.5f + 0.001f * static_cast<float>(i);
    t.easing = static_cast<TweenEase>(i % 19);
    t.loop = TweenLoop::pingPong;
    t.loops = -1;
  }
  w.tweens().PlayAll("idle");
}

// The figure asked for: one frame's Advance of `count` running scene tweens.
void BM_AdvanceSceneTweens(benchmark::State& state) {
  World w;
  AddSceneTweens(w, static_cast<int>(state.range(0)));
  w.Step(kDt);
  for (auto _ : state) w.tweens().Advance(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceSceneTweens)->Arg(100)->Arg(1000);

// Code moves (MoveTo in world space) that stay under way for the whole run.
void BM_AdvanceCodeMoves(benchmark::State& state) {
  World w;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = w.CreateObject("Moving");
    w.tweens().MoveTo(o, {10, 5, 0}, 1e6f);
  }
  w.Step(kDt);
  for (auto _ : state) w.tweens().Advance(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceCodeMoves)->Arg(1000);

// A whole world frame with the scene tweens, so their share of a frame shows.
void BM_WorldStepWithSceneTweens(benchmark::State& state) {
  World w;
  AddSceneTweens(w, static_cast<int>(state.range(0)));
  for (auto _ : state) w.Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldStepWithSceneTweens)->Arg(1000);

}  // namespace
