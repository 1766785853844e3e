// AudioDevice: the SDL audio device the engine's playing sources are mixed into. Each frame the
// main thread mixes exactly the scene time the frame covered and queues it (SDL_QueueAudio), so
// no callback thread touches the world. Without a device the app runs silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace taman {

class World;

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output; false with `why` when there is none (the app goes on silent).
  [[nodiscard]] bool Open(std::string& why);
  [[nodiscard]] bool isOpen() const noexcept { return device_ != 0; }
  // After World::Step(dt): mixes dt seconds of the world's sound and queues them.
  void Pump(World& world, float dt);
  [[nodiscard]] int sampleRate() const noexcept { return rate_; }
  [[nodiscard]] double queuedSeconds() const;
  // Keeps ALSA's own error lines off the terminal; called before SDL opens any sound device.
  static void QuietenAlsa();

 private:
  std::uint32_t device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  double carry_ = 0;  // fractional frames owed to the next call
  std::vector<float> buffer_;
};

}  // namespace taman
