// FamilyVoices: the recordings a parent made of the narration, the fourth narrator "keluarga".
// A recording lives at <folder>/<deck>/<clip>.wav, the folder being <user data>/voices/keluarga
// (set at start-up), the deck one of the eight below and the clip the content table's id, so a
// recording keeps its word when the tables grow. Narration lines are named "<prefix><clip>"
// (kata_bola, huruf_rumi_a); that is how a generated clip finds its recording.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace taman {

class World;

class FamilyVoices {
 public:
  static constexpr std::string_view kNarratorName = "Keluarga";

  struct Deck {
    std::string_view folder;  // under the recordings' folder
    std::string_view title;   // as the page shows it
    std::string_view prefix;  // of the narration lines it holds
  };
  static constexpr std::array<Deck, 8> kDecks = {{
      {"rumi", "Huruf Rumi", "huruf_rumi_"},
      {"jawi", "Huruf Jawi", "huruf_jawi_"},
      {"hijaiyah", "Hijaiyah", "huruf_hijaiyah_"},
      {"nombor", "Nombor", "nombor_"},
      {"warna", "Warna", "warna_"},
      {"kata", "Perkataan", "kata_"},
      {"suku", "Suku kata", "suku_"},
      {"ucapan", "Pujian", "ucapan_"},
  }};

  struct Clip {
    int deck = 0;      // index into kDecks
    std::string id;    // the content table's id
    std::string line;  // the narration line ("kata_bola")
    std::string text;  // what is said, as the narration index gives it
  };

  // Where the recordings live; empty (nothing recorded, nothing kept) until set.
  static void SetFolder(std::filesystem::path folder);
  [[nodiscard]] static const std::filesystem::path& Folder();

  // The deck and clip a narration line names, if it belongs to one of the decks.
  [[nodiscard]] static std::optional<Clip> FromLine(std::string_view line);
  [[nodiscard]] static std::filesystem::path FileOf(const Clip& clip);
  [[nodiscard]] static bool Recorded(const Clip& clip);

  // Every clip of every deck, in the order of the narration index (audio/narration/index.tsv
  // under the asset roots); empty when there is no index.
  [[nodiscard]] static std::vector<Clip> AllClips(World& world);

  // The family's recording standing for a generated narration file, or null when none is kept.
  // A recording that cannot be read is skipped with one log line.
  [[nodiscard]] static AudioClipRef RecordingFor(World& world,
                                                 const std::filesystem::path& generated);
};

}  // namespace taman
