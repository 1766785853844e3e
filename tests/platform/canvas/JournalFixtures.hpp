// Checks shared by the journal's tests: exact pixels, and the temporaries an atomic write leaves.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/canvas/PixelImage.hpp"

namespace taman::journaltest {

inline bool SameImage(const PixelImage& a, const PixelImage& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

inline int Temporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    n += entry.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

}  // namespace taman::journaltest
