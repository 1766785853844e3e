// KeptPaintings: the paintings of one page that were saved out of the app, newest first, at most
// `keep` of them. Each save writes the page as it looks (PaintingStore::Export) into the pictures
// folder as "<stem>-YYYY-MM-DD-HHMM.png" (local time; "-2", "-3", ... when the minute already has
// one), and beside the app's own paintings, under the same name, the paint layer and its
// thumbnail, so a kept painting can be shown small and opened again. A save beyond `keep` drops
// the oldest. Only files named this way are listed or removed: whatever else is in the folder is
// never touched. The pictures folder is the list: a file the user deleted there is gone here too.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/PaintingStore.hpp"
#include "platform/canvas/PixelImage.hpp"

namespace taman {

class KeptPaintings {
 public:
  static constexpr int kKeep = 5;

  // `pictures`: where the pictures go; `layers`: where their paint layers and thumbnails go.
  KeptPaintings(std::filesystem::path pictures, std::filesystem::path layers,
                std::string_view pageName, int keep = kKeep);

  struct Entry {
    std::filesystem::path picture;    // in the pictures folder
    std::filesystem::path paint;      // the paint layer, to open it again
    std::filesystem::path thumbnail;  // 300 x 400, as the page icons show paintings
  };
  // Newest first.
  [[nodiscard]] std::vector<Entry> List() const;

  struct Saved {
    std::filesystem::path picture;
    std::vector<std::filesystem::path> dropped;  // pictures removed to keep `keep`
    std::string warning;     // the picture is saved, but it cannot be opened again: why
    bool unchanged = false;  // the newest kept one is this painting already: nothing written
  };
  // Saves `job`'s painting as of `now`; nullopt with `error` (naming the folder) when the picture
  // could not be written, in which case nothing was removed. The same painting as the newest
  // kept one is not saved again (a child tapping twice would push the older ones out).
  std::optional<Saved> Save(const PaintingStore::Job& job, std::time_t now, std::string* error);
  // The paint layer of `entry`, when it is there and `width` x `height`.
  [[nodiscard]] static std::optional<PixelImage> Open(const Entry& entry, int width, int height,
                                                      std::string* error);

  [[nodiscard]] const std::string& stem() const noexcept { return stem_; }
  [[nodiscard]] const std::filesystem::path& pictures() const noexcept { return pictures_; }
  // A page name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
  [[nodiscard]] static std::string Stem(std::string_view pageName);
  // "<stem>-YYYY-MM-DD-HHMM.png", or with "-<n>" before ".png" for n > 1.
  [[nodiscard]] static std::string FileName(std::string_view stem, const std::tm& local, int n);

 private:
  struct Named {
    std::string stamp;  // YYYYMMDDHHMM
    int n = 1;
  };
  // The stamp and number of a file name of this page; nullopt for any other name.
  [[nodiscard]] std::optional<Named> Parse(std::string_view fileName) const;
  [[nodiscard]] Entry EntryFor(const std::filesystem::path& picture) const;
  void RemoveLayersWithoutPicture() const;

  std::filesystem::path pictures_;
  std::filesystem::path layers_;
  std::string stem_;
  int keep_;
};

}  // namespace taman
