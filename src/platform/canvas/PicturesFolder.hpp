// PicturesFolder: the user's pictures folder, where a painting goes when it leaves the app, found
// the way desktop programs find it: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/... without it; "$HOME/..." expanded), else
// ~/Pictures. Relative paths are not followed: the folder must not depend on where the app was
// started.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace taman {

class PicturesFolder {
 public:
  // An environment variable's value, nullopt when unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;

  // The folder for the process's own environment.
  [[nodiscard]] static std::filesystem::path Find();
  // The folder for `env`; empty when there is no home folder to start from.
  [[nodiscard]] static std::filesystem::path Find(const Environment& env);
  // The XDG_PICTURES_DIR of a user-dirs.dirs file's text; nullopt when it has no usable one.
  [[nodiscard]] static std::optional<std::filesystem::path> FromUserDirs(
      std::string_view text, const std::filesystem::path& home);
};

}  // namespace taman
