/*
 * Uses dated file names in the pictures folder as the index, with no separate list stored. Save
 * compares the paint with the newest entry's layer, picks a free name, exports the picture, stores
 * its layer and thumbnail under that name, then trims old pictures and leftover layers. Removals
 * come only after a successful export. Listing, numbering and deleting all go through Parse, so it
 * must accept whatever FileName writes.
 */
#include "platform/canvas/KeptPaintings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <tuple>

#include "platform/canvas/PngCodec.hpp"

namespace taman {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPng = ".png";
constexpr std::string_view kThumb = "-thumb";

// True for an empty string too, so callers check the length first.
bool Digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ThumbnailName(const fs::path& picture) {
  return picture.stem().string() + std::string(kThumb) + std::string(kPng);
}

}  // namespace

// At least one painting is kept, even for a `keep` of zero or less, so the room Save computes for
// older pictures is never negative.
KeptPaintings::KeptPaintings(fs::path pictures, fs::path layers, std::string_view pageName,
                             int keep)
    : pictures_(std::move(pictures)),
      layers_(std::move(layers)),
      stem_(Stem(pageName)),
      keep_(std::max(keep, 1)) {}

std::string KeptPaintings::Stem(std::string_view pageName) {
  std::string out;
  // Works on bytes: a two-byte UTF-8 letter becomes two underscores. The cast keeps negative
  // values, which are undefined for std::isalnum, away from it.
  for (const char c : pageName) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 128 && (std::isalnum(u) || c == '-' || c == '_')) ? c : '_';
  }
  return out.empty() ? "lukisan" : out;
}

std::string KeptPaintings::FileName(std::string_view stem, const std::tm& t, int n) {
  char stamp[64];
  // tm counts years from 1900 and months from 0, so 124 and 4 print as 2024 and 05. Parse relies
  // on the zero-padded width.
  std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  std::string name = std::string(stem) + stamp;
  if (n > 1) name += "-" + std::to_string(n);
  return name + std::string(kPng);
}

// For stem "cat", "cat-2024-05-07-0930-3.png" gives stamp "202405070930" and n 3. A longer stem
// such as "cat-big-2024-..." is refused, because position 5 after "cat" is not a dash.
std::optional<KeptPaintings::Named> KeptPaintings::Parse(std::string_view name) const {
  // <stem>-YYYY-MM-DD-HHMM[-n].png
  if (name.size() <= stem_.size() || name.substr(0, stem_.size()) != stem_) return std::nullopt;
  name.remove_prefix(stem_.size());
  if (name.size() < kPng.size() || name.substr(name.size() - kPng.size()) != kPng)
    return std::nullopt;
  name.remove_suffix(kPng.size());
  // "-YYYY-MM-DD-HHMM" is 16 characters.
  if (name.size() < 16) return std::nullopt;
  const std::string_view date = name.substr(0, 16);
  if (date[0] != '-' || date[5] != '-' || date[8] != '-' || date[11] != '-' ||
      !Digits(date.substr(1, 4)) || !Digits(date.substr(6, 2)) || !Digits(date.substr(9, 2)) ||
      !Digits(date.substr(12, 4)))
    return std::nullopt;
  Named named;
  named.stamp = std::string(date.substr(1, 4)) + std::string(date.substr(6, 2)) +
                std::string(date.substr(9, 2)) + std::string(date.substr(12, 4));
  const std::string_view rest = name.substr(16);
  if (!rest.empty()) {
    // "-n" with n from 2 and no leading zero, as FileName writes it.
    if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-' || !Digits(rest.substr(1)) ||
        rest[1] == '0')
      return std::nullopt;
    // At most six digits get this far, so std::stoi cannot overflow.
    named.n = std::stoi(std::string(rest.substr(1)));
    if (named.n < 2) return std::nullopt;
  }
  return named;
}

KeptPaintings::Entry KeptPaintings::EntryFor(const fs::path& picture) const {
  return {picture, layers_ / picture.filename(), layers_ / ThumbnailName(picture)};
}

std::vector<KeptPaintings::Entry> KeptPaintings::List() const {
  std::vector<std::tuple<std::string, int, fs::path>> found;
  std::error_code ec;
  // A missing or unreadable folder ends the loop at once and gives an empty list, not an error.
  for (fs::directory_iterator it(pictures_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto named = Parse(it->path().filename().string()))
      found.emplace_back(named->stamp, named->n, it->path());
  }
  // Descending. The stamp's fixed width makes text order time order; the number is compared as an
  // integer, so 10 ranks above 9.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::vector<Entry> out;
  for (const auto& f : found) out.push_back(EntryFor(std::get<2>(f)));
  return out;
}

std::optional<KeptPaintings::Saved> KeptPaintings::Save(const PaintingStore::Job& job,
                                                        std::time_t now, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Saved> {
    if (error) *error = "cannot save into " + pictures_.string() + ": " + why;
    return std::nullopt;
  };
  if (pictures_.empty()) return fail("there is no pictures folder (no home folder)");
  std::error_code ec;
  fs::create_directories(pictures_, ec);
  if (ec) return fail(ec.message());
  // Only the newest entry is compared. If its layer is gone or has another size, Open yields
  // nothing and the save goes ahead.
  if (const std::vector<Entry> before = List(); !before.empty() && job.paint) {
    std::string unusable;
    const std::optional<PixelImage> newest =
        Open(before[0], job.paint->width(), job.paint->height(), &unusable);
    if (newest && *newest == *job.paint) {
      Saved same;
      same.picture = before[0].picture;
      same.unchanged = true;
      return same;
    }
  }
  std::tm local{};
  localtime_r(&now, &local);
  // After the highest number of this minute, not in a gap a dropped one left: the numbers keep
  // the order the paintings were made in.
  const std::optional<Named> first = Parse(FileName(stem_, local, 1));
  int n = 1;
  // With the unnumbered file and "-3" present this gives 4, although 2 is free.
  for (fs::directory_iterator it(pictures_, ec), end; first && !ec && it != end; it.increment(ec))
    if (auto named = Parse(it->path().filename().string()); named && named->stamp == first->stamp)
      n = std::max(n, named->n + 1);
  fs::path picture;
  // symlink_status does not follow links, so a dangling link also counts as a taken name.
  for (;; ++n) {
    picture = pictures_ / FileName(stem_, local, n);
    if (!fs::exists(fs::symlink_status(picture, ec))) break;
  }
  std::string why;
  if (!PaintingStore::Export(job, picture, &why)) return fail(why);

  Saved saved;
  saved.picture = picture;
  PaintingStore::Job layer = job;
  const Entry entry = EntryFor(picture);
  layer.painting = entry.paint;
  layer.thumbnail = entry.thumbnail;
  // The picture is already written by now, so a failure here becomes a warning instead of an
  // error.
  if (!PaintingStore::SaveNow(layer, &why)) saved.warning = why;

  // The one just saved always stays, even when a clock set back makes it look the oldest.
  int room = keep_ - 1;
  // List is newest first, so the first `room` others survive: with keep 5, four older ones stay. A
  // removal that fails is not reported in `dropped`.
  for (const Entry& kept : List()) {
    if (kept.picture == picture) continue;
    if (room > 0) {
      --room;
      continue;
    }
    if (fs::remove(kept.picture, ec)) saved.dropped.push_back(kept.picture);
  }
  // Runs after the removals so that the layers of pictures just dropped count as orphans too.
  RemoveLayersWithoutPicture();
  return saved;
}

// Collects first and deletes afterwards, since it is unspecified whether a directory walk notices
// entries removed during it.
void KeptPaintings::RemoveLayersWithoutPicture() const {
  std::error_code ec;
  std::vector<fs::path> orphans;
  for (fs::directory_iterator it(layers_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // A thumbnail belongs to the picture named without its "-thumb".
    const std::string thumbTail = std::string(kThumb) + std::string(kPng);
    if (name.size() > thumbTail.size() &&
        name.compare(name.size() - thumbTail.size(), thumbTail.size(), thumbTail) == 0)
      name = name.substr(0, name.size() - thumbTail.size()) + std::string(kPng);
    if (!Parse(name)) continue;
    std::error_code missing;
    // An error while checking does not prove the picture gone, so the file is then kept.
    if (!fs::exists(pictures_ / name, missing) && !missing) orphans.push_back(it->path());
  }
  for (const fs::path& p : orphans) fs::remove(p, ec);
}

std::optional<PixelImage> KeptPaintings::Open(const Entry& entry, int width, int height,
                                              std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(entry.paint, ec)) {
    if (error) *error = entry.paint.string() + ": not kept beside the app's paintings";
    return std::nullopt;
  }
  std::string why;
  std::optional<PixelImage> paint = PngCodec::ReadFile(entry.paint, &why, width, height);
  if (!paint) {
    if (error) *error = why;
    return std::nullopt;
  }
  // Nothing is scaled to fit: a layer of another size is refused.
  if (paint->width() != width || paint->height() != height) {
    if (error)
      *error = entry.paint.string() + ": saved at " + std::to_string(paint->width()) + "x" +
               std::to_string(paint->height()) + ", the page is " + std::to_string(width) + "x" +
               std::to_string(height);
    return std::nullopt;
  }
  return paint;
}

}  // namespace taman
