/*
 * Checks particle emission, lifetimes, motion, looping and configuration errors by stepping a
 * seeded World at 60 frames a second. Settings are changed right after AddComponent although the
 * system already plays, which works because the first particles are emitted in the first step.
 * Expected counts follow from frame arithmetic, so they depend on kDt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace taman {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A fixed seed makes the random lifetimes, colours and positions repeatable from run to run.
World::Options Seeded(std::uint64_t seed) {
  World::Options o;
  o.seed = seed;
  return o;
}

// The returned reference belongs to an object in w, so it must not outlive that world.
ParticleSystem& Burst(World& w, Vector3 at, int count, ParticleRange life) {
  SceneObject& o = w.CreateObject("PE_Confetti");
  o.SetPosition(at);
  auto& ps = o.AddComponent<ParticleSystem>();  // plays on awake
  ps.burstCount = count;
  ps.lifetime = life;
  ps.duration = 0.5f;
  return ps;
}

TEST(ParticleSystemTest, ABurstEmitsItsCountAndEveryParticleDiesAtTheEndOfItsLife) {
  World w(Seeded(7));
  ParticleSystem& ps = Burst(w, {0, 4, 0}, 25, {0.5f, 1.0f});
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.particles().empty()) << "emitted on the first simulated frame";
  w.Step(kDt);
  ASSERT_EQ(ps.particles().size(), 25u);
  std::vector<float> lives;
  for (const Particle& p : ps.particles()) {
    EXPECT_EQ(p.birthTime, 0) << "born when Play was called";
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
    lives.push_back(p.lifetime);
  }
  // Each frame, exactly the particles whose life is over are gone.
  for (int f = 2; f <= 60; ++f) {
    w.Step(kDt);
    const double now = w.time().time;
    std::size_t alive = 0;
    // The small tolerance counts a life that ends on this very frame as over, despite rounding in
    // the summed time. By frame 60 one second has passed, the longest life possible here, so none
    // remain.
    for (float life : lives) alive += now + 1e-6 < life ? 1 : 0;
    ASSERT_EQ(ps.particles().size(), alive) << "frame " << f;
  }
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FALSE(ps.isPlaying());
  // Emission time plus the longest life: 0.5 + 1.0 = 1.5.
  EXPECT_FLOAT_EQ(ps.totalDuration(), 1.5f);
}

TEST(ParticleSystemTest, AFixedLifeEndsOnItsFrame) {
  World w(Seeded(1));
  ParticleSystem& ps = Burst(w, {}, 10, {1, 1});
  for (int f = 1; f < 60; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 10u);
  w.Step(kDt);
  EXPECT_TRUE(ps.particles().empty()) << "a 1 s life at 60 frames a second ends on frame 60";
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameBurst) {
  auto run = [](std::uint64_t seed) {
    World w(Seeded(seed));
    ParticleSystem& ps = Burst(w, {1, 2, 0}, 12, {1, 2});
    ps.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ps.shape = ParticleSystem::Shape::circle;
    // Twenty frames are a third of a second, below the shortest life of 1 s, so all 12 particles
    // are still there to compare. The floats are compared exactly, without tolerance.
    for (int f = 0; f < 20; ++f) w.Step(kDt);
    std::vector<float> state;
    for (const Particle& p : ps.particles())
      state.insert(state.end(),
                   {p.position.x, p.position.y, p.size, p.rotation, p.color.r, p.color.g});
    return state;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

TEST(ParticleSystemTest, ParticlesFlyFromTheEmitterAndFallWithGravity) {
  World w(Seeded(3));
  SceneObject& o = w.CreateObject("Sparks");
  o.SetPosition({2, 1, 0});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.burstCount = 1;
  // Equal ends in the ranges and a zero spread take the randomness out, so the position can be
  // worked out by hand.
  ps.lifetime = {2, 2};
  ps.startSpeed = {4, 4};
  ps.direction = 0;
  ps.spreadAngle = 0;
  ps.gravity = 10;
  ps.startSize = {0.2f, 0.2f};
  ps.endSizeScale = 0;
  for (int f = 0; f < 30; ++f) w.Step(kDt);
  ASSERT_EQ(ps.particles().size(), 1u);
  const Particle& p = ps.particles()[0];
  // Half a second: 2 units along +x, and 10/2 * 0.5² = 1.25 units down.
  EXPECT_NEAR(p.position.x, 4, 1e-4);
  // The emitter stands at y = 1, so the fall of 1.25 ends at -0.25. Size and alpha have gone 0.5/2
  // of their way to zero: 0.2 * 0.75 = 0.15, and 0.75.
  EXPECT_NEAR(p.position.y, -0.25f, 1e-4);
  EXPECT_NEAR(p.size, 0.15f, 1e-4) << "a quarter of the way to nothing";
  EXPECT_NEAR(p.color.a, 0.75f, 1e-4) << "fading out over its life";
}

TEST(ParticleSystemTest, RateEmitsThroughTheDurationAndStopEndsEmission) {
  World w(Seeded(5));
  SceneObject& o = w.CreateObject("Trail");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.burstCount = 0;
  ps.rateOverTime = 20;
  ps.duration = 1;
  // Ten seconds outlast the whole test, so the counts below show emission alone, with no deaths
  // mixed in.
  ps.lifetime = {10, 10};
  for (int f = 0; f < 30; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 11u) << "at 0, 0.05, ... 0.5 s";
  for (int f = 0; f < 60; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 20u) << "the last one at 0.95 s";
  EXPECT_FALSE(ps.isEmitting());

  ps.loop = true;
  // Playing again keeps the 20 living particles and starts a new emission clock at 1.5 s. One
  // second at 20 a second, counting both ends, adds 21, which makes 41.
  ps.Play();
  for (int f = 0; f < 60; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 41u) << "from 1.5 s to 2.5 s, both ends";
  ps.Stop();
  for (int f = 0; f < 60; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 41u);
  EXPECT_TRUE(ps.isPlaying()) << "stopped emitting, particles still alive";
}

TEST(ParticleSystemTest, ALoopingBurstRepeatsEachDuration) {
  World w(Seeded(9));
  SceneObject& o = w.CreateObject("Fireworks");
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.duration = 0.5f;
  ps.burstCount = 4;
  ps.lifetime = {0.75f, 0.75f};
  w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 4u);
  // Starts at 1 because one step has already run; the loop ends on frame 30, exactly 0.5 s.
  for (int f = 1; f < 30; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 8u) << "the second burst at 0.5 s";
  for (int f = 0; f < 15; ++f) w.Step(kDt);
  EXPECT_EQ(ps.particles().size(), 4u) << "the first burst is gone at 0.75 s";
}

TEST(ParticleSystemTest, ConfigurationFaultsAreNamed) {
  World w;
  SceneObject& o = w.CreateObject("o");
  auto& ps = o.AddComponent<ParticleSystem>();
  EXPECT_EQ(ps.CheckConfiguration(), "");
  ps.lifetime = {2, 1};
  EXPECT_NE(ps.CheckConfiguration(), "");
  // The valid range is put back so that the next message can only come from the looping system
  // with no duration.
  ps.lifetime = {1, 2};
  ps.loop = true;
  ps.duration = 0;
  EXPECT_NE(ps.CheckConfiguration().find("looping"), std::string::npos);
}

}  // namespace
}  // namespace taman
