// TakeRecorder: one take from a microphone. It records while it is pumped (once a frame) and
// stops by itself once kLongestTake seconds of sound have come in; the take is then cut to its
// speech and levelled (VoiceTake). Nothing is kept on disk here: Keep() writes it where the
// caller says, and only when asked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioInput.hpp"
#include "platform/audio/VoiceTake.hpp"

namespace taman {

class TakeRecorder {
 public:
  static constexpr double kLongestTake = 5.0;

  // Starts a new take on `input` (the previous take is dropped).
  void Start(std::unique_ptr<AudioInput> input);
  // Takes what came in; stops and shapes the take at kLongestTake seconds. True while recording.
  bool Pump();
  // Ends the take now (no-op when not recording) and shapes what was heard.
  void Stop();
  // Drops the take and closes the input.
  void Discard();

  [[nodiscard]] bool recording() const noexcept { return input_ != nullptr; }
  [[nodiscard]] double recordedSeconds() const noexcept;
  // The shaped take after Stop (empty when it held no speech, or before a take).
  [[nodiscard]] const std::vector<float>& take() const noexcept { return take_; }
  [[nodiscard]] int sampleRate() const noexcept { return rate_; }
  [[nodiscard]] bool hasTake() const noexcept { return !take_.empty(); }

  bool Keep(const std::filesystem::path& file, std::string* error) const;

  TakeShaping shaping;

 private:
  std::unique_ptr<AudioInput> input_;
  std::vector<float> raw_;
  std::vector<float> take_;
  int rate_ = 0;
};

}  // namespace taman
