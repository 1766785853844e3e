#include <SDL.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include "frontend/StartRasters.hpp"
#include "frontend/StartRastersFormat.hpp"
#include "platform/canvas/RsvgLibrary.hpp"

namespace taman {

namespace fs = std::filesystem;
using namespace start_rasters;

namespace {

// Writes whole words to a file and hashes them; a piece is padded with zeros to a word.
struct WordWriter {
  std::ofstream& out;
  Hasher hash;
  void Put(const void* bytes, std::size_t size) {
    const std::size_t whole = size / 8 * 8;
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(whole));
    hash.Words(bytes, whole);
    if (whole < size) {
      std::uint64_t w = 0;
      std::memcpy(&w, static_cast<const char*>(bytes) + whole, size - whole);
      Put(&w, 8);
    }
  }
  void Put(std::uint64_t w) { Put(&w, 8); }
};

}  // namespace

StartRasters::Mapping::Mapping(Mapping&& other) noexcept
    : words(std::exchange(other.words, nullptr)), size(std::exchange(other.size, 0)) {}

StartRasters::Mapping& StartRasters::Mapping::operator=(Mapping&& other) noexcept {
  if (this != &other) {
    this->~Mapping();
    words = std::exchange(other.words, nullptr);
    size = std::exchange(other.size, 0);
  }
  return *this;
}

StartRasters::Mapping::~Mapping() {
  if (words) ::munmap(const_cast<std::uint64_t*>(words), size * 8);
  words = nullptr;
  size = 0;
}

void StartRasters::Mapping::Release() noexcept {
  // The pages are the file's own (read-only, private, never written): dropped, they are read
  // again from the file if a raster in them is needed later.
  if (words) ::madvise(const_cast<std::uint64_t*>(words), size * 8, MADV_DONTNEED);
}

void StartRasters::Write(const fs::path& file, std::vector<std::string> paths,
                         const std::vector<Entry>& entries) {
  // Every library loaded by now (a load of librsvg begun is waited for, none is begun): a new
  // version of any of them may draw other pixels.
  RsvgLibrary::Wait();
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  std::vector<Source> named;
  std::size_t words = 3 + 1;  // header and hash
  for (const std::string& p : paths) {
    const Source s = Stat(p);
    if (s.size < 0 || p.size() > kMaxPath) continue;
    if (std::any_of(named.begin(), named.end(), [&](const Source& n) { return n.path == p; }))
      continue;
    named.push_back(s);
    words += 3 + Words(p.size());
  }
  for (const Entry& e : entries)
    words += 3 + Words(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4);
  // Written beside and renamed over, so a reader never sees half a file; named for this
  // process, so two starts at once never write into one file. Streamed: no copy of the whole.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".new" + std::to_string(::getpid());
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    WordWriter out{f, Hasher((words - 1) * 8, 0)};
    out.Put(kMagic);
    out.Put(named.size());
    out.Put(entries.size());
    for (const Source& s : named) {
      out.Put(s.path.size());
      out.Put(s.path.data(), s.path.size());
      out.Put(static_cast<std::uint64_t>(s.size));
      out.Put(static_cast<std::uint64_t>(s.mtime));
    }
    for (const Entry& e : entries) {
      out.Put(e.key);
      out.Put(static_cast<std::uint64_t>(e.width));
      out.Put(static_cast<std::uint64_t>(e.height));
      out.Put(e.pixels, static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4);
    }
    const std::uint64_t hash = out.hash.Final();
    f.write(reinterpret_cast<const char*>(&hash), 8);
    f.close();
    if (!f) fs::remove(temp, ec);
  }
  if (fs::exists(temp, ec)) {
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
  }
}

}  // namespace taman
