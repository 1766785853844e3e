// AudioClip: a decoded sound held as interleaved float PCM (-1..1), with its channel count and
// sample rate. Clips are immutable once made and shared between sources and the mixer.
// Loaded from RIFF/WAVE files (integer PCM of 8/16/24/32 bits, IEEE float of 32/64 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TypeRegistry.hpp"

namespace taman {

class AudioClip {
 public:
  // Reads and decodes a WAV file; on failure returns null and says in `error` what is wrong,
  // naming the file.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string* error);
  // Decodes a WAV image held in memory; `source` names it in error messages.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes,
                                           std::string_view source, std::string* error);
  // A clip from samples made in code. Throws std::invalid_argument when the channel count or
  // rate is not positive or the samples do not fill whole frames.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                int channels, int sampleRate);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  // The file the clip was read from; empty for a clip decoded from memory or made in code.
  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
  [[nodiscard]] int channels() const noexcept { return channels_; }
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }
  [[nodiscard]] std::size_t frames() const noexcept { return samples_.size() / channels_; }
  [[nodiscard]] const std::vector<float>& samples() const noexcept { return samples_; }
  // Length in seconds; the double form is what playback compares against.
  [[nodiscard]] float length() const noexcept { return static_cast<float>(lengthSeconds()); }
  [[nodiscard]] double lengthSeconds() const noexcept {
    return static_cast<double>(frames()) / sampleRate_;
  }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
      : name_(std::move(name)),
        samples_(std::move(samples)),
        channels_(channels),
        sampleRate_(sampleRate) {}

  std::string name_;
  std::filesystem::path file_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

// How components hold clips: shared and read-only.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Scene fields of clip type: a path relative to the asset roots ("audio/pop.wav"), or null.
template <>
struct FieldCodec<AudioClipRef> {
  static void Read(const Json& j, AudioClipRef& v, LoadContext& ctx);
};

}  // namespace taman
