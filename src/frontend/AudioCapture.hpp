// AudioCapture: the microphone through SDL's audio capture, as an AudioInput: mono float at
// kRate Hz, converted by SDL from whatever the device gives. The samples are queued by SDL's own
// thread and taken on the main thread with each Read, so nothing of ours runs on that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioInput.hpp"

namespace taman {

class AudioCapture : public AudioInput {
 public:
  static constexpr int kRate = 22050;

  // The default capture device, recording at once; null with `why` when there is no microphone
  // or it was refused.
  static std::unique_ptr<AudioInput> Open(std::string& why);
  ~AudioCapture() override;
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  [[nodiscard]] int sampleRate() const override { return kRate; }
  void Read(std::vector<float>& out) override;

 private:
  explicit AudioCapture(std::uint32_t device) : device_(device) {}
  std::uint32_t device_;
};

}  // namespace taman
