/*
 * Writes small WAV files into temporary folders and checks what name, path and samples AudioClip
 * reports for them. Deleting a file between Load and Decoded shows that the samples are read from
 * disk on demand, not kept from loading. Clips built from memory come last, as they have a name
 * but no path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/TempDir.hpp"
#include "WavBytes.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {
namespace {

using test::WavBytes;

std::vector<std::uint8_t> Wav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              std::size_t frames) {
  // The channel count and bit depth must agree between the two chunks. The data holds frames ×
  // channels equal values, so 300 stereo frames give 600 samples.
  return WavBytes()
      .Chunk("fmt ", WavBytes::Fmt(1, channels, rate, bits))
      .Chunk("data", WavBytes::Encode(std::vector<double>(frames * channels, 0.25), 1, bits))
      .Bytes();
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A file clip keeps its folder apart from its file's name: clips of the same name in different
// folders stay apart, each reads its own file, and one whose file went says so naming the path.
TEST(AudioClipLoad, NamesAndFilesOfClipsInSeveralFolders) {
  testkit::TempDir dir("taman-clip");
  std::filesystem::create_directories(dir / "Tamsa");
  std::filesystem::create_directories(dir / "Dorvi");
  const auto tamsa = dir / "Tamsa" / "kata_rama-rama.wav";
  const auto dorvi = dir / "Dorvi" / "kata_rama-rama.wav";
  const auto top = dir / "pop.wav";
  WriteFile(tamsa, Wav(1, 8000, 16, 100));
  WriteFile(dorvi, Wav(2, 8000, 16, 300));
  WriteFile(top, Wav(1, 4000, 8, 40));
  struct Case {
    std::filesystem::path file;
    const char* name;
    // Counted over all channels. The two clips of the same name differ here, which reveals whether
    // each read its own file.
    std::size_t samples;
  } cases[] = {{tamsa, "kata_rama-rama", 100}, {dorvi, "kata_rama-rama", 600}, {top, "pop", 40}};
  std::vector<AudioClipRef> clips;
  for (const Case& c : cases) clips.push_back(AudioClip::Load(c.file, nullptr));
  for (std::size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(cases[i].file.string());
    ASSERT_TRUE(clips[i]);
    EXPECT_EQ(clips[i]->name(), cases[i].name);
    EXPECT_EQ(clips[i]->file(), cases[i].file);
    EXPECT_EQ(clips[i]->samples().size(), cases[i].samples);
  }

  const auto later = dir / "Tamsa" / "suku_ra.wav";
  WriteFile(later, Wav(1, 8000, 16, 100));
  auto gone = AudioClip::Load(later, nullptr);
  ASSERT_TRUE(gone);
  // Removal has to come after Load, which needs the file, and before the first Decoded, which then
  // fails to open it.
  std::filesystem::remove(later);
  // Capturing starts only now, so the exact comparison below covers just what the failed decode
  // prints.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(gone->Decoded());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "taman: " + later.string() + ": cannot open the file; the clip stays silent\n");
  EXPECT_EQ(gone->name(), "suku_ra");
  EXPECT_EQ(clips[0]->samples().size(), 100u) << "the folder's other clip still plays";

  // Clips not read from a file have a name and no file.
  const auto image = Wav(1, 8000, 16, 10);
  // The path given here only supplies the name: folder and extension are stripped, so
  // "voices/ding.wav" becomes "ding".
  auto decoded = AudioClip::Decode(image, "voices/ding.wav", nullptr);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->name(), "ding");
  EXPECT_TRUE(decoded->file().empty());
  // Here the name is taken as it stands, so even a ".wav" ending stays.
  auto made = AudioClip::FromSamples("tone.long.wav", {0.5f}, 1, 100);
  EXPECT_EQ(made->name(), "tone.long.wav");
  EXPECT_TRUE(made->file().empty());
}

}  // namespace
}  // namespace taman
