// Random: the one engine-wide generator. Seeded from the OS unless a seed is given (--seed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

namespace taman {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  // 0 draws a seed from the OS.
  void Seed(std::uint64_t seed) {
    if (seed == 0)
      seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    engine_.seed(seed);
  }
  // Uniform integer in [a, b); b itself is never drawn. An empty range yields a.
  [[nodiscard]] int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
  }
  // Uniform float in [a, b]; either end may be drawn.
  [[nodiscard]] float Range(float a, float b) {
    if (b <= a) return a;
    float t = static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
    // Rounding could carry a + (b - a) past b.
    return std::min(b, a + (b - a) * t);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace taman
