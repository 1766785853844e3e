// AppPaths: where the app finds its assets and keeps the user's data. Assets sit next to the
// binary: under <prefix>/share/taman when installed, else in the source tree and the build's
// generated/ folder that the build names at compile time. Never the current folder alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace taman {

class AppPaths {
 public:
  // The folder of the running executable (empty if it cannot be told).
  [[nodiscard]] static std::filesystem::path ExecutableDir();
  // Asset roots for a binary in `exeDir`, first match first: <exeDir>/<dataFromBin>/assets (and
  // generated/) when installed, else the build's folders `sourceDir`/assets and
  // `binaryDir`/generated.
  [[nodiscard]] static std::vector<std::filesystem::path> AssetRoots(
      const std::filesystem::path& exeDir, const std::filesystem::path& sourceDir,
      const std::filesystem::path& binaryDir,
      const std::filesystem::path& dataFromBin = "../share/taman");
  // The user's data folder: $XDG_DATA_HOME/taman, else ~/.local/share/taman.
  [[nodiscard]] static std::filesystem::path UserDataDir();
  // The user's cache folder: $XDG_CACHE_HOME/taman, else ~/.cache/taman.
  [[nodiscard]] static std::filesystem::path UserCacheDir();
  [[nodiscard]] static std::filesystem::path DefaultPrefsFile() {
    return UserDataDir() / "prefs.db";
  }
};

}  // namespace taman
