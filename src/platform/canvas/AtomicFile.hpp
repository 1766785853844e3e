// AtomicFile: replaces a file so that a reader, or the next start after a crash or power loss,
// finds either the old contents or the new, never a torn file: the bytes go to a temporary file
// in the same folder, are flushed to disk, and the temporary is renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace taman {

class AtomicFile {
 public:
  // Writes `bytes` as `file`, making its folder if needed. False with `error` set on failure, in
  // which case `file` is as it was.
  static bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                    std::string* error);
  // Temporaries left beside `file` by a write that never finished (a crash between write and
  // rename); returns how many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& file);

  // Runs after the temporary is durable and before the rename; tests use it to die midway.
  static void SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path&)> hook);
};

}  // namespace taman
