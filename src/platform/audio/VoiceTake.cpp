/*
 * Cuts a recording down to its speech, levels it, and writes it as a mono 16-bit WAV file.
 * ShapeTake() trims before it levels, so the gain follows from the part that is kept. The encoder
 * builds the whole file image in memory, and WriteWav16() hands that to AtomicFile.
 */
#include "platform/audio/VoiceTake.hpp"

#include <algorithm>
#include <cmath>

#include "platform/canvas/AtomicFile.hpp"

namespace taman {

namespace {

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// Low byte first, as WAV requires: 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<float> TrimToSpeech(const std::vector<float>& samples, int rate,
                                const TakeShaping& shaping) {
  if (samples.empty() || rate <= 0) return {};
  const float peak = Peak(samples, 0, samples.size());
  if (peak < shaping.floor) return {};
  // Follows the take's own loudness but never sinks below the floor: with floor 0.02,
  // relativeThreshold 0.1 and peak 0.5 it is 0.05.
  const float threshold = std::max(shaping.floor, shaping.relativeThreshold * peak);
  const std::size_t n = samples.size();
  std::size_t first = 0;
  while (first < n && std::fabs(samples[first]) < threshold) ++first;
  std::size_t last = n;  // one past the last sample at speech level
  while (last > first && std::fabs(samples[last - 1]) < threshold) --last;
  if (first >= last) return {};
  const auto keep = static_cast<std::size_t>(shaping.keepSeconds * rate);
  // The comparison keeps the unsigned subtraction from wrapping when speech starts early: first
  // 100 with keep 400 gives 0.
  const std::size_t from = first > keep ? first - keep : 0;
  const std::size_t to = std::min(n, last + keep);
  return {samples.begin() + static_cast<std::ptrdiff_t>(from),
          samples.begin() + static_cast<std::ptrdiff_t>(to)};
}

void NormalisePeak(std::vector<float>& samples, const TakeShaping& shaping) {
  const float peak = Peak(samples, 0, samples.size());
  // Silent or empty input has no peak to divide by and stays as it is.
  if (peak <= 0) return;
  // The cap limits how far a faint take, and its noise, is raised: peak 0.1 with target 0.9 asks
  // for 9, but gets largestGain if that is smaller.
  const float gain = std::min(shaping.targetPeak / peak, shaping.largestGain);
  for (float& s : samples) s *= gain;
}

std::vector<float> ShapeTake(const std::vector<float>& samples, int rate,
                             const TakeShaping& shaping) {
  std::vector<float> out = TrimToSpeech(samples, rate, shaping);
  NormalisePeak(out, shaping);
  return out;
}

std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the data. 100
  // samples give 236.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Scaled as readers divide (by 32768), so a level reads back as it was written.
    const long scaled = std::lround(static_cast<double>(s) * 32768.0);
    // Full scale 1.0 becomes 32768, one more than 16 bits hold, so it is stored as 32767; -1.0
    // fits exactly.
    const auto v = static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
    Put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

bool WriteWav16(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeWav16(samples, rate);
  return AtomicFile::Write(file, bytes, error);
}

}  // namespace taman
