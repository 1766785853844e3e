// Fuzz target: WAV decoding, as every clip of the app is read.
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)taman::AudioClip::Decode(std::span<const std::uint8_t>(data, size), "fuzz.wav", &error);
  return 0;
}
