/*
 * Works out the app's folders from two sources: the running binary's own path for the assets, and
 * the environment for the user's files. AssetRoots takes the binary's folder as ExecutableDir
 * gives it, an empty path on failure included, and both user folders come from XdgDir.
 */
#include "frontend/AppPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace taman {

namespace fs = std::filesystem;

fs::path AppPaths::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::vector<fs::path> AppPaths::AssetRoots(const fs::path& exeDir, const fs::path& sourceDir,
                                           const fs::path& binaryDir, const fs::path& dataFromBin) {
  std::error_code ec;
  std::vector<fs::path> roots;
  if (!exeDir.empty()) {
    // From /opt/bin with the default ../share/taman this gives /opt/share/taman, worked out on the
    // text alone without following links.
    const fs::path share = (exeDir / dataFromBin).lexically_normal();
    if (fs::is_directory(share / "assets", ec)) {
      roots.push_back(share / "assets");
      if (fs::is_directory(share / "generated", ec)) roots.push_back(share / "generated");
      return roots;
    }
  }
  if (!sourceDir.empty()) roots.push_back(sourceDir / "assets");
  if (!binaryDir.empty()) roots.push_back(binaryDir / "generated");
  return roots;
}

namespace {

// $VAR/taman when VAR names an absolute folder, else ~/<fallback>/taman.
fs::path XdgDir(const char* var, const char* fallback) {
  if (const char* xdg = std::getenv(var); xdg && xdg[0] == '/') return fs::path(xdg) / "taman";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty the account database is asked, before the temporary folder serves
    // as the last resort.
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  if (!home || !*home) return fs::temp_directory_path() / "taman";
  return fs::path(home) / fallback / "taman";
}

}  // namespace

fs::path AppPaths::UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

fs::path AppPaths::UserCacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

}  // namespace taman
