// The script verbs of the stored preferences, the sound heard and the files in the data folder.
#include "frontend/ScriptVerbRuns.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "frontend/SurfacePng.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/canvas/PaintingStore.hpp"

namespace taman {

namespace fs = std::filesystem;
using namespace script;

namespace {

// The stored value of a key as the script would write it, and whether `expected` matches it.
// The store does not say a key's type, but a value of another type reads as zero or empty.
bool PrefMatches(const PreferenceStore& prefs, const std::string& key, const std::string& expected,
                 std::string& found) {
  // Asked first, because a missing key must not pass for a stored zero or empty text.
  if (!prefs.HasKey(key)) {
    found = "no value under " + key;
    return false;
  }
  const std::string s = prefs.GetString(key);
  const int i = prefs.GetInt(key);
  const float f = prefs.GetFloat(key);
  double want = 0;
  const bool numeric = ParseNumber(expected, want);
  // The first reading that is not empty or zero decides: text, then whole number, then float. Text
  // has to match letter for letter, so a stored text "1.0" does not match an expected "1".
  if (!s.empty()) {
    found = Quote(s);
    return s == expected;
  }
  if (i != 0) {
    found = std::to_string(i);
    return numeric && want == i;
  }
  if (f != 0) {
    found = Number(f);
    // The slack grows with the value: 1e-5 up to 1, and 0.001 for an expected 100. A float cannot
    // hold most decimals exactly, so a plain comparison with the double would fail for 0.1.
    return numeric && std::fabs(want - f) <= 1e-5 * std::max(1.0, std::fabs(want));
  }
  found = "0 (or an empty text)";
  // Zero and empty text look alike here, so an expected empty text or any way of writing zero
  // matches.
  return expected.empty() || (numeric && want == 0);
}

// Accepts the clip's name, its file name, the name the log uses, or the tail of its path. A tail
// must begin after a slash: "voice/one.ogg" fits "sounds/voice/one.ogg", but "ice/one.ogg" does
// not. The strict size test keeps the index of that slash from going below zero.
bool ClipMatches(const AudioClip& clip, std::string_view want) {
  const std::string file = clip.file().generic_string();
  return clip.name() == want || clip.file().filename() == want || ClipName(clip) == want ||
         (file.size() > want.size() && file.ends_with(want) &&
          file[file.size() - want.size() - 1] == '/');
}

std::string SoundingList(World& world) {
  std::string list;
  for (const auto& s : world.audio().NowSounding())
    list += (list.empty() ? "" : ", ") + ClipName(*s.clip) + " on " + s.source->object().name();
  return list.empty() ? "nothing playing" : "playing: " + list;
}

// The music: the looping channels (the app's background music loops; its effects do not). The
// one that plays, else one paused, else none.
SoundSource* FindMusic(World& world, std::string& state) {
  // Remembers the first paused channel with a clip while the search for a playing one goes on,
  // since a playing one wins even if it comes later.
  SoundSource* paused = nullptr;
  for (SoundSource* s : world.FindObjectsOfType<SoundSource>(true)) {
    if (!s->loop || !s->life().Alive()) continue;
    if (s->isPlaying()) {
      state = "playing";
      return s;
    }
    if (s->isPaused() && s->clip && !paused) paused = s;
  }
  // The result is null exactly when the state is "stopped". A playing source is returned without a
  // look at its clip, so callers must test the clip before using it.
  state = paused ? "paused" : "stopped";
  return paused;
}

// A component by its registered type name, on any object, and one of its described fields.
const Component* FindComponentNamed(const SceneObject& o, std::string_view type) {
  // Looks at an object's own components before its children, depth first, and skips dead or
  // unregistered ones. It does not ask whether the object is active.
  for (const auto& c : o.components())
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(*c)));
        info && info->name == type && c->life().Alive())
      return c.get();
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const Component* hit = FindComponentNamed(*o.child(i), type)) return hit;
  return nullptr;
}

// Returns false, with `out` unchanged, when the type is not registered, the field is not described
// or the field cannot be shown as a value.
bool ReadField(const Component& c, std::string_view field, FieldReading& out) {
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(c)));
  const FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f || !f->show) return false;
  out = f->show(&c);
  return true;
}

}  // namespace

bool ScriptVerbRuns::ExpectPref(R& r, const C& c) {
  std::string found;
  const std::string key(c.text), value(c.value);
  return PrefMatches(r.world().prefs(), key, value, found) || r.Fail(c, key + " = " + value, found);
}

bool ScriptVerbRuns::ExpectNoPref(R& r, const C& c) {
  const std::string key(c.text);
  // Any stored value fails, even zero or an empty text. PrefMatches is then called only for its
  // words about what was found, and its verdict is dropped.
  if (!r.world().prefs().HasKey(key)) return true;
  std::string found;
  (void)PrefMatches(r.world().prefs(), key, "", found);
  return r.Fail(c, "no value under " + key, found);
}

// The form of the value picks the stored type: "5" is kept as a whole number, "0.5" as a float and
// "hello" as text. Nothing is saved here; an orderly Restart does call Save.
bool ScriptVerbRuns::SetPref(R& r, const C& c) {
  PreferenceStore& prefs = r.world().prefs();
  const std::string key(c.text), value(c.value);
  long whole = 0;
  double d = 0;
  char* end = nullptr;
  whole = std::strtol(value.c_str(), &end, 10);
  // The number must use up the whole value: for "0.5" strtol stops at the dot, so the float branch
  // gets its turn. The test for empty is needed because strtol would leave `end` at the terminator
  // and give 0.
  if (!value.empty() && *end == '\0' && whole >= INT32_MIN && whole <= INT32_MAX)
    prefs.SetInt(key, static_cast<int>(whole));
  else if (ParseNumber(value, d))
    prefs.SetFloat(key, static_cast<float>(d));
  else
    prefs.SetString(key, value);
  return true;
}

// ---- sound
bool ScriptVerbRuns::ExpectPlaying(R& r, const C& c, bool wanted) {
  // An object is optional. If one is named but not found the check fails either way, so a misspelt
  // name cannot make "not playing" pass.
  SceneObject* on = c.object.empty() ? nullptr : r.FindIncludingInactive(std::string(c.object));
  if (!c.object.empty() && !on)
    return r.Fail(c, "an object " + Quote(c.object), "no object of that name");
  bool playing = false;
  // One matching channel is enough. With an object named, the same clip sounding on another object
  // does not count.
  for (const auto& s : r.world().audio().NowSounding())
    playing = playing || (ClipMatches(*s.clip, c.text) && (!on || &s.source->object() == on));
  if (playing == wanted) return true;
  return r.Fail(c,
                std::string(c.text) + (wanted ? " playing" : " not playing") +
                    (on ? " on " + std::string(c.object) : ""),
                SoundingList(r.world()));
}

bool ScriptVerbRuns::ExpectPlayingNow(R& r, const C& c) { return ExpectPlaying(r, c, true); }
bool ScriptVerbRuns::ExpectNotPlaying(R& r, const C& c) { return ExpectPlaying(r, c, false); }
bool ScriptVerbRuns::ExpectMusic(R& r, const C& c) {
  std::string state;
  SoundSource* music = FindMusic(r.world(), state);
  // The clip serves only the message; the verdict rests on the state alone.
  const std::string clip = music && music->clip ? " (" + ClipName(*music->clip) + ")" : "";
  return state == c.text || r.Fail(c, "music " + std::string(c.text), "music " + state + clip);
}

bool ScriptVerbRuns::ExpectVolume(R& r, const C& c) {
  double level = 0;
  if (c.text == "music") {
    std::string state;
    SoundSource* music = FindMusic(r.world(), state);
    if (!music) return r.Fail(c, "music at " + Number(c.number), "no music playing or paused");
    // Clamped to the range 0 to 1, so a source set to 1.5 is checked as 1. Paused music counts
    // too.
    level = std::clamp(music->volume, 0.0f, 1.0f);
  } else if (c.text == "sfx") {
    // The sound service's own effects: its volume, or nothing while switched off.
    const Component* service = nullptr;
    // The first service found in root order is kept.
    for (const auto& root : r.world().roots())
      if (!service) service = FindComponentNamed(*root, "SoundManager");
    FieldReading on, volume;
    // A service that lacks either field is reported like a missing one.
    if (!service || !ReadField(*service, "SfxOn", on) || !ReadField(*service, "SfxVolume", volume))
      return r.Fail(c, "sfx at " + Number(c.number), "no sound service");
    // at(0) throws if the volume reads as no number, so SfxVolume has to stay a numeric field.
    level = on.text == "true" ? volume.numbers.at(0) : 0;
  } else {
    // Narration and the games' clips play at the stored effects volume, switch or not.
    level = r.world().prefs().GetFloat("Sfx Volume");
  }
  // Levels come from floats, so 0.7 is not exact; a difference of up to 0.001 passes.
  return std::fabs(level - c.number) <= 1e-3 ||
         r.Fail(c, std::string(c.text) + " at " + Number(c.number), Number(level));
}

// ---- files
bool ScriptVerbRuns::ExpectFile(R& r, const C& c, bool wanted) {
  // With an error code the file tests do not throw; a path that cannot be examined reads as no
  // file.
  std::error_code ec;
  const fs::path file = r.InData(c.text);
  // Only a regular file counts. A folder of that name therefore passes `expect no-file`, and fails
  // `expect file` with its own message.
  const bool there = fs::is_regular_file(file, ec);
  if (there == wanted) return true;
  return r.Fail(c, (wanted ? "a file " : "no file ") + file.string(),
                there                  ? "it is there"
                : fs::exists(file, ec) ? "something that is no file"
                                       : "none");
}

bool ScriptVerbRuns::ExpectFileThere(R& r, const C& c) { return ExpectFile(r, c, true); }
bool ScriptVerbRuns::ExpectNoFile(R& r, const C& c) { return ExpectFile(r, c, false); }
// Decodes the picture and compares its size, not its pixels. A file that cannot be decoded fails
// with the reader's reason.
bool ScriptVerbRuns::ExpectImage(R& r, const C& c) {
  // Saves run on a worker: what was asked for must be on disk before it is read.
  PaintingStore::Shared().Flush();
  const fs::path file = r.InData(c.text);
  const std::string want = std::to_string(c.width) + "x" + std::to_string(c.height);
  std::string why;
  SDL_Surface* s = ReadPngSurface(file, &why);
  if (!s) return r.Fail(c, "an image of " + want + " in " + file.string(), why);
  const std::string got = std::to_string(s->w) + "x" + std::to_string(s->h);
  // The surface belongs to this method, so its size is taken into `got` before it is freed.
  SDL_FreeSurface(s);
  return got == want || r.Fail(c, "an image of " + want + " in " + file.string(), got);
}

bool ScriptVerbRuns::CopyIn(R& r, const C& c) {
  if (r.dataFolder_.empty())
    return r.Error(c, "copy-in needs --data DIR: a script never writes into the user's own folder");
  std::error_code ec;
  const fs::path from = r.Input(c.text), to = r.InData(c.value);
  // Makes the folders for a name such as "paintings/kucing.png". An error here is not checked,
  // because the copy below then fails and reports its own.
  fs::create_directories(to.parent_path(), ec);
  // An existing file is replaced, so a script can be run again on the same data folder.
  if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
    return r.Error(c, "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
  return true;
}

}  // namespace taman
