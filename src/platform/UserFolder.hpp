// UserFolder: the user's folders as desktop programs find them (the documents folder an export
// goes to, the pictures folder a saved painting goes to): $XDG_<KIND>_DIR, else the
// XDG_<KIND>_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config without it; "$HOME/..."
// expanded; the last usable line wins), else ~/<fallback>.
// Relative paths are never followed: a folder must not depend on where the app was started.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace taman {

class UserFolder {
 public:
  // An environment variable's value, nullopt when unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;
  // `kind` as XDG names it ("DOCUMENTS", "PICTURES"); empty when there is no home to start from.
  [[nodiscard]] static std::filesystem::path Find(std::string_view kind, std::string_view fallback,
                                                  const Environment& env);
  // The same for the process's own environment.
  [[nodiscard]] static std::filesystem::path Find(std::string_view kind, std::string_view fallback);
  // The folder a user-dirs.dirs file's text gives for `kind`; nullopt when it has no usable one.
  [[nodiscard]] static std::optional<std::filesystem::path> FromUserDirs(
      std::string_view text, std::string_view kind, const std::filesystem::path& home);
  [[nodiscard]] static std::filesystem::path Documents() { return Find("DOCUMENTS", "Documents"); }
  [[nodiscard]] static std::filesystem::path Pictures() { return Find("PICTURES", "Pictures"); }
};

}  // namespace taman
