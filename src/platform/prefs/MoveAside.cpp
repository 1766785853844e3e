/*
 * Renames a file to a free name beside it, built from a tag and the local time, and then gives its
 * companion files the matching names. The main file goes first. If a companion then fails, the
 * result carries both the new path and an error, and nothing is moved back.
 */
#include "platform/prefs/MoveAside.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace taman {

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAttempts = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path out = path;
  out += std::string(suffix);
  return out;
}

bool Present(const std::filesystem::path& path) {
  std::error_code ec;
  // Links are not followed, so a dangling symlink still counts as present, as does a path whose
  // status cannot be read.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

bool NameFree(const std::filesystem::path& candidate) {
  if (Present(candidate)) return false;
  // The companions will take this name plus their suffixes, so those must be free too.
  for (const char* c : kCompanions)
    if (Present(WithSuffix(candidate, c))) return false;
  return true;
}

// Returns 0 or an errno value; EEXIST when `to` is taken.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The filesystem cannot refuse to replace by itself: check first (narrow race, best effort).
  if (Present(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

MoveAsideResult MoveAside(const std::filesystem::path& path, std::string_view tag) {
  MoveAsideResult result;
  const std::string base = path.string() + "." + std::string(tag) + "-" + Stamp();
  int err = EEXIST;
  // Starting from EEXIST lets the loop begin, and a taken name keeps it going; any other error
  // ends it at once. The first try has no number, the second ends in "-2".
  for (int n = 1; n <= kMaxAttempts && err == EEXIST; ++n) {
    const std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (!NameFree(candidate)) continue;
    err = RenameNoReplace(path, candidate);
    if (err == 0) result.to = candidate;
  }
  if (err != 0) {
    result.error = err == EEXIST ? "no free name was found next to it" : std::strerror(err);
    return result;
  }
  for (const char* c : kCompanions) {
    const std::filesystem::path from = WithSuffix(path, c);
    if (!Present(from)) continue;
    // A name taken since NameFree() looked is an error here, not a retry, since the companion must
    // match the main file's new name.
    if (const int e = RenameNoReplace(from, WithSuffix(result.to, c)); e != 0) {
      result.error =
          "its companion " + from.string() + " could not be moved (" + std::strerror(e) + ")";
      return result;
    }
  }
  return result;
}

}  // namespace taman
