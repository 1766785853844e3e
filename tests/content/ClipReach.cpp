/*
 * Walks a scene's JSON and lists the clips that something in it can play, each with its JSON path.
 * ReachableClips makes two passes: Gather first collects scene-wide facts into SceneFacts, then
 * Components visits each node and uses them to decide which clips count. The order matters,
 * because a binding that makes a deck speak may stand anywhere in the scene, even after the deck
 * itself. GameManager and PlayAudio components have their own rules in DeckClips and PlayerClips,
 * while other components count with all their clips.
 */
#include "ClipReach.hpp"

#include <set>
#include <string_view>

namespace taman::testing {
namespace {

using Json = nlohmann::json;

bool IsClip(const Json& j) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  // The size test keeps a bare ".wav" from counting as a clip and keeps the subtraction from
  // wrapping on short strings.
  return s.size() > 4 && s.compare(s.size() - 4, 4, ".wav") == 0;
}

bool IsBinding(const Json& j) { return j.is_object() && j.contains("op") && j["op"].is_string(); }

// A value of the wrong type gives the fallback too, so callers can probe hand-written JSON without
// an exception.
std::string StringOr(const Json& j, const char* key, const char* fallback) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>()
                                                                : fallback;
}

// What the whole scene offers to play with: its bound operations, the card parts a tap makes
// speak, its templates and whether the players the narration needs are there.
struct SceneFacts {
  std::set<std::string> bound;         // "Component.Operation"
  std::set<std::string> tapTypes;      // audioType values of PlayAudioAlphabet components
  std::set<std::string> scriptsTypes;  // component types on the "_SCRIPTS_" object
  // Points into the scene passed to ReachableClips, so the facts must not outlive that JSON.
  const Json* templates = nullptr;

  [[nodiscard]] bool Bound(std::string_view component, std::string_view op) const {
    return bound.count(std::string(component) + "." + std::string(op)) > 0;
  }
  // A tap needs a PlayAudio on "_SCRIPTS_" to sound, so without one no tap type counts, however
  // many parts carry it.
  [[nodiscard]] bool Taps(std::string_view type) const {
    return scriptsTypes.count("PlayAudio") > 0 && tapTypes.count(std::string(type)) > 0;
  }
  [[nodiscard]] const Json* Template(const std::string& id) const {
    if (!templates || !templates->is_array()) return nullptr;
    for (const Json& t : *templates)
      if (StringOr(t, "id", "") == id) return &t;
    return nullptr;
  }
};

bool HasComponent(const Json& object, std::string_view type) {
  if (!object.is_object() || !object.contains("components")) return false;
  for (const Json& c : object["components"])
    if (StringOr(c, "type", "") == type) return true;
  return false;
}

// A pointer reaches an object through a UI graphic that takes rays, on it or under it, or
// through a collider on it.
bool Tappable(const Json& object, bool self = true) {
  if (!object.is_object()) return false;
  if (object.contains("components"))
    for (const Json& c : object["components"]) {
      const std::string type = StringOr(c, "type", "");
      const bool graphic = type == "Image" || type == "Text" || type == "RawImage";
      // A graphic that doesn't mention raycastTarget takes rays; only an explicit false lets them
      // through.
      if (graphic && c.value("raycastTarget", true)) return true;
      // Colliders count only on the object itself: the recursion below passes self as false, so a
      // BoxCollider2D on a child doesn't make its parent tappable.
      if (self && type.size() > 10 && type.compare(type.size() - 10, 10, "Collider2D") == 0)
        return true;
    }
  if (object.contains("children"))
    for (const Json& child : object["children"])
      if (Tappable(child, false)) return true;
  return false;
}

// A card part that speaks when tapped: a PlayAudioAlphabet on an object a pointer reaches.
bool SpeaksWhenTapped(const Json& object) {
  return HasComponent(object, "PlayAudioAlphabet") && Tappable(object);
}

// Visits every node, templates included, so a tappable part inside a template adds its audioType
// just as a placed object does.
void Gather(const Json& j, SceneFacts& facts) {
  // A binding without a component is stored under "?", which matches none of the components asked
  // about later.
  if (IsBinding(j))
    facts.bound.insert(StringOr(j, "component", "?") + "." + j["op"].get<std::string>());
  if (j.is_object() && j.contains("components") && SpeaksWhenTapped(j))
    for (const Json& c : j["components"])
      if (StringOr(c, "type", "") == "PlayAudioAlphabet")
        facts.tapTypes.insert(StringOr(c, "audioType", "alphabet"));  // the field's default
  if (j.is_object() && StringOr(j, "name", "") == "_SCRIPTS_" && j.contains("components"))
    for (const Json& c : j["components"]) facts.scriptsTypes.insert(StringOr(c, "type", ""));
  if (j.is_array() || j.is_object())
    for (const Json& child : j) Gather(child, facts);
}

// Every clip under `j`, skipping event bindings (their arguments are counted on their own).
void AllClips(const Json& j, const std::string& where, std::vector<ReachedClip>& out) {
  if (IsClip(j)) {
    out.push_back({j.get<std::string>(), where});
  } else if (j.is_array()) {
    // Each level adds its index or key to the path, so the second entry of a list at "/a" is
    // reported as "/a/1".
    for (std::size_t i = 0; i < j.size(); ++i) AllClips(j[i], where + "/" + std::to_string(i), out);
  } else if (j.is_object() && !IsBinding(j)) {
    for (auto it = j.begin(); it != j.end(); ++it)
      AllClips(it.value(), where + "/" + it.key(), out);
  }
}

void Field(const Json& component, const char* key, const std::string& where,
           std::vector<ReachedClip>& out) {
  if (component.contains(key)) AllClips(component[key], where + "/" + key, out);
}

// The deck controller's narration plays on the PlayAudio of its own object; the tappable card
// parts play through the one on "_SCRIPTS_", which is where the shipped scenes keep both.
void DeckClips(const Json& gm, const std::string& where, const SceneFacts& f,
               std::vector<ReachedClip>& out) {
  for (auto it = gm.begin(); it != gm.end(); ++it)
    if (it.key() != "flashCard") AllClips(it.value(), where + "/" + it.key(), out);
  // This check must come before the lookups below, since reading a missing key of a const JSON
  // object is undefined in nlohmann::json.
  if (!gm.contains("flashCard") || !gm["flashCard"].is_array()) return;

  // Every flag below depends on this one, so a deck with no player on "_SCRIPTS_" yields no card
  // clips even when its operations are bound.
  const bool narrates = f.scriptsTypes.count("PlayAudio") > 0;
  const bool name =
      narrates && (f.Bound("GameManager", "PlayAudioClipAlphabet") ||
                   f.Bound("GameManager", "PlayAudioClipAlphabetAndWord") ||
                   f.Bound("GameManager", "PlayAudioClipAlphabetAndWordArab") ||
                   f.Bound("PlayAudio", "PlayAudioClipAlphabet") || f.Taps("alphabet"));
  const bool word = narrates && (f.Bound("GameManager", "PlayAudioClipAlphabetAndWord") ||
                                 f.Bound("PlayAudio", "PlayAudioClipWord") || f.Taps("word"));
  const bool wordArab =
      narrates && (f.Bound("GameManager", "PlayAudioClipAlphabetAndWordArab") ||
                   f.Bound("PlayAudio", "PlayAudioClipWordArab") || f.Taps("wordArab"));
  const bool pop = narrates && f.Bound("PlayAudio", "PlayAudioClipPop");
  // Tiles are built in colour mode and wherever the scene starts the syllable routine; the
  // builder gives the first word's first three tiles their syllable types.
  const bool buildsTiles = StringOr(gm, "learnType", "aplhabets") == "colors" ||
                           f.Bound("GameManager", "GenerateSukuKata");
  const Json* tile = f.Template(StringOr(gm, "sukuKataGo", ""));
  // Speaking tiles need all three: something that builds them, a template that is found, and a tap
  // a pointer can reach. They then turn on all three syllables, whatever audioType the template
  // itself has.
  const bool tilesSpeak = buildsTiles && tile && SpeaksWhenTapped(*tile);
  // Both tables share the index of audioSukuKata: a bound PlayAudioClipSukuKataTwo sets only
  // syllable[1], so of "s0.wav", "s1.wav", "s2.wav" only "s1.wav" is reached.
  static constexpr const char* kSyllableOps[] = {
      "PlayAudioClipSukuKataOne", "PlayAudioClipSukuKataTwo", "PlayAudioClipSukuKataThree"};
  static constexpr const char* kSyllableTypes[] = {"syllable_one", "syllable_two",
                                                   "syllable_three"};
  bool syllable[3];
  for (int j = 0; j < 3; ++j)
    syllable[j] = narrates && (tilesSpeak || f.Bound("PlayAudio", kSyllableOps[j]) ||
                               f.Taps(kSyllableTypes[j]));

  const Json& cards = gm["flashCard"];
  for (std::size_t c = 0; c < cards.size(); ++c) {
    const Json& card = cards[c];
    const std::string at = where + "/flashCard/" + std::to_string(c);
    // Name and pop are taken before the check on words, so a card without words still gives them.
    if (name) Field(card, "audioAlphabet", at, out);
    if (pop) Field(card, "audioPopup", at, out);
    // Only the first word is narrated.
    if (!card.contains("words") || !card["words"].is_array() || card["words"].empty()) continue;
    const Json& first = card["words"][0];
    const std::string w = at + "/words/0";
    if (word) Field(first, "audioWord", w, out);
    if (wordArab) Field(first, "audioWordArab", w, out);
    if (first.contains("audioSukuKata") && first["audioSukuKata"].is_array()) {
      const Json& clips = first["audioSukuKata"];
      // The limit of 3 keeps the index inside syllable; a fourth syllable clip is never reported.
      for (std::size_t j = 0; j < clips.size() && j < 3; ++j)
        if (syllable[j]) AllClips(clips[j], w + "/audioSukuKata/" + std::to_string(j), out);
    }
  }
}

void PlayerClips(const Json& pa, const std::string& where, const SceneFacts& f,
                 std::vector<ReachedClip>& out) {
  for (auto it = pa.begin(); it != pa.end(); ++it) {
    const std::string& key = it.key();
    // Compliments and the clip list need a trigger; every other field of the player counts
    // unconditionally.
    if (key == "audioCompliment" && !f.Bound("PlayAudio", "PlayAudioClipCompliment")) continue;
    const bool listPlayed = f.Bound("PlayAudio", "PlayAudioClipId") ||
                            (pa.contains("playAudioAtStart") && pa["playAudioAtStart"] == true);
    if (key == "audioClipList" && !listPlayed) continue;
    AllClips(it.value(), where + "/" + key, out);
  }
}

void Components(const Json& j, const std::string& where, const SceneFacts& f,
                std::vector<ReachedClip>& out) {
  if (IsBinding(j)) {
    // Only the arguments of a binding can hold clips that play, and nothing else in it is
    // searched.
    if (j.contains("args")) AllClips(j["args"], where + "/args", out);
    return;
  }
  if (j.is_object() && j.contains("type") && j["type"].is_string()) {
    const std::string type = j["type"].get<std::string>();
    if (type == "GameManager") {
      DeckClips(j, where, f, out);
    } else if (type == "PlayAudio") {
      PlayerClips(j, where, f, out);
    } else {
      AllClips(j, where, out);  // the component plays what it is given
    }
  }
  // The walk goes on into components already handled, because AllClips skips bindings: a Button's
  // onClick arguments are picked up here.
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i)
      Components(j[i], where + "/" + std::to_string(i), f, out);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      Components(it.value(), where + "/" + it.key(), f, out);
  }
}

}  // namespace

std::vector<ReachedClip> ReachableClips(const Json& scene) {
  SceneFacts facts;
  Gather(scene, facts);
  if (scene.is_object() && scene.contains("templates")) facts.templates = &scene["templates"];
  std::vector<ReachedClip> out;
  Components(scene, "", facts, out);
  return out;
}

std::string NarrationLine(const std::string& clip, bool* voiced) {
  static constexpr std::string_view kPrefix = "audio/narration/";
  // Cleared before any return, so a caller reusing one flag across clips never sees the previous
  // answer.
  if (voiced) *voiced = false;
  // The 5 stands for at least one character of line plus a four-character extension. The extension
  // is cut without being compared, so callers should pass clip paths.
  if (clip.rfind(kPrefix, 0) != 0 || clip.size() < kPrefix.size() + 5) return "";
  // For "audio/narration/Dorvi/suku_ku.wav", 33 characters with a prefix of 16, this keeps 13:
  // "Dorvi/suku_ku". The slash at 5 marks a voice, and the line is "suku_ku".
  std::string rest = clip.substr(kPrefix.size(), clip.size() - kPrefix.size() - 4);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return rest;
  if (voiced) *voiced = true;
  return rest.substr(slash + 1);
}

}  // namespace taman::testing
