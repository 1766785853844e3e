// Cost of the 2D physics service per frame: syncing and stepping N moving colliders (a tenth of
// them triggers), and a point query among N colliders (which syncs first, as drag code needs).
#include <benchmark/benchmark.h>

#include "platform/World.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace {

using namespace taman;

std::vector<SceneObject*> Populate(World& w, int n) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = w.CreateObject("o" + std::to_string(i));
    o.SetLocalPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 0});
    if (i % 2) {
      auto& c = o.AddComponent<CircleCollider2D>();
      c.isTrigger = i % 10 == 1;
    } else {
      auto& c = o.AddComponent<BoxCollider2D>();
      c.isTrigger = i % 10 == 0;
    }
    objects.push_back(&o);
  }
  return objects;
}

void BM_StepMoving(benchmark::State& state) {
  World w;
  auto objects = Populate(w, static_cast<int>(state.range(0)));
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      Vector3 p = objects[i]->localPosition();
      objects[i]->SetLocalPosition({p.x + 0.05f * std::sin(t + static_cast<float>(i)), p.y, 0});
    }
    w.physics().Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepMoving)->Arg(50)->Arg(200)->Arg(1000);

void BM_OverlapPoint(benchmark::State& state) {
  World w;
  auto objects = Populate(w, static_cast<int>(state.range(0)));
  w.Step(1.0f / 60);
  int i = 0;
  for (auto _ : state) {
    // One object moves between queries, as a dragged item does.
    objects[0]->SetLocalPosition({static_cast<float>(i % 7), 0, 0});
    benchmark::DoNotOptimize(w.physics().OverlapPoint({static_cast<float>(i % 20) - 10.0f, 0}));
    ++i;
  }
}
BENCHMARK(BM_OverlapPoint)->Arg(50)->Arg(200)->Arg(1000);

}  // namespace
