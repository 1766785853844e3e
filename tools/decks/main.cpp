// taman-decks: rewrites the decks of the flash-card, quiz and matching scenes from
// assets/content/*.tsv, or with --check reports where a scene's deck and its table part.
//   taman-decks [--check] [--scene NAME]... [ROOT]   (ROOT: the repository, default the current
//   folder; --scene limits the run to the named activities, e.g. "siapa saya")
// Exit status: 0 done (or in step), 1 a deck differs (--check), 2 a table or scene is refused.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "decks/Decks.hpp"

namespace fs = std::filesystem;
using namespace taman::decks;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DeckError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside the scene and renamed over it, so an interrupted run leaves the old scene whole.
void WriteText(const fs::path& file, const std::string& text) {
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw DeckError(part.string() + ": cannot be written");
  }
  fs::rename(part, file);
}

struct Job {
  const DeckEntry* entry;
  fs::path scenePath;
  std::string text;
  std::vector<Card> deck;
};

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  fs::path root = ".";
  bool rootGiven = false;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: taman-decks [--check] [--scene NAME]... [ROOT]\n"
                   "Rewrites the decks of the flash-card, quiz and matching scenes under\n"
                   "ROOT/assets/activities from the tables in ROOT/assets/content; --check\n"
                   "only compares them. --scene (repeatable) takes only that activity.\n";
      return 0;
    } else if (arg == "--scene") {
      if (i + 1 >= argc) {
        std::cerr << "taman-decks: --scene needs an activity's name\n";
        return 2;
      }
      // "siapa saya.json", the scene file's old name, still names the activity.
      std::string name = argv[++i];
      if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
      only.push_back(std::move(name));
    } else if (!arg.empty() && arg[0] != '-' && !rootGiven) {
      root = arg;
      rootGiven = true;
    } else {
      std::cerr << "taman-decks: unknown argument '" << arg << "' (see --help)\n";
      return 2;
    }
  }
  const fs::path assets = root / "assets";
  const fs::path content = assets / "content";
  std::vector<DeckEntry> shipped;
  try {
    shipped = ShippedDecks(assets);
  } catch (const DeckError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  for (const std::string& name : only) {
    bool known = false;
    for (const DeckEntry& entry : shipped) known = known || name == entry.scene;
    if (!known) {
      std::cerr << "taman-decks: no deck is made for the scene '" << name << "'\n";
      return 2;
    }
  }

  // Every table and scene is read and checked before anything is written: a bad table leaves
  // all scenes as they were.
  std::vector<Job> jobs;
  int refused = 0;
  std::vector<std::string> told;
  std::vector<std::string> voices;
  try {
    voices = LoadVoices(root / "tools" / "narration" / "voices.tsv");
  } catch (const DeckError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  // The words are checked as a whole (pictures, letters, spellings), whichever scenes are taken.
  try {
    for (const std::string& problem : CheckShippedWords(assets)) {
      std::cerr << problem << "\n";
      told.push_back(problem);  // a deck refusing the same row says it once
      ++refused;
    }
  } catch (const DeckError& e) {
    std::cerr << e.what() << "\n";
    ++refused;
  }
  for (const DeckEntry& entry : shipped) {
    if (!only.empty() && std::find(only.begin(), only.end(), entry.scene) == only.end()) continue;
    try {
      Job job{&entry, assets / entry.File(), {}, {}};
      job.deck = BuildDeck(entry, Table::Load(content / entry.table), voices, assets);
      job.text = ReadText(job.scenePath);
      Json scene;
      try {
        scene = Json::parse(job.text);
      } catch (const Json::parse_error& e) {
        throw DeckError(job.scenePath.string() + ": " + e.what());
      }
      (void)SceneDeck(scene, entry);  // the field the cards go in
      for (const std::string& problem : SceneProblems(scene, entry, job.deck)) {
        std::cerr << job.scenePath.string() << ": " << problem << "\n";
        ++refused;
      }
      jobs.push_back(std::move(job));
    } catch (const DeckError& e) {
      // Several scenes show the same table: a bad row is told once.
      if (std::find(told.begin(), told.end(), e.what()) == told.end()) {
        told.emplace_back(e.what());
        std::cerr << e.what() << "\n";
        ++refused;
      }
    }
  }
  if (refused > 0) {
    std::cerr << "taman-decks: nothing " << (check ? "checked" : "written") << "; fix the "
              << (refused == 1 ? "line" : "lines") << " above\n";
    return 2;
  }

  int differing = 0;
  for (const Job& job : jobs) {
    const std::string scene = job.entry->File().string();
    const std::string updated = RewriteScene(job.text, scene, *job.entry, job.deck);
    if (check) {
      const Json current = SceneDeck(Json::parse(job.text), *job.entry);
      const std::vector<Difference> diffs = CompareDeck(current, job.deck, job.entry->table);
      for (const Difference& d : diffs) std::cerr << scene << ": " << d.what << "\n";
      if (diffs.empty() && updated != job.text) {
        std::cerr << scene << ": the deck is right but the file is not in the layout written\n";
        ++differing;
      }
      differing += static_cast<int>(diffs.size());
      continue;
    }
    if (!InWrittenLayout(job.text)) {
      std::cerr << scene << ": note: the file was not in the layout written; more than the deck "
                << "changes\n";
    }
    if (updated == job.text) {
      std::cout << scene << ": " << job.deck.size() << " cards, unchanged\n";
      continue;
    }
    try {
      WriteText(job.scenePath, updated);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 2;
    }
    std::cout << scene << ": " << job.deck.size() << " cards, rewritten\n";
  }
  if (differing > 0) {
    std::cerr << "taman-decks: the decks are not what the tables give; run scripts/decks.sh\n";
    return 1;
  }
  return 0;
}
