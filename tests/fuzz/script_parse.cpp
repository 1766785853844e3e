// Fuzz target: the headless runner's script parser.
#include <cstdint>
#include <string_view>

#include "frontend/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taman::ScriptError error;
  (void)taman::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
