// The WAV files test fixtures write for the clips their scenes name: mono 16-bit PCM of a quiet
// square wave, `seconds` long at `rate` frames a second (rounded to whole frames); and a folder of
// such clips, made for a test program or a test and removed with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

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

// A clip a fixture scene names, and its length.
struct TestClip {
  const char* name;
  double seconds;
};

// <temp>/taman-<name>/audio/<clip>.wav for each clip: add the folder as an asset root, and the
// scenes find "audio/<clip>.wav". `name` keeps test programs (and tests run side by side) apart.
class TestClipFolder {
 public:
  template <class Clips>
  TestClipFolder(const std::string& name, const Clips& clips) : dir_(FolderFor(name)) {
    std::filesystem::create_directories(dir_ / "audio");
    for (const TestClip& c : clips)
      WriteTestWav(dir_ / "audio" / (std::string(c.name) + ".wav"), c.seconds);
  }
  // Clips of one length, by name.
  template <class Names>
  TestClipFolder(const std::string& name, const Names& names, double seconds)
      : dir_(FolderFor(name)) {
    std::filesystem::create_directories(dir_ / "audio");
    for (const char* clip : names)
      WriteTestWav(dir_ / "audio" / (std::string(clip) + ".wav"), seconds);
  }
  ~TestClipFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TestClipFolder(const TestClipFolder&) = delete;
  TestClipFolder& operator=(const TestClipFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const noexcept { return dir_; }

 private:
  // One folder, also for a parameterised test's name ("Case/3"), so that removing it leaves
  // nothing.
  static std::filesystem::path FolderFor(std::string name) {
    for (char& c : name)
      if (c == '/' || c == '\\') c = '_';
    return std::filesystem::temp_directory_path() / ("taman-" + name);
  }

  std::filesystem::path dir_;
};

}  // namespace taman::test
