/*
 * Lists the clips that the content tables call for, first one for each row of seven tables, then
 * one for each different syllable in kata.tsv. An id is a prefix joined to a cell, so the row kuda
 * gives "kata_kuda". Errors from loading a table pass on to the caller.
 */
#include "ContentNarration.hpp"

#include <algorithm>

#include "ContentTable.hpp"

namespace taman::testing {
namespace {

void AddTable(std::vector<NarrationClip>& clips, const std::filesystem::path& file,
              const std::string& prefix, const char* idColumn, const char* textColumn) {
  const ContentTable table = ContentTable::Load(file);
  for (std::size_t r = 0; r < table.size(); ++r) {
    clips.push_back({prefix + table.at(r, idColumn),
                     file.filename().string() + " '" + table.at(r, textColumn) + "'"});
  }
}

}  // namespace

std::vector<NarrationClip> ContentNarration(const std::filesystem::path& dir) {
  std::vector<NarrationClip> clips;
  AddTable(clips, dir / "jawi.tsv", "huruf_jawi_", "id", "name");
  AddTable(clips, dir / "hijaiyah.tsv", "huruf_hijaiyah_", "id", "arabic_name");
  AddTable(clips, dir / "rumi.tsv", "huruf_rumi_", "id", "name");
  // The number itself names the clip here, as in "nombor_1", while the other tables use their id
  // column.
  AddTable(clips, dir / "nombor.tsv", "nombor_", "number", "rumi");
  AddTable(clips, dir / "warna.tsv", "warna_", "id", "rumi");
  AddTable(clips, dir / "kata.tsv", "kata_", "id", "rumi");
  AddTable(clips, dir / "ucapan.tsv", "ucapan_", "id", "text");
  const ContentTable words = ContentTable::Load(dir / "kata.tsv");
  for (std::size_t r = 0; r < words.size(); ++r) {
    const std::string& syllables = words.at(r, "syllables");
    std::size_t start = 0;
    for (;;) {
      const std::size_t dash = syllables.find('-', start);
      const std::string s =
          syllables.substr(start, dash == std::string::npos ? dash : dash - start);
      const std::string id = "suku_" + s;
      // Words share syllables, so each syllable gets one clip, credited to the first word that has
      // it: "ku" in both kuda and buku gives a single "suku_ku".
      if (std::none_of(clips.begin(), clips.end(), [&](const auto& c) { return c.id == id; })) {
        clips.push_back({id, "kata.tsv syllable '" + s + "' of '" + words.at(r, "rumi") + "'"});
      }
      if (dash == std::string::npos) break;
      start = dash + 1;
    }
  }
  return clips;
}

}  // namespace taman::testing
