// Fuzz target: PNG decoding, as paintings and thumbnails are read back.
#include <cstdint>
#include <span>
#include <string>

#include "platform/canvas/PngCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)taman::PngCodec::Decode(std::span<const std::uint8_t>(data, size), &error);
  return 0;
}
