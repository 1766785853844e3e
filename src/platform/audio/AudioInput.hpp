// AudioInput: a microphone as the engine sees it: mono samples (-1..1) at a fixed rate, taken in
// whatever amounts arrived since the last read. The front end opens the device (PlatformHooks);
// tests feed one of their own.
#pragma once

#include <vector>

namespace taman {

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  [[nodiscard]] virtual int sampleRate() const = 0;
  // Appends the samples captured since the last call (none is fine).
  virtual void Read(std::vector<float>& out) = 0;
};

}  // namespace taman
