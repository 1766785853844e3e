// Fuzz target: an SVG document drawn as the colouring pages draw their outlines, at a small size
// so the fuzzer spends its time in parsing, not in filling pixels.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/canvas/SvgRasterizer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  (void)taman::SvgRasterizer::Rasterize(std::string_view(reinterpret_cast<const char*>(data), size),
                                        64, 64, &error);
  return 0;
}
