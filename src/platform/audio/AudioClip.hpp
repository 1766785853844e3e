// AudioClip: a sound with its channel count, sample rate and length. Clips are immutable once
// made and shared between sources and the mixer.
// Loaded from RIFF/WAVE files (integer PCM of 8/16/24/32 bits, IEEE float of 32/64 bits). A clip
// loaded from a file reads only the file's header at load; its samples are decoded when it is
// first played and kept in the shared ClipCache, which drops clips not played for a while.
#pragma once

#include <atomic>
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

// Decoded samples, interleaved. 8- and 16-bit PCM stays 16-bit (the same values, half the
// memory of floats); other formats are held as floats in -1..1.
class ClipSamples {
 public:
  explicit ClipSamples(std::vector<std::int16_t> pcm) : pcm16_(std::move(pcm)) {}
  explicit ClipSamples(std::vector<float> pcm) : float_(std::move(pcm)) {}

  [[nodiscard]] bool is16Bit() const noexcept { return float_.empty(); }
  [[nodiscard]] const std::vector<std::int16_t>& pcm16() const noexcept { return pcm16_; }
  [[nodiscard]] const std::vector<float>& pcmFloat() const noexcept { return float_; }
  [[nodiscard]] std::size_t size() const noexcept { return pcm16_.size() + float_.size(); }
  [[nodiscard]] std::size_t bytes() const noexcept {
    return pcm16_.size() * sizeof(std::int16_t) + float_.size() * sizeof(float);
  }
  // The scale that makes a 16-bit sample the float the file meant (x / 32768, exact).
  static constexpr float kScale16 = 1.0f / 32768.0f;
  [[nodiscard]] float at(std::size_t i) const noexcept {
    return is16Bit() ? pcm16_[i] * kScale16 : float_[i];
  }
  [[nodiscard]] std::vector<float> ToFloats() const;

 private:
  std::vector<std::int16_t> pcm16_;
  std::vector<float> float_;
};

class AudioClip {
 public:
  // Reads a WAV file's header; on failure returns null and says in `error` what is wrong,
  // naming the file. The samples are read on first use (Decoded()).
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string* error);
  // Decodes a WAV image held in memory; `source` names it in error messages.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes,
                                           std::string_view source, std::string* error);
  // A clip from samples made in code. Throws std::invalid_argument when the channel count or
  // rate is not positive or the samples do not fill whole frames.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                int channels, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // A file clip's name is its file's stem.
  [[nodiscard]] std::string name() const;
  // The file the clip was read from; empty for a clip decoded from memory or made in code.
  [[nodiscard]] std::filesystem::path file() const;
  [[nodiscard]] int channels() const noexcept { return channels_; }
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }
  // Known from the header: asking for the length decodes nothing.
  [[nodiscard]] std::size_t frames() const noexcept { return frames_; }
  // Length in seconds; the double form is what playback compares against.
  [[nodiscard]] float length() const noexcept { return static_cast<float>(lengthSeconds()); }
  [[nodiscard]] double lengthSeconds() const noexcept {
    return static_cast<double>(frames()) / sampleRate_;
  }

  // The samples, decoded now if they are not in memory; null when the file can no longer be
  // read as it was at load (said once on stderr; the clip is then silent). Main thread: holding
  // the pointer keeps the samples from being evicted while they play.
  [[nodiscard]] std::shared_ptr<const ClipSamples> Decoded() const;
  // The samples as floats (a copy), for tools and tests; empty when they cannot be read.
  [[nodiscard]] std::vector<float> samples() const;
  // True when the samples are in memory now (always for clips decoded from memory or made in
  // code).
  [[nodiscard]] bool resident() const;

 private:
  struct Made {};  // lets make_shared reach the constructor, and only from here
 public:
  AudioClip(Made, std::string leaf, int channels, int sampleRate, std::size_t frames)
      : leaf_(std::move(leaf)), frames_(frames), sampleRate_(sampleRate), channels_(channels) {}

 private:
  [[nodiscard]] std::string FilePath() const;
  [[nodiscard]] std::shared_ptr<const ClipSamples> ReadFile() const;

  // A scene names thousands of clips that may never play, so a file clip keeps only what reads it
  // again: its folder, shared by every clip of that folder, and its file's name (a std::path would
  // also keep its parsed parts, several times the text's size). A clip not read from a file has
  // no folder and keeps its name in `leaf_`.
  const std::string* folder_ = nullptr;
  std::string leaf_;
  // Clips decoded from memory or made in code hold their samples; file clips leave them to the
  // cache.
  std::shared_ptr<const ClipSamples> own_;
  std::uint64_t dataOffset_ = 0;
  std::size_t frames_;
  int sampleRate_;
  int channels_;
  std::uint16_t formatTag_ = 0;
  std::uint16_t bits_ = 0;
  mutable std::atomic<bool> unreadable_{false};
};

// How components hold clips: shared and read-only.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Scene fields of clip type: a path relative to the asset roots ("audio/pop.wav"), or null.
template <>
struct FieldCodec<AudioClipRef> {
  static void Read(const Json& j, AudioClipRef& v, LoadContext& ctx);
};

}  // namespace taman
