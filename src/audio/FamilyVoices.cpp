/*
 * Ties a narration line to a deck and id, and these to a recording's place on disk. FromLine
 * splits a line by its deck's prefix, FileOf builds the path under the folder set by SetFolder,
 * and Recorded looks for the file. AllClips lists what can be recorded, and RecordingFor finds the
 * family's version of a generated file. Until a folder is set, no clip counts as recorded.
 */
#include "audio/FamilyVoices.hpp"

#include <fstream>
#include <system_error>

#include "platform/Assets.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {
// A static inside a function is built on first use, so the folder can be set at any point of
// start-up.
std::filesystem::path& FolderSlot() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void FamilyVoices::SetFolder(std::filesystem::path folder) { FolderSlot() = std::move(folder); }

const std::filesystem::path& FamilyVoices::Folder() { return FolderSlot(); }

std::optional<FamilyVoices::Clip> FamilyVoices::FromLine(std::string_view line) {
  // The longest prefix wins, though none of today's is the start of another.
  int best = -1;
  for (int d = 0; d < static_cast<int>(kDecks.size()); ++d) {
    const std::string_view prefix = kDecks[static_cast<std::size_t>(d)].prefix;
    // The line must be longer than the prefix, so an id is never empty.
    if (line.size() > prefix.size() && line.starts_with(prefix) &&
        (best < 0 || prefix.size() > kDecks[static_cast<std::size_t>(best)].prefix.size()))
      best = d;
  }
  if (best < 0) return std::nullopt;
  Clip clip;
  clip.deck = best;
  clip.id = std::string(line.substr(kDecks[static_cast<std::size_t>(best)].prefix.size()));
  // The whole line is kept too, as the generated voice's file is named by it, not by the id.
  clip.line = std::string(line);
  return clip;
}

// Gives folder/deck folder/id.wav, such as "rumi/b.wav" under the folder, or an empty path if no
// folder is set. Callers test for that.
std::filesystem::path FamilyVoices::FileOf(const Clip& clip) {
  if (Folder().empty()) return {};
  return Folder() / std::string(kDecks[static_cast<std::size_t>(clip.deck)].folder) /
         (clip.id + ".wav");
}

// Only asks whether the file exists; a damaged one counts too and shows itself on loading. The
// error code keeps a failing lookup from throwing.
bool FamilyVoices::Recorded(const Clip& clip) {
  const std::filesystem::path file = FileOf(clip);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// Clips keep the order of the index, and a missing index gives an empty list.
std::vector<FamilyVoices::Clip> FamilyVoices::AllClips(World& world) {
  std::vector<Clip> clips;
  const std::filesystem::path index = world.assets().Resolve("audio/narration/index.tsv");
  if (index.empty()) return clips;
  std::ifstream in(index);
  std::string row;
  bool header = true;
  while (std::getline(in, row)) {
    if (header) {  // id, language, text
      header = false;
      continue;
    }
    const std::size_t tab1 = row.find('\t');
    // Without a first tab, tab2 becomes npos as well, so one test below drops every row with fewer
    // than three columns.
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : row.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    std::optional<Clip> clip = FromLine(std::string_view(row).substr(0, tab1));
    // Lines that belong to no deck are not offered for recording.
    if (!clip) continue;
    clip->text = row.substr(tab2 + 1);
    clips.push_back(std::move(*clip));
  }
  return clips;
}

AudioClipRef FamilyVoices::RecordingFor(World& world, const std::filesystem::path& generated) {
  // The file name without folder and extension is the line, so the same recording answers for
  // every generated voice.
  const std::optional<Clip> clip = FromLine(generated.stem().string());
  if (!clip || !Recorded(*clip)) return nullptr;
  std::string error;
  const std::filesystem::path file = FileOf(*clip);
  AudioClipRef recording = AudioClip::Load(file, &error);
  const std::string name =
      std::string(kDecks[static_cast<std::size_t>(clip->deck)].folder) + "/" + clip->id;
  // A file that loads but has no frames would play as silence, so it is turned down like one that
  // cannot be read.
  if (!recording || recording->frames() == 0) {
    world.log().Write("narration: the family's recording " + name + " is skipped (" +
                      (recording ? std::string("it holds no sound") : error) +
                      "); the generated voice plays");
    return nullptr;
  }
  world.log().Write("narration: " + name + " in the family's voice");
  return recording;
}

}  // namespace taman
