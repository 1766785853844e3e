// The WAV files test fixtures write for the clips their scenes name: mono 16-bit PCM of a quiet
// square wave, `seconds` long at `rate` frames a second (rounded to whole frames).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace taman::test {

inline void WriteTestWav(const std::filesystem::path& file, double seconds,
                         std::uint32_t rate = 8000) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate + 0.5);
  const std::uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) u16((i / 20) % 2 ? 0x0800 : 0xF800);
}

}  // namespace taman::test
