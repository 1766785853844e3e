// Every narration clip the build generates is heard somewhere: some shipped scene can play it
// (a bound operation, a tappable card part, a component that plays its field). A clip that only
// sits in a deck with nothing to say it counts as unheard. The first tests pin down what counts
// as reached on small scenes; the last one runs over the shipped scenes and the generated folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClipReach.hpp"
#include "ContentNarration.hpp"

namespace taman::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = fs::path(TAMAN_SOURCE_DIR) / "assets";
const fs::path kNarration = fs::path(TAMAN_GENERATED_DIR) / "audio" / "narration";

std::set<std::string> Reached(const Json& scene) {
  std::set<std::string> out;
  for (const ReachedClip& r : ReachableClips(scene)) out.insert(r.clip);
  return out;
}

Json Binding(const char* component, const char* op, Json args = nullptr) {
  Json b = {{"target", "_SCRIPTS_"}, {"component", component}, {"op", op}};
  if (!args.is_null()) b["args"] = std::move(args);
  return b;
}

// A word-card scene: a deck of one card whose every clip is named, a speaker button, a tile
// template; nothing bound or tappable until a case adds it.
struct DeckScene {
  Json scene;
  DeckScene() {
    Json word0 = {{"sukuKata", {"a", "b", "c", "d"}},
                  {"audioSukuKata", {"s0.wav", "s1.wav", "s2.wav", "s3.wav"}},
                  {"audioWord", "word.wav"},
                  {"audioWordArab", "arab.wav"}};
    Json word1 = {{"sukuKata", {"e"}},
                  {"audioSukuKata", {"second_s0.wav"}},
                  {"audioWord", "second_word.wav"}};
    Json card = {{"audioAlphabet", {"n0.wav", "n1.wav", "n2.wav"}},
                 {"audioPopup", "pop.wav"},
                 {"words", {word0, word1}}};
    Json gm = {{"type", "GameManager"},
               {"sukuKataGo", "tile"},
               {"learnType", "words"},
               {"flashCard", {card}}};
    scene["objects"] = {
        {{"name", "_SCRIPTS_"}, {"components", {gm, {{"type", "PlayAudio"}}}}},
        {{"name", "Say"}, {"components", {{{"type", "Button"}, {"onClick", Json::array()}}}}}};
    scene["templates"] = {{{"id", "tile"}, {"name", "Syllable"}, {"components", Json::array()}}};
  }
  Json& Scripts() { return scene["objects"][0]; }
  Json& Deck() { return Scripts()["components"][0]; }
  Json& Player() { return Scripts()["components"][1]; }
  void Bind(Json binding) { scene["objects"][1]["components"][0]["onClick"].push_back(binding); }
  // A card part that takes taps through its own picture.
  void PartSays(const char* type) {
    scene["objects"].push_back(
        {{"name", "Part"},
         {"components",
          {{{"type", "Image"}}, {{"type", "PlayAudioAlphabet"}, {"audioType", type}}}}});
  }
  // The tile template: a label that lets rays through and a hit area under it.
  void TileSays(const char* type, bool hitArea = true) {
    Json& tile = scene["templates"][0];
    tile["components"].push_back({{"type", "PlayAudioAlphabet"}, {"audioType", type}});
    tile["children"] = {
        {{"name", "Label"}, {"components", {{{"type", "Text"}, {"raycastTarget", false}}}}}};
    if (hitArea)
      tile["children"].push_back({{"name", "Hit"}, {"components", {{{"type", "Image"}}}}});
  }
};

using Clips = std::set<std::string>;
const Clips kNames = {"n0.wav", "n1.wav", "n2.wav"};

Clips Plus(Clips a, const Clips& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(ClipReach, ADeckClipIsReachedOnlyWhereSomethingSaysIt) {
  const struct {
    const char* what;
    void (*change)(DeckScene&);
    Clips reached;
  } cases[] = {
      {"nothing bound", [](DeckScene&) {}, {}},
      {"the speaker says the name",
       [](DeckScene& s) { s.Bind(Binding("GameManager", "PlayAudioClipAlphabet")); }, kNames},
      {"name, then the first word",
       [](DeckScene& s) { s.Bind(Binding("GameManager", "PlayAudioClipAlphabetAndWord")); },
       Plus(kNames, {"word.wav"})},
      {"name, then the Arabic reading",
       [](DeckScene& s) { s.Bind(Binding("GameManager", "PlayAudioClipAlphabetAndWordArab")); },
       Plus(kNames, {"arab.wav"})},
      {"one syllable operation",
       [](DeckScene& s) { s.Bind(Binding("PlayAudio", "PlayAudioClipSukuKataTwo")); },
       {"s1.wav"}},
      {"the pop",
       [](DeckScene& s) { s.Bind(Binding("PlayAudio", "PlayAudioClipPop")); },
       {"pop.wav"}},
      {"tiles that speak: the first word's first three syllables, and the template's own type",
       [](DeckScene& s) {
         s.Bind(Binding("GameManager", "GenerateSukuKata"));
         s.TileSays("word");
       },
       {"s0.wav", "s1.wav", "s2.wav", "word.wav"}},
      {"colour mode builds the tiles without a binding",
       [](DeckScene& s) {
         s.Deck()["learnType"] = "colors";
         s.TileSays("alphabet");
       },
       Plus(kNames, {"s0.wav", "s1.wav", "s2.wav"})},
      {"tiles built, but the template has no tap",
       [](DeckScene& s) { s.Bind(Binding("GameManager", "GenerateSukuKata")); },
       {}},
      {"tiles built with a tap that no pointer reaches (nothing takes rays)",
       [](DeckScene& s) {
         s.Bind(Binding("GameManager", "GenerateSukuKata"));
         s.TileSays("word", /*hitArea=*/false);
       },
       {}},
      {"a card part set to say the second syllable",
       [](DeckScene& s) { s.PartSays("syllable_two"); },
       {"s1.wav"}},
      {"bound, but no PlayAudio on the script object",
       [](DeckScene& s) {
         s.Bind(Binding("GameManager", "PlayAudioClipAlphabet"));
         s.Scripts()["components"].erase(1);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeckScene s;
    c.change(s);
    EXPECT_EQ(Reached(s.scene), c.reached);
  }
}

TEST(ClipReach, PlayerListsNeedTheirOperationAndBindingArgumentsCount) {
  DeckScene s;
  s.Player()["audioCompliment"] = {"praise.wav"};
  s.Player()["audioClipList"] = {"list.wav"};
  s.Player()["audioJinggle"] = "jingle.wav";  // played by the answer checks, unbound
  s.Bind(Binding("PlayAudio", "PlayAudioClip", {"arg.wav"}));
  EXPECT_EQ(Reached(s.scene), (Clips{"jingle.wav", "arg.wav"}));

  s.Bind(Binding("PlayAudio", "PlayAudioClipCompliment"));
  s.Player()["playAudioAtStart"] = true;
  EXPECT_EQ(Reached(s.scene), (Clips{"jingle.wav", "arg.wav", "praise.wav", "list.wav"}));
}

TEST(ClipReach, NarrationLinesAreNamedWithOrWithoutTheirVoice) {
  bool voiced = false;
  EXPECT_EQ(NarrationLine("audio/narration/Dorvi/suku_ku.wav", &voiced), "suku_ku");
  EXPECT_TRUE(voiced);
  EXPECT_EQ(NarrationLine("audio/narration/jumpa_lagi.wav", &voiced), "jumpa_lagi");
  EXPECT_FALSE(voiced);
  EXPECT_EQ(NarrationLine("audio/sfx/pop.wav", &voiced), "");
}

Json LoadScene(const std::string& name) {
  const fs::path activity = kAssets / "activities" / name / "scene.json";
  std::ifstream in(fs::is_regular_file(activity) ? activity
                                                 : kAssets / "scenes" / (name + ".json"));
  Json j = Json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << name << ".json is not valid JSON";
  return j;
}

std::vector<std::string> ShippedSceneNames() {
  const Json list = LoadScene("scenes");
  std::vector<std::string> names;
  if (list.contains("scenes"))
    for (const Json& n : list["scenes"]) names.push_back(n.get<std::string>());
  return names;
}

// What the content tables say each line is, for the failure message.
std::map<std::string, std::string> LineSources() {
  std::map<std::string, std::string> out;
  for (const NarrationClip& c : ContentNarration(kAssets / "content")) out[c.id] = c.source;
  return out;
}

// The shipped word cards say their syllables only through the tiles' tap: without it, no scene
// says a syllable.
TEST(ClipReach, TheShippedWordCardsSayTheirSyllablesThroughTheTilesTap) {
  Json scene = LoadScene("kenal perkataan");
  const auto syllables = [](const Json& s) {
    std::set<std::string> out;
    for (const ReachedClip& r : ReachableClips(s))
      if (NarrationLine(r.clip).rfind("suku_", 0) == 0) out.insert(r.clip);
    return out;
  };
  EXPECT_TRUE(syllables(scene).count("audio/narration/Tamsa/suku_ku.wav"));
  int removed = 0;
  for (Json& t : scene["templates"]) {
    if (t.value("id", "") != "tile") continue;
    Json& components = t["components"];
    for (std::size_t i = components.size(); i-- > 0;)
      if (components[i].value("type", "") == "PlayAudioAlphabet") {
        components.erase(i);
        ++removed;
      }
  }
  ASSERT_EQ(removed, 1) << "the tile template has one tap";
  EXPECT_EQ(syllables(scene), std::set<std::string>{});
}

TEST(ClipReach, EveryGeneratedNarrationClipIsReachableFromAShippedScene) {
  // A line reached in any voice is heard in each: the players speak a narrator's line in the
  // voice the child chose (VoiceActorManager::InChosenVoice).
  std::set<std::string> voicedLines, singleLines;
  const std::vector<std::string> scenes = ShippedSceneNames();
  ASSERT_GT(scenes.size(), 10u);
  for (const std::string& name : scenes)
    for (const ReachedClip& r : ReachableClips(LoadScene(name))) {
      bool voiced = false;
      const std::string line = NarrationLine(r.clip, &voiced);
      if (!line.empty()) (voiced ? voicedLines : singleLines).insert(line);
    }

  // A line that waits for a scene outside the flash cards: home greets with the single-voice
  // clip of tools/narration/clips.tsv (hello_selamat_datang), which says the same words. Once home
  // names this three-voice line instead, it leaves this list and that single clip becomes the
  // unheard one. (ucapan_jumpa_lagi left it: the rest screen says it.) The list cannot go stale:
  // a line on it that a scene reaches, or that the build no longer makes, fails below.
  const std::set<std::string> awaitingHome = {"ucapan_selamat_datang"};
  for (const std::string& line : awaitingHome)
    EXPECT_FALSE(voicedLines.count(line)) << line << " is reached now: take it off the list";

  ASSERT_TRUE(fs::is_directory(kNarration)) << kNarration << ": the build made no narration";
  const std::map<std::string, std::string> sources = LineSources();
  std::vector<std::string> unheard;
  std::set<std::string> awaitingSeen;
  int generated = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kNarration)) {
    if (e.path().extension() != ".wav") continue;
    ++generated;
    const fs::path rel = fs::relative(e.path(), kNarration);
    const std::string line = e.path().stem().string();
    const bool voiced = rel.has_parent_path();
    if ((voiced ? voicedLines : singleLines).count(line)) continue;
    if (voiced && awaitingHome.count(line)) {
      awaitingSeen.insert(line);
      continue;
    }
    const auto source = sources.find(line);
    unheard.push_back(rel.string() + (source != sources.end() ? " (" + source->second + ")" : ""));
  }
  EXPECT_GT(generated, 100) << "too few clips under " << kNarration;
  EXPECT_EQ(awaitingSeen, awaitingHome) << "a line waiting for home is no longer generated";
  std::sort(unheard.begin(), unheard.end());
  std::string list;
  for (const std::string& u : unheard) list += "  " + u + "\n";
  EXPECT_TRUE(unheard.empty()) << unheard.size()
                               << " generated narration clips are reachable from no shipped "
                                  "scene:\n"
                               << list;
}

}  // namespace
}  // namespace taman::testing
