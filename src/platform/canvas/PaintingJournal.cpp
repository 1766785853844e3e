/*
 * Keeps a painting's append-only change file: Append encodes touched rectangles into one
 * checksummed record, Replay decodes the records back onto a page, and Covered drops those a full
 * save has made needless. Whichever of Append and Replay comes first opens the file through
 * OpenLocked, which scans it once and cuts off a broken end, so that size_ marks where the next
 * record goes. One mutex guards the descriptor, the entry list and the counters. A background
 * thread, started by the first append, flushes with that mutex released and reports progress
 * through written_ and flushed_.
 */
#include "platform/canvas/PaintingJournal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/canvas/AtomicFile.hpp"

namespace taman {

namespace {

constexpr std::uint32_t kMagic = 0x3152'4A54;  // "TJR1"
constexpr std::size_t kHeaderWords = 4;        // magic, payload bytes, checksum (two words)
// In bytes. Append refuses a larger payload and ForEachRecord rejects a larger length, so the two
// must keep the same limit.
constexpr std::uint32_t kMaxPayload = 1u << 30;
// The tag bit of a token. Counts stay below it because a run or literal never exceeds one row,
// whose width is a positive int.
constexpr std::uint32_t kRun = 0x8000'0000u;

// FNV-1a with its 64-bit constants, but taking a whole word per step instead of a byte.
// Multiplication carries only upwards, so the last shift folds high bits back into the low ones.
std::uint64_t Checksum(const std::uint32_t* words, std::size_t n) {
  std::uint64_t h = 0xcbf2'9ce4'8422'2325ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= words[i];
    h *= 0x0000'0100'0000'01b3ull;
  }
  return h ^ (h >> 29);
}

// Reads errno, so call it straight after the system call that failed.
std::string Errno(const char* what, const std::filesystem::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Pixels of `r`, row after row: a word with the top bit set is a run of that many copies of the
// next word; any other word is the count of literal pixels that follow. Runs stay within a row.
void EncodeRect(const PixelImage& paint, IntRect r, std::vector<std::uint32_t>& out) {
  // A row of A A B C C C C becomes 3, A, A, B, then kRun|4, C: the pair and the single share one
  // literal, the four make a run.
  for (int y = r.y; y < r.bottom(); ++y) {
    const Rgba* p = paint.row(y) + r.x;
    // Index 0 can stand for none because Append has already put the header words in `out`.
    std::size_t literal = 0;  // index of the open literal's count word, 0: none
    for (int i = 0; i < r.w;) {
      const std::uint32_t v = p[i].word();
      int run = 1;
      while (i + run < r.w && p[i + run].word() == v) ++run;
      // A run costs two words, so it first saves something at three pixels; a pair would also
      // break up an open literal.
      if (run >= 3) {
        out.push_back(kRun | std::uint32_t(run));
        out.push_back(v);
        literal = 0;
      } else {
        if (!literal) {
          literal = out.size();
          out.push_back(0);
        }
        out[literal] += std::uint32_t(run);
        for (int k = 0; k < run; ++k) out.push_back(v);
      }
      i += run;
    }
  }
}

// Reads one rectangle's tokens from [p, end) into `paint`; false when they do not add up.
bool DecodeRect(const std::uint32_t* p, const std::uint32_t* end, PixelImage& paint, IntRect r) {
  int x = 0, y = 0;  // the next pixel, relative to r
  // Writes `count` copies of one word from the current position, wrapping at the right edge of r;
  // false once the rectangle is full and pixels are still left over.
  auto put = [&](std::uint32_t v, std::uint32_t count) {
    while (count) {
      if (y >= r.h) return false;
      const int n = int(std::min<std::uint32_t>(count, std::uint32_t(r.w - x)));
      Rgba* row = paint.row(r.y + y) + r.x + x;
      std::fill_n(row, n, Rgba::FromWord(v));
      count -= std::uint32_t(n);
      x += n;
      if (x == r.w) x = 0, ++y;
    }
    return true;
  };
  while (p < end) {
    const std::uint32_t t = *p++;
    if (t & kRun) {
      if (p == end || !put(*p, t & ~kRun)) return false;
      ++p;
    } else {
      // Checked before reading, so a literal count larger than what is left cannot take p past
      // `end`.
      if (std::uint32_t(end - p) < t) return false;
      for (std::uint32_t k = 0; k < t; ++k)
        if (!put(*p++, 1)) return false;
    }
  }
  // True only if the tokens filled the rectangle exactly; too few pixels leave y short of r.h or x
  // in mid-row.
  return x == 0 && y == r.h;
}

// Calls `record(sequence, payload, words)` for each whole record in order; the offset just past
// the last whole one.
template <typename F>
std::size_t ForEachRecord(const std::vector<std::uint8_t>& bytes, F&& record) {
  std::size_t at = 0;
  std::uint64_t previous = 0;
  std::vector<std::uint32_t> words;
  while (bytes.size() - at >= kHeaderWords * 4) {
    std::uint32_t header[kHeaderWords];
    std::memcpy(header, bytes.data() + at, sizeof header);
    const std::uint32_t length = header[1];
    // The smallest payload is 12 bytes: two words of sequence number and one of rectangle count.
    // The last test cannot wrap, as the loop has made sure that a whole header is there.
    if (header[0] != kMagic || length % 4 || length < 12 || length > kMaxPayload ||
        bytes.size() - at - sizeof header < length)
      break;
    // One buffer serves every record, so `record` must not keep a reference to it.
    words.resize(length / 4);
    std::memcpy(words.data(), bytes.data() + at + sizeof header, length);
    const std::uint64_t sum = header[2] | std::uint64_t(header[3]) << 32;
    if (Checksum(words.data(), words.size()) != sum) break;
    const std::uint64_t sequence = words[0] | std::uint64_t(words[1]) << 32;
    // Numbers must rise strictly, though gaps are allowed; with `previous` starting at 0, a record
    // numbered 0 is refused.
    if (sequence <= previous) break;
    previous = sequence;
    at += sizeof header + length;
    record(sequence, words, at);
  }
  return at;
}

}  // namespace

std::filesystem::path PaintingJournal::For(const std::filesystem::path& painting) {
  std::filesystem::path file = painting;
  file += ".journal";
  return file;
}

PaintingJournal::PaintingJournal(std::filesystem::path file) : file_(std::move(file)) {}

// Stops the flushing thread before closing fd_, as that thread duplicates the descriptor. SyncLoop
// still flushes what is pending before it returns, so this can wait for the disk.
PaintingJournal::~PaintingJournal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  syncWake_.notify_all();
  if (syncer_.joinable()) syncer_.join();
  if (fd_ >= 0) ::close(fd_);
}

// Runs on syncer_ until stop_ is set and nothing is left to flush. The mutex is held except around
// the flush itself, so appends go on meanwhile.
void PaintingJournal::SyncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    syncWake_.wait(lock, [this] { return stop_ || flushed_ < written_; });
    if (flushed_ == written_) return;  // stopping with everything flushed
    // Taken before unlocking: if written_ goes from 3 to 5 during the flush, flushed_ becomes 3
    // only, and the loop goes round again at once.
    const std::uint64_t upTo = written_;
    // A duplicate of its own, since Covered() may close and replace fd_ while the lock is
    // released.
    const int fd = fd_ >= 0 ? ::dup(fd_) : -1;
    lock.unlock();
    // A file Covered() put in this one's place was flushed whole by AtomicFile.
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
    lock.lock();
    flushed_ = std::max(flushed_, upTo);
    synced_.notify_all();
  }
}

void PaintingJournal::Sync() {
  std::unique_lock lock(mutex_);
  synced_.wait(lock, [this] { return flushed_ >= written_; });
}

// Needs mutex_ held and fd_ open. Reads with explicit offsets, so the descriptor's own position
// plays no part.
bool PaintingJournal::ReadRecords(std::vector<std::uint8_t>& bytes, std::string* error) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    if (error) *error = Errno("cannot read", file_);
    return false;
  }
  bytes.resize(std::size_t(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  bytes.resize(done);
  return true;
}

// Call with mutex_ held. Does nothing when the file is already open, and scans it only while
// scanned_ is false.
bool PaintingJournal::OpenLocked(std::string* error) {
  if (fd_ >= 0) return true;
  std::error_code ec;
  // Asked before open(), which creates the file and would hide the difference.
  const bool existed = std::filesystem::exists(file_, ec);
  if (!existed && file_.has_parent_path())
    std::filesystem::create_directories(file_.parent_path(), ec);
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    if (error) *error = Errno("cannot open", file_);
    return false;
  }
  if (!existed) {
    // A new name is durable only once its folder is flushed.
    const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : ".";
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  if (scanned_) return true;
  // What an earlier run left: keep its whole records, cut a torn one off.
  std::vector<std::uint8_t> bytes;
  if (!ReadRecords(bytes, error)) return false;
  entries_.clear();
  const std::size_t whole = ForEachRecord(bytes, [&](std::uint64_t seq, auto&, std::size_t end) {
    entries_.push_back({seq, end});
  });
  // ForEachRecord stops at the first bad record, so anything appended behind a torn one would
  // never be read back.
  if (whole < bytes.size() && ::ftruncate(fd_, off_t(whole)) != 0) {
    if (error) *error = Errno("cannot cut the torn end of", file_);
    return false;
  }
  size_ = whole;
  // Never lowers last_, so numbers already handed out in this run are not used again.
  if (!entries_.empty()) last_ = std::max(last_, entries_.back().sequence);
  scanned_ = true;
  return true;
}

// The words are four of header, two of sequence number, one of rectangle count, then for each
// rectangle x, y, w, h, its token count and the tokens. Members change only once the whole record
// is written, so a failed append uses up no number.
std::uint64_t PaintingJournal::Append(const PixelImage& paint, const std::vector<IntRect>& rects,
                                      std::string* error) {
  std::lock_guard lock(mutex_);
  if (!OpenLocked(error)) return 0;
  const std::uint64_t sequence = last_ + 1;
  std::vector<std::uint32_t>& w = scratch_;
  w.assign(kHeaderWords, 0);
  w.push_back(std::uint32_t(sequence));
  w.push_back(std::uint32_t(sequence >> 32));
  w.push_back(0);
  std::uint32_t count = 0;
  for (IntRect r : rects) {
    // Clipped because Replay refuses a rectangle reaching outside its page. If none remains, a
    // record with a count of 0 is still written.
    r = r.Intersected(paint.bounds());
    if (r.empty()) continue;
    w.insert(w.end(),
             {std::uint32_t(r.x), std::uint32_t(r.y), std::uint32_t(r.w), std::uint32_t(r.h), 0});
    // An index, not a pointer: EncodeRect grows the vector, which may move its storage.
    const std::size_t lengthAt = w.size() - 1;
    EncodeRect(paint, r, w);
    w[lengthAt] = std::uint32_t(w.size() - lengthAt - 1);
    ++count;
  }
  w[kHeaderWords + 2] = count;
  const std::size_t payload = (w.size() - kHeaderWords) * 4;
  if (payload > kMaxPayload) {
    if (error) *error = "change too large for " + file_.string();
    return 0;
  }
  const std::uint64_t sum = Checksum(w.data() + kHeaderWords, w.size() - kHeaderWords);
  w[0] = kMagic;
  w[1] = std::uint32_t(payload);
  w[2] = std::uint32_t(sum);
  w[3] = std::uint32_t(sum >> 32);

  const auto* data = reinterpret_cast<const std::uint8_t*>(w.data());
  const std::size_t total = w.size() * 4;
  std::size_t done = 0;
  while (done < total) {
    // Written at size_, the end of the last whole record, so what a failed attempt left there is
    // overwritten by the next one.
    const ssize_t n = ::pwrite(fd_, data + done, total - done, off_t(size_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  if (done < total) {
    if (error) *error = Errno("cannot append to", file_);
    if (::ftruncate(fd_, off_t(size_)) != 0) {
      // The next open cuts the half record off by its checksum.
    }
    return 0;
  }
  size_ += total;
  entries_.push_back({sequence, size_});
  last_ = sequence;
  ++written_;
  if (!syncer_.joinable()) syncer_ = std::thread([this] { SyncLoop(); });
  syncWake_.notify_one();
  return sequence;
}

int PaintingJournal::Replay(PixelImage& paint, std::string* error) {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  // Returns before OpenLocked, which would create an empty journal for a painting that has none.
  if (fd_ < 0 && !std::filesystem::exists(file_, ec)) return 0;
  if (!OpenLocked(error)) return 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadRecords(bytes, error)) return 0;
  int applied = 0;
  bool stopped = false;
  ForEachRecord(bytes, [&](std::uint64_t seq, const std::vector<std::uint32_t>& words,
                           std::size_t) {
    // ForEachRecord cannot be ended from the callback, so this skips the records after a misfit;
    // applying them would leave a gap in the order.
    if (stopped) return;
    const std::uint32_t* p = words.data() + 3;
    const std::uint32_t* end = words.data() + words.size();
    for (std::uint32_t i = 0; i < words[2]; ++i) {
      if (end - p < 5) {
        stopped = true;
        break;
      }
      const IntRect r{int(p[0]), int(p[1]), int(p[2]), int(p[3])};
      const std::uint32_t length = p[4];
      p += 5;
      // Bounds come first, as DecodeRect writes straight into the rows of `paint` without checking
      // r against it.
      if (r.empty() || r.Intersected(paint.bounds()) != r || std::uint32_t(end - p) < length ||
          !DecodeRect(p, p + length, paint, r)) {
        stopped = true;
        break;
      }
      p += length;
    }
    if (stopped) {
      if (error)
        *error = file_.string() + ": record " + std::to_string(seq) + " does not fit a page of " +
                 std::to_string(paint.width()) + "x" + std::to_string(paint.height());
      return;
    }
    ++applied;
  });
  return applied;
}

// Empties the file if every record is covered, else rewrites it with the newer tail. An early
// return on failure costs only a longer replay, as covered records do no harm.
void PaintingJournal::Covered(std::uint64_t sequence) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0 || entries_.empty() || entries_.front().sequence > sequence) return;
  if (entries_.back().sequence <= sequence) {
    // Not flushed: if this is lost, the old records replay over a picture that holds them.
    if (::ftruncate(fd_, 0) == 0) {
      // last_ stays as it is, so later records still get higher numbers than any save has named.
      entries_.clear();
      size_ = 0;
    }
    return;
  }
  // Newer records came while the save ran: keep only those.
  const auto keep = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.sequence > sequence; });
  // There is an entry before `keep`, since the first one is covered. With ends 100, 180 and 300
  // for records 5, 6 and 7, Covered(6) gives start 180 and a tail of 120 bytes.
  const std::uint64_t start = std::prev(keep)->end;
  std::vector<std::uint8_t> tail(std::size_t(size_ - start));
  std::size_t done = 0;
  while (done < tail.size()) {
    const ssize_t n = ::pread(fd_, tail.data() + done, tail.size() - done, off_t(start + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += std::size_t(n);
  }
  std::string error;
  if (!AtomicFile::Write(file_, tail, &error)) return;
  ::close(fd_);
  // The old descriptor would still refer to the replaced file, and appends through it would be
  // lost with it.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
  entries_.erase(entries_.begin(), keep);
  // Offsets now count from the new beginning: in the example above, record 7 ends at 120 instead
  // of 300.
  for (Entry& e : entries_) e.end -= start;
  size_ -= start;
  if (fd_ < 0) scanned_ = false;  // opened again, and read again, at the next use
}

// Still gives the last number after Covered() has emptied the file; 0 until the journal has been
// opened and has held a record.
std::uint64_t PaintingJournal::newest() const {
  std::lock_guard lock(mutex_);
  return last_;
}

std::size_t PaintingJournal::records() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::uint64_t PaintingJournal::bytes() const {
  std::lock_guard lock(mutex_);
  return size_;
}

}  // namespace taman
