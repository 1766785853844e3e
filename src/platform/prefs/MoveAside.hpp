// MoveAside: renames a damaged file out of the way, next to itself, without ever replacing an
// existing file. SQLite's companion files (-wal, -shm, -journal) move with it, so the old data
// stays together and a fresh database at the old name cannot pick up a stale log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace taman {

struct MoveAsideResult {
  std::filesystem::path to;  // where the file went (set once the main file has moved)
  std::string error;         // empty on success
};

// Moves `path` to "<path>.<tag>-YYYYMMDD-HHMMSS", adding "-2", "-3"... if that name is taken.
[[nodiscard]] MoveAsideResult MoveAside(const std::filesystem::path& path, std::string_view tag);

}  // namespace taman
