/*
 * Opens the preferences file and falls back to a store in memory when that fails, so the caller
 * gets a store either way. Open checks the folder and the kind of file before SQLite touches
 * anything. An unreadable file is moved aside, a fresh store is opened at the old path and the
 * values that can still be read are copied into it. The order matters: a file that is locked or
 * not a regular file must be ruled out before the move. The notice text tells the user which way
 * it went.
 */
#include "platform/PreferenceStore.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/MemoryPreferenceStore.hpp"
#include "platform/prefs/MoveAside.hpp"
#include "platform/prefs/SalvagedRows.hpp"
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
  // Tested before ec, because status() can report a missing file through ec as well, and a missing
  // file is no obstacle here.
  if (st.type() == fs::file_type::not_found) return {};
  if (ec) return ec.message();
  if (::access(path.c_str(), R_OK | W_OK) != 0)
    return std::string("it cannot be read and written: ") + std::strerror(errno);
  return {};
}

// "the 3 values it still held (Total Star Collected = 12, Music Volume = 0.5, ...)"; a parent reads
// this to know the stars came back.
std::string RecoveredText(const std::vector<std::pair<std::string, PrefValue>>& rows) {
  // At most eight values are listed, though the count in front covers them all.
  constexpr std::size_t kListed = 8;
  std::string out = rows.size() == 1
                        ? std::string("the 1 value it still held (")
                        : "the " + std::to_string(rows.size()) + " values it still held (";
  for (std::size_t i = 0; i < rows.size() && i < kListed; ++i) {
    if (i) out += ", ";
    out += rows[i].first + " = ";
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            out += "\"" + v + "\"";
          } else if constexpr (std::is_same_v<T, float>) {
            char buf[32];
            // %g writes 0.5 where std::to_string would write 0.500000.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
            out += buf;
          } else {
            out += std::to_string(v);
          }
        },
        rows[i].second);
  }
  if (rows.size() > kListed) out += ", ...";
  return out + ")";
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // Does not follow links, so a link whose target is missing still counts as existing. So does a
  // path whose status cannot be read.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::string PreferenceStore::NotAFile(const fs::path& path) {
  std::error_code ec;
  // Follows links, so a link to a regular file passes. A missing file passes too, as it can still
  // be created.
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return {};
  if (ec) return ec.message();
  if (st.type() == fs::file_type::directory) return "it is a folder, not a file";
  // Other kinds (a FIFO, a device) could block or lose data when SQLite reads them.
  return "it is not a regular file";
}

std::string PreferenceStore::MakeFolderOf(const fs::path& path) {
  // A bare file name has an empty parent path, which means the current folder.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec) return {};
  return "The folder " + Quoted(folder) + " could not be created (" + ec.message() + ")";
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path, std::string* notice) {
  // Adds the end of the sentence, so each `why` must be a clause without a closing full stop.
  auto inMemory = [&](const std::string& why) -> std::unique_ptr<PreferenceStore> {
    if (notice) *notice = why + ", so preferences are kept in memory only until the app closes.";
    return InMemory();
  };

  // Cleared first, so that an empty notice afterwards means the file opened without trouble.
  if (notice) notice->clear();
  if (std::string why = MakeFolderOf(path); !why.empty()) return inMemory(why);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // A writable file is not enough: SQLite creates its journal beside the database, and adding an
  // entry to a folder needs write and search permission on it.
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
    // A locked file is in use, not damaged. Returning here keeps it from being moved away under
    // the program that holds it.
    if (failure.kind == OpenFailure::Kind::Busy) {
      return inMemory("The preferences file " + Quoted(path) + " is locked by another program (" +
                      failure.reason + ") and was left as it is");
    }
    // Still no file after the attempt means there is nothing to move or salvage.
    if (!Exists(path)) {
      return inMemory("The preferences file " + Quoted(path) + " could not be created (" +
                      failure.reason + ")");
    }
    problem = std::move(failure.reason);
  }

  const MoveAsideResult moved = MoveAside(path, "unreadable");
  const std::string unreadable =
      "The preferences file " + Quoted(path) + " could not be read (" + problem + ")";
  // Without a new name the old file still sits at the path, so no fresh store is tried there.
  if (moved.to.empty()) {
    return inMemory(unreadable + " and could not be moved aside (" + moved.error +
                    "), so it was left as it is");
  }
  const std::string movedText = unreadable + " and was moved to " + Quoted(moved.to);
  if (!moved.error.empty()) return inMemory(movedText + ", but " + moved.error);

  OpenFailure failure;
  if (auto store = SqlitePreferenceStore::TryOpen(path, failure)) {
    // Read from the new name, since the old path now belongs to the fresh store.
    const auto rows = SalvagedRows(moved.to);
    for (const auto& [key, value] : rows) {
      // Each value is written back with the setter for its own type. The last branch takes
      // whatever is neither int nor float to be a string; std::get would throw on another type.
      if (const int* i = std::get_if<int>(&value))
        store->SetInt(key, *i);
      else if (const float* f = std::get_if<float>(&value))
        store->SetFloat(key, *f);
      else
        store->SetString(key, std::get<std::string>(value));
    }
    // With two rows the text ends in "; a fresh store was started in its place, with the 2 values
    // it still held (...)."
    if (notice) {
      *notice = movedText + "; a fresh store was started in its place";
      *notice += rows.empty() ? std::string(".") : ", with " + RecoveredText(rows) + ".";
    }
    return store;
  }
  // The old file stays under its new name, which the notice gives.
  return inMemory(movedText + ", but no fresh store could be created there (" + failure.reason +
                  ")");
}

}  // namespace taman
