// ParticleSystem: the emission data of a particle effect (confetti, sparkles, fireworks) and its
// particles, simulated in scene time from the world's random generator, so a seeded run shows the
// same burst every time and the window only has to draw particles(). A particle's state is worked
// out from its birth values and its age, so nothing drifts with the frame rate.
#pragma once

#include <vector>

#include "platform/FieldCodecs.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/render/WorldRenderer.hpp"

namespace taman {

class Random;

// A value drawn uniformly from [min, max] (both ends included).
struct ParticleRange {
  float min = 0;
  float max = 0;
  static void Describe(FieldBuilder<ParticleRange>& b);
  [[nodiscard]] float Draw(Random& random) const;
};

struct Particle {
  // Drawn at birth.
  double birthTime = 0;
  float lifetime = 1;
  Vector3 origin;  // world space
  Vector2 velocity;
  float startSize = 0.1f;
  float startRotation = 0;  // degrees
  float spin = 0;           // degrees per second
  Color startColor;
  // Worked out for the last simulated time.
  Vector3 position;
  float size = 0;
  float rotation = 0;
  Color color;
};

class ParticleSystem : public WorldRenderer {
 public:
  enum class Shape : int { point, circle, box };            // where particles are born
  enum class Look : int { square, circle, star, picture };  // how the front end draws one

  float duration = 1;  // seconds of emission per cycle
  bool loop = false;   // emit cycle after cycle until stopped
  bool playOnAwake = true;
  int burstCount = 30;     // particles at the start of each cycle
  float rateOverTime = 0;  // particles per second during the cycle
  int maxParticles = 1000;
  ParticleRange lifetime{1, 1.5f};
  ParticleRange startSpeed{2, 5};  // world units per second
  ParticleRange startSize{0.1f, 0.2f};
  ParticleRange startRotation{0, 360};
  ParticleRange spin{0, 0};
  float direction = 90;       // degrees, 0 = +x, 90 = up
  float spreadAngle = 360;    // degrees of the cone around `direction`
  float gravity = 0;          // world units per second² pulling down
  std::vector<Color> colors;  // each particle takes one at random; none: white
  Shape shape = Shape::point;
  float radius = 0.5f;    // circle shape
  Vector2 boxSize{1, 1};  // box shape
  Look look = Look::square;
  VectorPictureRef picture;  // Look::picture
  bool fadeOut = true;       // alpha falls to 0 over a particle's life
  float endSizeScale = 1;    // size at the end of a life, times the start size

  static void Describe(TypeBuilder<ParticleSystem>& t);
  [[nodiscard]] std::string CheckConfiguration() const override;
  void Awake() override;
  void LateUpdate() override;

  // Starts emitting now (a running system is left alone); Stop ends emission and lets the
  // particles live out their lives; Clear removes them.
  void Play();
  void Stop() noexcept { emitting_ = false; }
  void Clear() noexcept { particles_.clear(); }
  [[nodiscard]] bool isEmitting() const noexcept { return emitting_; }
  // Emitting, or particles still alive.
  [[nodiscard]] bool isPlaying() const noexcept { return emitting_ || !particles_.empty(); }
  // How long one play of a non-looping system lasts, its last particle's life included: what a
  // burst's owner waits before destroying it.
  [[nodiscard]] float totalDuration() const noexcept;

  // Emits what is due by scene time `now` and moves every particle to `now`; LateUpdate calls it
  // each frame with the world's time.
  void Simulate(double now);
  [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }

 private:
  void Emit(double birthTime, Vector3 at, Random& random);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  double playTime_ = 0;
  int burstsDone_ = 0;             // cycles whose burst was emitted
  std::uint64_t rateEmitted_ = 0;  // particles emitted by rate since Play
};

}  // namespace taman
