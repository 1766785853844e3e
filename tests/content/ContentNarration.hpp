// ContentNarration: the narration clips the content tables imply, named as the build names
// them (tools/narration/ContentClips.cmake), so a test can look for every one of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace taman::testing {

struct NarrationClip {
  std::string id;      // file name without .wav, e.g. "kata_kuda", "suku_ku"
  std::string source;  // the table and the text it comes from, for messages
};

// Reads jawi, hijaiyah, rumi, nombor, warna, kata and ucapan under `contentDir`.
[[nodiscard]] std::vector<NarrationClip> ContentNarration(const std::filesystem::path& contentDir);

// The narrators' folder names, in voice id order (0, 1, 2).
inline const std::vector<std::string> kVoices = {"Tamsa", "Dorvi", "Vessa"};

}  // namespace taman::testing
