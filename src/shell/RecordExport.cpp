/*
 * Turns recorded answers into CSV text, proposes a file name for it and writes text to disk in one
 * step. The text and name functions touch no files, and WriteFileAtomically() knows nothing of
 * CSV, so a caller joins them. Failures are reported only by the writer, through its return value
 * and `error`.
 */
#include "shell/RecordExport.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "learning/LearningRecord.hpp"
#include "shell/TimeText.hpp"

namespace taman {

namespace fs = std::filesystem;

std::string IsoTime(std::int64_t unixMs) {
  // The Z is plain text in the pattern and is true only with TimeZone::utc; change the two
  // together.
  return FormatUnixMs(unixMs, "%Y-%m-%dT%H:%M:%SZ", TimeZone::utc);
}

std::string CsvField(std::string_view value) {
  // Only a value holding a comma, quote or line break is quoted, with inner quotes doubled: a "b"
  // becomes "a ""b""".
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string AnswersCsv(std::string_view childName, const std::vector<Answer>& answers) {
  std::string out = "child,activity,item,first_try_right,seconds,when\r\n";
  for (const Answer& a : answers) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", a.seconds);
    // The order of the fields must match the header row above.
    out += CsvField(childName) + ',' + CsvField(a.activity) + ',' + CsvField(a.item) + ',' +
           (a.firstTry ? "1" : "0") + ',' + seconds + ',' + IsoTime(a.when) + "\r\n";
  }
  return out;
}

std::string ExportFileName(std::string_view childName, std::string_view day) {
  std::string name;
  for (char c : childName) {
    // Every other byte counts towards a hyphen, and a run gives just one: "Nur Aisyah (2)" becomes
    // "Nur-Aisyah-2". A name with no such letter or digit becomes "anak".
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep)
      name += c;
    else if (!name.empty() && name.back() != '-')
      name += '-';
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  if (name.empty()) name = "anak";
  return "taman-" + name + "-" + std::string(day) + ".csv";
}

bool WriteFileAtomically(const fs::path& file, std::string_view text, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot make " + file.parent_path().string() + ": " + ec.message());
  // Placed beside the target, so the rename stays within one folder and readers see the old file
  // or the whole new one.
  const fs::path temp = file.string() + ".part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < text.size()) {
    // write() may take only part of the text, so the loop goes on from `done`; a call interrupted
    // by a signal is tried again.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close() and remove(), which can change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      fs::remove(temp, ec);
      return fail("cannot write " + temp.string() + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so the final name is not given to contents that may not
  // have reached the disk.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || std::rename(temp.c_str(), file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    fs::remove(temp, ec);
    return fail("cannot put " + file.string() + " in place: " + why);
  }
  return true;
}

}  // namespace taman
