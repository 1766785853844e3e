// VoiceTake: what is done to a recorded voice before it is kept, so that takes made on different
// days, nearer or farther from the microphone, sound alike: the silence before and after the
// speech is cut by level (a few milliseconds kept so the first consonant is not clipped), the
// level is brought to one peak, and the result is written as a 16-bit mono WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace taman {

struct TakeShaping {
  // Speech starts at the first sample that reaches this share of the take's loudest one and ends
  // at the last; never below `floor`, so room noise alone is not taken for speech.
  float relativeThreshold = 0.1f;
  float floor = 0.01f;
  double keepSeconds = 0.015;  // kept before the first and after the last speech window
  float targetPeak = 0.7f;     // about -3 dB below full scale
  float largestGain = 40.0f;   // a whisper is raised, pure hiss is not turned into a roar
};

// The part of `samples` (mono, `rate` Hz) that holds speech, with the margins of `shaping`.
// Empty when nothing in it is louder than the floor.
[[nodiscard]] std::vector<float> TrimToSpeech(const std::vector<float>& samples, int rate,
                                              const TakeShaping& shaping = {});
// Scales `samples` so the loudest one is at shaping.targetPeak (within largestGain).
void NormalisePeak(std::vector<float>& samples, const TakeShaping& shaping = {});
// Both, in that order.
[[nodiscard]] std::vector<float> ShapeTake(const std::vector<float>& samples, int rate,
                                           const TakeShaping& shaping = {});

// A RIFF/WAVE image of 16-bit PCM mono.
[[nodiscard]] std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int rate);
// Writes that image as `file` atomically (temporary, then rename), making its folder.
bool WriteWav16(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                std::string* error);

}  // namespace taman
