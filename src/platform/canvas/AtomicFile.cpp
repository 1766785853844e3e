/*
 * Carries a replacement through a fixed sequence: make the folder, create a temporary under a name
 * of its own, write, flush, run the test hook, rename, flush the folder. A failure once the
 * temporary exists removes it and reports through one lambda, so the target is not touched before
 * the rename. Write and RemoveStaleTemporaries share one naming rule, which is how leftovers are
 * recognised later.
 */
#include "platform/canvas/AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace taman {

namespace {

// Held in a function-local static, so it is built on first use; while it is empty, Write skips the
// call.
std::function<void(const std::filesystem::path&)>& BeforeRenameHook() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

std::string TemporaryPrefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + ".tmp-";
}

// Reads errno, so it has to run before close or unlink, either of which may overwrite the value.
std::string Errno(const char* what, const std::filesystem::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

}  // namespace

void AtomicFile::SetBeforeRenameHookForTesting(
    std::function<void(const std::filesystem::path&)> hook) {
  BeforeRenameHook() = std::move(hook);
}

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                       std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot make " + dir.string() + ": " + ec.message());

  // The process id keeps two processes apart and the counter keeps apart writes within this one,
  // threads included; O_EXCL makes a name that already exists an error instead of sharing the
  // file.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path temp =
      dir / (TemporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Errno("cannot create", temp));
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop continues from `done`. An interrupted call
  // is retried, and a return of 0 counts as failure so the loop cannot spin. Empty input skips the
  // loop and produces an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string message = Errno("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(message);
    }
    done += std::size_t(n);
  }
  // The contents must reach the disk before the rename; otherwise a power loss could leave the new
  // name on incomplete data.
  if (::fsync(fd) != 0) {
    std::string message = Errno("cannot flush", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(message);
  }
  ::close(fd);
  if (auto& hook = BeforeRenameHook()) hook(temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string message = Errno("cannot replace", file);
    ::unlink(temp.c_str());
    return fail(message);
  }
  // The rename itself is durable only once the folder is flushed.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Matches by name prefix alone, so a temporary still being written for the same file would match
// too; call it when no such write is under way. A folder that cannot be read ends the loop at once
// and gives 0.
int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
  const std::string prefix = TemporaryPrefix(file);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && std::filesystem::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace taman
