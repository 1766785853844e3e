/*
 * Emits and moves particles as a function of world time rather than frame by frame. Play notes the
 * start time and resets two counters, which record how many bursts and how many steady births have
 * been dealt with. Simulate emits the births that have come due, each stamped with its exact time,
 * then drops the dead and works out every survivor's place, size and colour from its age.
 * Particles already born live on after emission has ended.
 */
#include "platform/render/ParticleSystem.hpp"

#include <cmath>
#include <limits>

#include "platform/Random.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {
constexpr double kTolerance = 1e-6;  // as routine waits: a life of 1 s ends on the 60th frame
}

TAMAN_REGISTER_ENUM(ParticleSystem::Shape, {{"point", 0}, {"circle", 1}, {"box", 2}});
TAMAN_REGISTER_ENUM(ParticleSystem::Look,
                    {{"square", 0}, {"circle", 1}, {"star", 2}, {"picture", 3}});

void ParticleRange::Describe(FieldBuilder<ParticleRange>& b) {
  b.Field("min", &ParticleRange::min);
  b.Field("max", &ParticleRange::max);
}

float ParticleRange::Draw(Random& random) const { return random.Range(min, max); }

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("lifetime", &ParticleSystem::lifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startRotation", &ParticleSystem::startRotation);
  t.Field("spin", &ParticleSystem::spin);
  t.Field("direction", &ParticleSystem::direction);
  t.Field("spreadAngle", &ParticleSystem::spreadAngle);
  t.Field("gravity", &ParticleSystem::gravity);
  t.Field("colors", &ParticleSystem::colors);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("radius", &ParticleSystem::radius);
  t.Field("boxSize", &ParticleSystem::boxSize);
  t.Field("look", &ParticleSystem::look);
  t.Field("picture", &ParticleSystem::picture);
  t.Field("fadeOut", &ParticleSystem::fadeOut);
  t.Field("endSizeScale", &ParticleSystem::endSizeScale);
  DescribeRenderer(t);
  t.Operation("Play", &ParticleSystem::Play);
  t.Operation("Stop", &ParticleSystem::Stop);
  t.Operation("Clear", &ParticleSystem::Clear);
}
TAMAN_REGISTER_COMPONENT(ParticleSystem);

std::string ParticleSystem::CheckConfiguration() const {
  if (duration < 0) return "duration must not be negative";
  // Cycles start one duration apart, so a loop of length 0 would have no next cycle.
  if (loop && duration <= 0) return "a looping particle system needs a duration above 0";
  if (burstCount < 0 || maxParticles < 0) return "burstCount and maxParticles must not be negative";
  if (rateOverTime < 0) return "rateOverTime must not be negative";
  for (const ParticleRange* r : {&lifetime, &startSpeed, &startSize, &startRotation, &spin})
    if (r->min > r->max) return "a range has its min above its max";
  if (lifetime.min < 0) return "lifetime must not be negative";
  if (look == Look::picture && !picture) return "look 'picture' needs a picture";
  return {};
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() { Simulate(world().time().time); }

void ParticleSystem::Play() {
  // Playing again while still emitting changes nothing. After emission has ended it starts a new
  // run, and particles left from the last one stay.
  if (emitting_) return;
  emitting_ = true;
  playTime_ = world().time().time;
  burstsDone_ = 0;
  rateEmitted_ = 0;
}

float ParticleSystem::totalDuration() const noexcept {
  if (loop) return std::numeric_limits<float>::infinity();
  // The last birth comes no later than `duration` and may live for lifetime.max: 2 s with lives of
  // up to 1.5 s gives 3.5 s.
  return duration + lifetime.max;
}

void ParticleSystem::Emit(double birthTime, Vector3 at, Random& random) {
  // A birth that finds the system full is lost, not postponed, because the callers count it either
  // way. It also takes no random draws.
  if (particles_.size() >= static_cast<std::size_t>(maxParticles)) return;
  // The draws come in a fixed order, so a seeded run repeats itself.
  Particle p;
  p.birthTime = birthTime;
  p.lifetime = lifetime.Draw(random);
  const float speed = startSpeed.Draw(random);
  // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to 105
  // degrees.
  const float angle = (direction + random.Range(-spreadAngle / 2, spreadAngle / 2)) * kDeg2Rad;
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.startSize = startSize.Draw(random);
  p.startRotation = startRotation.Draw(random);
  p.spin = spin.Draw(random);
  p.startColor =
      colors.empty()
          ? Color::White()
          : colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors.size())))];
  Vector3 offset;
  if (shape == Shape::circle) {
    // A draw of 0.25 gives half the radius, and that inner disc holds just a quarter of the area.
    const float r = radius * std::sqrt(random.Range(0.0f, 1.0f));  // uniform over the disc
    const float a = random.Range(0.0f, 2 * kPi);
    offset = {std::cos(a) * r, std::sin(a) * r, 0};
  } else if (shape == Shape::box) {
    offset = {random.Range(-boxSize.x / 2, boxSize.x / 2),
              random.Range(-boxSize.y / 2, boxSize.y / 2), 0};
  }
  p.origin = at + offset;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(double now) {
  if (emitting_) {
    Random& random = world().random();
    // Read once per call, so births being caught up all start from where the object is now. Their
    // origin is then fixed and does not follow the object.
    const Vector3 at = object().position();
    // Catching up after a long gap: what would already be dead is not emitted.
    const double oldest = now - static_cast<double>(lifetime.max) - kTolerance;
    if (loop && duration > 0) {
      // Rounded down to whole cycles. With a duration of 2, lives of up to 1 and 11.5 s since
      // Play, oldest is about 10.5, so cycles 0 to 4 are skipped and the one that began at 10 is
      // emitted; its dead are removed below.
      const double skip = std::floor((oldest - playTime_) / duration);
      if (skip > burstsDone_) burstsDone_ = static_cast<int>(skip);
    }
    // Without looping, the burst happens once per Play.
    while (loop || burstsDone_ == 0) {
      const double cycleStart = playTime_ + static_cast<double>(burstsDone_) * duration;
      if (cycleStart > now + kTolerance) break;
      for (int i = 0; i < burstCount; ++i) Emit(cycleStart, at, random);
      ++burstsDone_;
      if (duration <= 0) break;  // a loop without length would never catch up
    }
    if (rateOverTime > 0) {
      // Birth n is due n / rateOverTime after Play. At 10 per second with oldest 2.34 s after
      // Play, 23.4 rounds up to 24, the birth at 2.4 s.
      const double first = std::ceil((oldest - playTime_) * rateOverTime);
      if (first > static_cast<double>(rateEmitted_))
        rateEmitted_ = static_cast<std::uint64_t>(first);
      const double end = playTime_ + duration;
      while (true) {
        const double t = playTime_ + static_cast<double>(rateEmitted_) / rateOverTime;
        // A birth that falls on the end is left out: 1 s at 10 per second gives births 0 to 9, ten
        // in all.
        if (t > now + kTolerance || (!loop && t + kTolerance >= end)) break;
        Emit(t, at, random);
        ++rateEmitted_;
      }
    }
    // Tested after the emission above, so a run that began and ended between two calls still emits
    // its due births.
    if (!loop && now + kTolerance >= playTime_ + duration) emitting_ = false;
  }

  // Removing the dead before the update keeps `life` below 1, so fading cannot make alpha
  // negative.
  std::erase_if(particles_, [now](const Particle& p) {
    return now - p.birthTime + kTolerance >= static_cast<double>(p.lifetime);
  });
  for (Particle& p : particles_) {
    const float age = static_cast<float>(now - p.birthTime);
    const float life = p.lifetime > 0 ? age / p.lifetime : 1;
    // Computed from the origin each time, so no error builds up. Rising at 5 under gravity 10, a
    // particle is back at its starting height after 1 s: 5 - 0.5 * 10 = 0.
    p.position =
        p.origin + Vector3{p.velocity.x * age, p.velocity.y * age - 0.5f * gravity * age * age, 0};
    // With endSizeScale 0.5, a particle halfway through its life has 0.75 of its starting size.
    p.size = p.startSize * (1 + (endSizeScale - 1) * life);
    p.rotation = p.startRotation + p.spin * age;
    // The tint is applied afresh on each call, so changing `color` also recolours living
    // particles.
    p.color = {p.startColor.r * color.r, p.startColor.g * color.g, p.startColor.b * color.b,
               p.startColor.a * color.a * (fadeOut ? 1 - life : 1)};
  }
}

}  // namespace taman
