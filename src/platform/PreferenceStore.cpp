#include "platform/PreferenceStore.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/prefs/MemoryPreferenceStore.hpp"
#include "platform/prefs/MoveAside.hpp"
#include "platform/prefs/SqlitePreferenceStore.hpp"

namespace taman {

namespace {

namespace fs = std::filesystem;
using OpenFailure = SqlitePreferenceStore::OpenFailure;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Why an existing `path` cannot be a store before SQLite even looks at it; empty if it may be.
std::string RefuseBeforeOpening(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return {};
  if (ec) return ec.message();
  if (::access(path.c_str(), R_OK | W_OK) != 0)
    return std::string("it cannot be read and written: ") + std::strerror(errno);
  return {};
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::string PreferenceStore::NotAFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return {};
  if (ec) return ec.message();
  if (st.type() == fs::file_type::directory) return "it is a folder, not a file";
  // Other kinds (a FIFO, a device) could block or lose data when SQLite reads them.
  return "it is not a regular file";
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path, std::string* notice) {
  auto inMemory = [&](const std::string& why) -> std::unique_ptr<PreferenceStore> {
    if (notice) *notice = why + ", so preferences are kept in memory only until the app closes.";
    return InMemory();
  };

  if (notice) notice->clear();
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    return inMemory("The folder " + Quoted(folder) + " could not be created (" + ec.message() +
                    ")");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return inMemory("The folder " + Quoted(folder) + " cannot be written (" + std::strerror(errno) +
                    ")");
  }

  // Only a file of ours is ever moved aside; `--prefs /dev/null` run as root must not rename the
  // device.
  if (std::string why = NotAFile(path); !why.empty()) {
    return inMemory("The preferences file " + Quoted(path) + " cannot be used (" + why +
                    ") and was left as it is");
  }
  std::string problem = RefuseBeforeOpening(path);
  if (problem.empty()) {
    OpenFailure failure;
    if (auto store = SqlitePreferenceStore::TryOpen(path, failure)) return store;
    if (failure.kind == OpenFailure::Kind::Busy) {
      return inMemory("The preferences file " + Quoted(path) + " is locked by another program (" +
                      failure.reason + ") and was left as it is");
    }
    if (!Exists(path)) {
      return inMemory("The preferences file " + Quoted(path) + " could not be created (" +
                      failure.reason + ")");
    }
    problem = std::move(failure.reason);
  }

  const MoveAsideResult moved = MoveAside(path, "unreadable");
  const std::string unreadable =
      "The preferences file " + Quoted(path) + " could not be read (" + problem + ")";
  if (moved.to.empty()) {
    return inMemory(unreadable + " and could not be moved aside (" + moved.error +
                    "), so it was left as it is");
  }
  const std::string movedText = unreadable + " and was moved to " + Quoted(moved.to);
  if (!moved.error.empty()) return inMemory(movedText + ", but " + moved.error);

  OpenFailure failure;
  if (auto store = SqlitePreferenceStore::TryOpen(path, failure)) {
    if (notice) *notice = movedText + "; a fresh store was started in its place.";
    return store;
  }
  return inMemory(movedText + ", but no fresh store could be created there (" + failure.reason +
                  ")");
}

}  // namespace taman
