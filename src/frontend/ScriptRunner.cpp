#include "frontend/ScriptRunner.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>

#include "frontend/AppPaths.hpp"
#include "frontend/HeadlessBackend.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

namespace fs = std::filesystem;

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Number(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// The stored value of a key as the script would write it, and whether `expected` matches it.
// The store does not say a key's type, but a value of another type reads as zero or empty.
bool PrefMatches(const PreferenceStore& prefs, const std::string& key, const std::string& expected,
                 std::string& found) {
  if (!prefs.HasKey(key)) {
    found = "no value under " + key;
    return false;
  }
  const std::string s = prefs.GetString(key);
  const int i = prefs.GetInt(key);
  const float f = prefs.GetFloat(key);
  double want = 0;
  const bool numeric = ParseNumber(expected, want);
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
    return numeric && std::fabs(want - f) <= 1e-5 * std::max(1.0, std::fabs(want));
  }
  found = "0 (or an empty text)";
  return expected.empty() || (numeric && want == 0);
}

// One step of a path: a name, and which of the siblings of that name (0: the first).
struct Step {
  std::string_view name;
  std::size_t index = 0;
  bool indexed = false;
};

bool SplitPath(std::string_view path, std::vector<Step>& steps) {
  steps.clear();
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(at, slash - at);
    Step s{part};
    if (part.ends_with(']')) {
      const std::size_t open = part.rfind('[');
      if (open == std::string_view::npos) return false;
      long k = 0;
      const std::string digits(part.substr(open + 1, part.size() - open - 2));
      char* end = nullptr;
      k = std::strtol(digits.c_str(), &end, 10);
      if (digits.empty() || *end != '\0' || k < 0) return false;
      s = {part.substr(0, open), static_cast<std::size_t>(k), true};
    }
    steps.push_back(s);
    at = slash + 1;
  }
  return true;
}

bool Live(const SceneObject& o) { return o.life().Alive() && !o.destroyed(); }

// The `index`th live object named `name` in a list of siblings.
template <class List>
SceneObject* NthNamed(const List& list, std::string_view name, std::size_t index) {
  for (const auto& o : list)
    if (o->name() == name && Live(*o) && index-- == 0) return o.get();
  return nullptr;
}

// The first parent (depth first, roots first) that has children named `name`.
const SceneObject* FirstParentOf(const SceneObject& o, std::string_view name) {
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (o.child(i)->name() == name && Live(*o.child(i))) return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const SceneObject* hit = FirstParentOf(*o.child(i), name)) return hit;
  return nullptr;
}

SceneObject* FindByName(const SceneObject& o, const std::string& name) {
  if (o.name() == name && o.life().Alive()) return const_cast<SceneObject*>(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* hit = FindByName(*o.child(i), name)) return hit;
  return nullptr;
}

std::string PathOf(const SceneObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// A clip as scripts and the log name it: its voice or effects folder and its file.
std::string ClipName(const AudioClip& clip) {
  const fs::path& file = clip.file();
  if (file.empty()) return clip.name();
  return (file.parent_path().filename() / file.filename()).string();
}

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
  SoundSource* paused = nullptr;
  for (SoundSource* s : world.FindObjectsOfType<SoundSource>(true)) {
    if (!s->loop || !s->life().Alive()) continue;
    if (s->isPlaying()) {
      state = "playing";
      return s;
    }
    if (s->isPaused() && s->clip && !paused) paused = s;
  }
  state = paused ? "paused" : "stopped";
  return paused;
}

// A component by its registered type name, on any object, and one of its described fields.
const Component* FindComponentNamed(const SceneObject& o, std::string_view type) {
  for (const auto& c : o.components())
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(*c)));
        info && info->name == type && c->life().Alive())
      return c.get();
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const Component* hit = FindComponentNamed(*o.child(i), type)) return hit;
  return nullptr;
}

bool ReadField(const Component& c, std::string_view field, FieldReading& out) {
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(c)));
  const FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f || !f->show) return false;
  out = f->show(&c);
  return true;
}

// The surface's pixel as 0xRRGGBB; (x, y) from the bottom left.
std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
  Uint32 v = 0;
  std::memcpy(&v, row + x * 4, 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
  return most;
}

std::string Hex(std::uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffff);
  return buf;
}

// Expected numbers from a script's word: "0.5", "1,2", "(1, 2, 0)" or a colour "#RRGGBB[AA]".
bool ExpectedNumbers(const std::string& text, std::vector<double>& out) {
  out.clear();
  if (text.size() == 7 || text.size() == 9) {
    if (text[0] == '#' && std::all_of(text.begin() + 1, text.end(),
                                      [](unsigned char ch) { return std::isxdigit(ch) != 0; })) {
      for (std::size_t i = 1; i < text.size(); i += 2)
        out.push_back(std::stoi(text.substr(i, 2), nullptr, 16) / 255.0);
      return true;
    }
  }
  std::string s;
  for (char ch : text) s += ch == '(' || ch == ')' || ch == ',' ? ' ' : ch;
  std::istringstream in(s);
  std::string word;
  while (in >> word) {
    double d = 0;
    if (!ParseNumber(word, d)) return false;
    out.push_back(d);
  }
  return !out.empty();
}

}  // namespace

// What each verb does; the table at the end names them for the parser.
struct ScriptVerbRuns {
  using R = ScriptRunner;
  using C = ScriptCommand;

  static bool Wait(R& r, const C& c) {
    const long frames = static_cast<long>(std::ceil(c.seconds * r.fps_ - 1e-6));
    for (long i = 0; i < frames && !r.world().quitRequested(); ++i) r.Frame();
    return true;
  }
  static bool Frames(R& r, const C& c) {
    for (long i = 0; i < c.count && !r.world().quitRequested(); ++i) r.Frame();
    return true;
  }
  static bool TapAt(R& r, Vector2 a) {
    r.world().input().QueuePointerDown(a);
    r.Frame();
    r.world().input().QueuePointerUp();
    r.Frame();
    return true;
  }
  static bool Tap(R& r, const C& c) {
    Vector2 a;
    return r.Locate(c, std::string(c.object), a) && TapAt(r, a);
  }
  static bool TapText(R& r, const C& c) {
    // The first in drawing order: the scene tree depth first, as the renderer walks it.
    SceneObject* hidden = nullptr;
    SceneObject* shown = nullptr;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
      if (shown || !Live(o)) return;
      const Component* holder = nullptr;
      const std::string* text = nullptr;
      if (auto* t = o.GetComponent<Text>()) {
        holder = t;
        text = &t->text;
      } else if (auto* wt = o.GetComponent<WorldText>()) {
        holder = wt;
        text = &wt->text;
      }
      if (text && *text == c.text) {
        if (o.activeInHierarchy() && holder->isActiveAndEnabled()) {
          shown = &o;
          return;
        }
        if (!hidden) hidden = &o;
      }
      for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
    };
    for (const auto& root : r.world().roots()) visit(*root);
    if (!shown)
      return r.Fail(c, "a shown text " + Quote(c.text),
                    hidden ? "it is hidden (on " + PathOf(*hidden) + ")" : "no text that reads so");
    return TapAt(r, r.PositionOf(*shown));
  }
  static bool Press(R& r, const C& c) {
    Vector2 a;
    if (!r.Locate(c, std::string(c.object), a)) return false;
    r.world().input().QueuePointerDown(a);
    r.Frame();
    return true;
  }
  static bool PressAt(R& r, const C& c) {
    r.world().input().QueuePointerDown({c.x, c.y});
    r.Frame();
    return true;
  }
  static bool Move(R& r, const C& c) {
    Vector2 a;
    if (!r.Locate(c, std::string(c.object), a)) return false;
    r.world().input().QueuePointerMove(a);
    r.Frame();
    return true;
  }
  static bool MoveAt(R& r, const C& c) {
    r.world().input().QueuePointerMove({c.x, c.y});
    r.Frame();
    return true;
  }
  static bool Release(R& r, const C&) {
    r.world().input().QueuePointerUp();
    r.Frame();
    return true;
  }
  static bool ClickAt(R& r, const C& c) {
    r.world().input().QueuePointerDown({c.x, c.y});
    r.world().input().QueuePointerUp();
    r.Frame();
    return true;
  }
  static bool Drag(R& r, const C& c) {
    Vector2 a, b;
    if (!r.Locate(c, std::string(c.object), a) || !r.Locate(c, std::string(c.object2), b))
      return false;
    Input& input = r.world().input();
    input.QueuePointerDown(a);
    r.Frame();
    const long steps = std::max(1L, std::lround(c.seconds * r.fps_));
    for (long i = 1; i <= steps && !r.world().quitRequested(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      input.QueuePointerMove(a + (b - a) * t);
      r.Frame();
    }
    input.QueuePointerUp();
    r.Frame();
    return true;
  }
  // A finger, as the window's touch events give it: the primary pointer and the touch list.
  static bool TouchAt(R& r, const C& c) {
    Input& input = r.world().input();
    const Vector2 p{c.x, c.y};
    if (r.touching_) {
      input.QueuePointerMove(p);
      input.QueueTouches({{0, p, Touch::Phase::Moved}});
    } else {
      input.QueuePointerDown(p, 0);
      input.QueueTouches({{0, p, Touch::Phase::Began}});
    }
    r.touching_ = true;
    r.touchAt_ = p;
    r.Frame();
    input.QueueTouches({{0, p, Touch::Phase::Stationary}});
    return true;
  }
  static bool TouchRelease(R& r, const C& c) {
    if (!r.touching_) return r.Error(c, "no finger is down (touch-at first)");
    Input& input = r.world().input();
    input.QueuePointerUp();
    input.QueueTouches({{0, r.touchAt_, Touch::Phase::Ended}});
    r.touching_ = false;
    r.Frame();
    input.QueueTouches({});
    return true;
  }
  static bool KeyBack(R& r, const C&) {
    r.world().input().QueueBackKey();
    r.Frame();
    return true;
  }
  static bool Size(R& r, const C& c) {
    Screen& s = r.world().screen();
    if (s.width() != c.width || s.height() != c.height)
      s.SetResolution(c.width, c.height, s.fullScreen());
    if (r.backend_) r.backend_->Present(r.world());
    return true;
  }
  static bool Screenshot(R& r, const C& c) {
    std::string error = "no offscreen target";
    if (r.backend_ && r.backend_->Screenshot(r.world(), std::string(c.text), error)) return true;
    return r.Error(c, "screenshot failed: " + error);
  }
  static bool Mark(R& r, const C&) {
    r.markLine_ = r.logMark_ = r.world().log().lines().size();
    return true;
  }
  static bool Quit(R& r, const C&) {
    r.scriptQuit_ = true;
    return true;
  }

  // ---- waits for a condition
  static bool FindLog(R& r, std::string_view line) {
    const auto& lines = r.world().log().lines();
    if (r.logMark_ > lines.size()) r.logMark_ = 0;  // the log was cleared
    for (std::size_t i = r.logMark_; i < lines.size(); ++i)
      if (lines[i] == line) {
        r.logMark_ = i + 1;
        return true;
      }
    return false;
  }
  static std::string LogSince(R& r) {
    const auto& lines = r.world().log().lines();
    std::string seen;
    for (std::size_t i = r.logMark_; i < lines.size(); ++i) seen += "\n  " + Quote(lines[i]);
    return seen.empty() ? "no log line since the last expect log" : "only:" + seen;
  }
  static std::string Within(const C& c) { return " within " + Number(c.seconds) + " seconds"; }
  static bool WaitForLog(R& r, const C& c) {
    return r.FramesUntil(c.seconds, [&] { return FindLog(r, c.text); }) ||
           r.Fail(c, "log line " + Quote(c.text) + Within(c), LogSince(r));
  }
  static bool WaitForScene(R& r, const C& c) {
    const auto now = [&] { return r.world().scenes().activeSceneName(); };
    return r.FramesUntil(c.seconds, [&] { return now() == c.text; }) ||
           r.Fail(c, "scene " + std::string(c.text) + Within(c), "scene " + now());
  }
  static bool IsActive(R& r, std::string_view path) {
    SceneObject* o = r.FindIncludingInactive(std::string(path));
    return o && o->activeInHierarchy() && !o->destroyed();
  }
  static bool WaitForActive(R& r, const C& c) {
    return r.FramesUntil(c.seconds, [&] { return IsActive(r, c.object) == c.flag; }) ||
           r.Fail(c, Quote(c.object) + (c.flag ? " active" : " inactive") + Within(c),
                  r.FindIncludingInactive(std::string(c.object))
                      ? (c.flag ? "it stayed inactive" : "it stayed active")
                      : "no object of that name");
  }
  static bool ExpectQuit(R& r, const C& c) {
    if (r.FramesUntil(c.seconds, [&] { return r.world().quitRequested(); })) {
      r.quitSeen_ = true;
      return true;
    }
    return r.Fail(c, "the app to quit" + Within(c),
                  "it still running in scene " + r.world().scenes().activeSceneName());
  }
  static bool ExpectRunning(R& r, const C& c) {
    const long frames = static_cast<long>(std::ceil(c.seconds * r.fps_ - 1e-6));
    for (long i = 0; i < frames; ++i) {
      r.Frame();
      if (r.world().quitRequested())
        return r.Fail(c, "the app running for " + Number(c.seconds) + " seconds",
                      "it quit after " + Number((i + 1.0) / r.fps_) + " seconds");
    }
    return true;
  }

  // ---- what is shown
  static bool ExpectScene(R& r, const C& c) {
    const std::string& now = r.world().scenes().activeSceneName();
    return now == c.text ||
           r.Fail(c, "scene " + std::string(c.text), "scene " + (now.empty() ? "(none)" : now));
  }
  static bool ExpectActive(R& r, const C& c) {
    SceneObject* o = r.FindIncludingInactive(std::string(c.object));
    if (!o)
      return r.Fail(c, Quote(c.object) + " active " + (c.flag ? "true" : "false"),
                    "no object of that name");
    const bool active = o->activeInHierarchy() && !o->destroyed();
    return active == c.flag || r.Fail(c, Quote(c.object) + (c.flag ? " active" : " inactive"),
                                      active ? "it is active" : "it is inactive");
  }
  static bool ExpectAbsent(R& r, const C& c) {
    SceneObject* o = r.Resolve(std::string(c.object), false);
    if (!o || o->destroyed()) return true;
    return r.Fail(c, "no object " + Quote(c.object),
                  std::string("it is there, ") + (o->activeInHierarchy() ? "active" : "inactive"));
  }
  static bool ExpectCount(R& r, const C& c) {
    std::vector<Step> steps;
    const std::string path(c.object);
    if (!SplitPath(path, steps)) return r.Error(c, "bad path " + Quote(path));
    const std::string_view name = steps.back().name;
    long found = 0;
    auto countIn = [&](const SceneObject& parent) {
      for (std::size_t i = 0; i < parent.childCount(); ++i)
        found += parent.child(i)->name() == name && Live(*parent.child(i));
    };
    if (steps.size() == 1) {
      // A lone name counts where Name[k] looks: the roots of that name, else the first siblings.
      for (const auto& root : r.world().roots()) found += root->name() == name && Live(*root);
      for (const auto& root : r.world().roots()) {
        const SceneObject* p = found == 0 && Live(*root) ? FirstParentOf(*root, name) : nullptr;
        if (p) {
          countIn(*p);
          break;
        }
      }
    } else {
      const std::size_t cut = path.rfind('/');
      if (const SceneObject* parent = r.Resolve(path.substr(0, cut), false)) countIn(*parent);
    }
    return found == c.count ||
           r.Fail(c, std::to_string(c.count) + " of " + Quote(path), std::to_string(found));
  }
  static bool ExpectText(R& r, const C& c) {
    SceneObject* o = r.FindIncludingInactive(std::string(c.object));
    const std::string* shown = nullptr;
    if (o) {
      if (auto* t = o->GetComponent<Text>())
        shown = &t->text;
      else if (auto* wt = o->GetComponent<WorldText>())
        shown = &wt->text;
    }
    if (!shown)
      return r.Fail(c, "a text on " + Quote(c.object),
                    o ? "no Text or WorldText on it" : "no object of that name");
    return *shown == c.text || r.Fail(c, "text " + Quote(c.text), Quote(*shown));
  }
  static bool ReadTransform(R& r, const SceneObject& o, std::string_view field, FieldReading& out) {
    auto parts = [](Vector3 v) { return detail::Reading(std::vector<double>{v.x, v.y, v.z}); };
    if (field == "position") {
      out = parts(o.position());
    } else if (field == "localPosition") {
      out = parts(o.localPosition());
    } else if (field == "rotation") {
      out = parts(o.eulerAngles());
    } else if (field == "localRotation") {
      out = parts(o.localEulerAngles());
    } else if (field == "scale") {
      out = parts(o.lossyScale());
    } else if (field == "localScale") {
      out = parts(o.localScale());
    } else if (field == "screenPosition") {
      const Vector2 p = r.PositionOf(o);
      out = detail::Reading(std::vector<double>{p.x, p.y});
    } else {
      return false;
    }
    return true;
  }
  static bool ExpectField(R& r, const C& c) {
    SceneObject* o = r.FindIncludingInactive(std::string(c.object));
    if (!o) return r.Fail(c, "an object " + Quote(c.object), "no object of that name");
    const std::string_view fieldPath = c.text;
    const std::string_view type = fieldPath.substr(0, fieldPath.find('.'));
    const std::string_view field = fieldPath.substr(fieldPath.find('.') + 1);
    FieldReading got;
    std::string has = "Transform";
    bool typeFound = false;
    if (type == "Transform") {
      if (!ReadTransform(r, *o, field, got))
        return r.Error(c, "Transform has no field '" + std::string(field) +
                              "'; its fields are position, localPosition, rotation, "
                              "localRotation, scale, localScale, screenPosition");
      typeFound = true;
    }
    for (const auto& comp : o->components()) {
      if (typeFound || !comp->life().Alive()) continue;
      const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(*comp)));
      if (!info) continue;
      has += ", " + info->name;
      if (info->name != type) continue;
      typeFound = true;
      if (field == "enabled") {
        got = detail::Reading(comp->enabled());
        break;
      }
      const FieldInfo* f = info->FindField(field);
      if (!f) {
        std::string names = "enabled";
        for (const auto& each : info->fields) names += ", " + each.name;
        return r.Error(c, info->name + " has no field '" + std::string(field) +
                              "'; its fields are " + names);
      }
      if (!f->show)
        return r.Error(c, std::string(fieldPath) + " holds a list or a reference that has no value to compare");
      got = f->show(comp.get());
      break;
    }
    if (!typeFound)
      return r.Error(c, Quote(c.object) + " has no " + std::string(type) + "; it has " + has);
    const std::string want(c.value);
    bool same = got.text == want;
    std::vector<double> nums;
    if (!same && !got.numbers.empty() && ExpectedNumbers(want, nums)) {
      // A colour given as #RRGGBB leaves its alpha alone.
      const std::size_t n = nums.size() == 3 && got.numbers.size() == 4 ? 3 : got.numbers.size();
      const double tol = c.tolerance >= 0 ? c.tolerance : 1e-4;
      same = nums.size() == n;
      for (std::size_t i = 0; same && i < n; ++i) same = std::fabs(nums[i] - got.numbers[i]) <= tol;
    }
    return same || r.Fail(c, std::string(fieldPath) + " " + want +
                                 (c.tolerance >= 0 ? " (± " + Number(c.tolerance) + ")" : ""),
                          got.text);
  }

  // ---- the log and the store
  static bool ExpectLog(R& r, const C& c) {
    return FindLog(r, c.text) || r.Fail(c, "log line " + Quote(c.text), LogSince(r));
  }
  static bool ExpectNoLog(R& r, const C& c) {
    const auto& lines = r.world().log().lines();
    if (r.markLine_ > lines.size()) r.markLine_ = 0;
    for (std::size_t i = r.markLine_; i < lines.size(); ++i)
      if (lines[i] == c.text)
        return r.Fail(c, "no log line " + Quote(c.text) + " since the " +
                             (r.markLine_ ? "last mark" : "start"),
                      "it was written (line " + std::to_string(i - r.markLine_ + 1) + " since)");
    return true;
  }
  static bool ExpectPref(R& r, const C& c) {
    std::string found;
    const std::string key(c.text), value(c.value);
    return PrefMatches(r.world().prefs(), key, value, found) || r.Fail(c, key + " = " + value, found);
  }
  static bool ExpectNoPref(R& r, const C& c) {
    const std::string key(c.text);
    if (!r.world().prefs().HasKey(key)) return true;
    std::string found;
    (void)PrefMatches(r.world().prefs(), key, "", found);
    return r.Fail(c, "no value under " + key, found);
  }
  static bool SetPref(R& r, const C& c) {
    PreferenceStore& prefs = r.world().prefs();
    const std::string key(c.text), value(c.value);
    long whole = 0;
    double d = 0;
    char* end = nullptr;
    whole = std::strtol(value.c_str(), &end, 10);
    if (!value.empty() && *end == '\0' && whole >= INT32_MIN && whole <= INT32_MAX)
      prefs.SetInt(key, static_cast<int>(whole));
    else if (ParseNumber(value, d))
      prefs.SetFloat(key, static_cast<float>(d));
    else
      prefs.SetString(key, value);
    return true;
  }

  // ---- sound
  static bool ExpectPlaying(R& r, const C& c, bool wanted) {
    SceneObject* on = c.object.empty() ? nullptr : r.FindIncludingInactive(std::string(c.object));
    if (!c.object.empty() && !on)
      return r.Fail(c, "an object " + Quote(c.object), "no object of that name");
    bool playing = false;
    for (const auto& s : r.world().audio().NowSounding())
      playing = playing || (ClipMatches(*s.clip, c.text) && (!on || &s.source->object() == on));
    if (playing == wanted) return true;
    return r.Fail(c,
                  std::string(c.text) + (wanted ? " playing" : " not playing") +
                      (on ? " on " + std::string(c.object) : ""),
                  SoundingList(r.world()));
  }
  static bool ExpectPlayingNow(R& r, const C& c) { return ExpectPlaying(r, c, true); }
  static bool ExpectNotPlaying(R& r, const C& c) { return ExpectPlaying(r, c, false); }
  static bool ExpectMusic(R& r, const C& c) {
    std::string state;
    SoundSource* music = FindMusic(r.world(), state);
    const std::string clip = music && music->clip ? " (" + ClipName(*music->clip) + ")" : "";
    return state == c.text || r.Fail(c, "music " + std::string(c.text), "music " + state + clip);
  }
  static bool ExpectVolume(R& r, const C& c) {
    double level = 0;
    if (c.text == "music") {
      std::string state;
      SoundSource* music = FindMusic(r.world(), state);
      if (!music) return r.Fail(c, "music at " + Number(c.number), "no music playing or paused");
      level = std::clamp(music->volume, 0.0f, 1.0f);
    } else if (c.text == "sfx") {
      // The sound service's own effects: its volume, or nothing while switched off.
      const Component* service = nullptr;
      for (const auto& root : r.world().roots())
        if (!service) service = FindComponentNamed(*root, "SoundManager");
      FieldReading on, volume;
      if (!service || !ReadField(*service, "SfxOn", on) || !ReadField(*service, "SfxVolume", volume))
        return r.Fail(c, "sfx at " + Number(c.number), "no sound service");
      level = on.text == "true" ? volume.numbers.at(0) : 0;
    } else {
      // Narration and the games' clips play at the stored effects volume, switch or not.
      level = r.world().prefs().GetFloat("Sfx Volume");
    }
    return std::fabs(level - c.number) <= 1e-3 ||
           r.Fail(c, std::string(c.text) + " at " + Number(c.number), Number(level));
  }

  // ---- pixels
  static bool Draw(R& r, const C& c) {
    if (!r.backend_ || !r.backend_->Present(r.world()) || !r.backend_->surface())
      return r.Error(c, "no offscreen frame to read");
    return true;
  }
  static bool ExpectPixel(R& r, const C& c) {
    if (!Draw(r, c)) return false;
    SDL_Surface* s = r.backend_->surface();
    const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
      return r.Error(c, "(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                            std::to_string(s->w) + "x" + std::to_string(s->h) + " screen");
    const std::uint32_t got = PixelOf(s, x, y);
    const double tol = std::max(0.0, c.tolerance);
    return ChannelDifference(got, c.colour) <= tol ||
           r.Fail(c, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " + Hex(c.colour) +
                         (tol > 0 ? " (± " + Number(tol) + ")" : ""),
                  Hex(got));
  }
  static bool ExpectScreenshot(R& r, const C& c) {
    if (!Draw(r, c)) return false;
    SDL_Surface* frame = r.backend_->surface();
    const fs::path file = r.Input(c.text);
    std::string stem = file.string();
    stem.resize(stem.size() - 4);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
      IMG_SavePNG(frame, (stem + "-actual.png").c_str());
      return r.Error(c, "cannot read the reference " + file.string() + " (the frame is in " +
                            stem + "-actual.png)");
    }
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, frame->format->format, 0);
    SDL_FreeSurface(loaded);
    if (!ref) return r.Error(c, std::string("cannot convert the reference: ") + SDL_GetError());
    if (ref->w != frame->w || ref->h != frame->h) {
      const std::string sizes = std::to_string(ref->w) + "x" + std::to_string(ref->h);
      SDL_FreeSurface(ref);
      return r.Fail(c, "a frame of " + sizes + " as " + file.filename().string(),
                    std::to_string(frame->w) + "x" + std::to_string(frame->h));
    }
    SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    const double tol = std::max(0.0, c.tolerance);
    long differing = 0;
    int largest = 0;
    for (int y = 0; y < frame->h; ++y)
      for (int x = 0; x < frame->w; ++x) {
        const std::uint32_t a = PixelOf(frame, x, y), b = PixelOf(ref, x, y);
        const int d = ChannelDifference(a, b);
        largest = std::max(largest, d);
        // The diff: differing pixels red, the rest a faded copy of the frame.
        std::uint32_t out = 0xffff0000;
        if (d <= tol) {
          const auto fade = [&](int shift) { return (((a >> shift) & 255) / 4 + 191) << shift; };
          out = 0xff000000 | fade(16) | fade(8) | fade(0);
        } else {
          ++differing;
        }
        if (diff)
          *reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) +
                                     (frame->h - 1 - y) * diff->pitch + x * 4) = out;
      }
    SDL_FreeSurface(ref);
    if (differing == 0) {
      if (diff) SDL_FreeSurface(diff);
      return true;
    }
    const std::string diffFile = stem + "-diff.png";
    if (diff) {
      IMG_SavePNG(diff, diffFile.c_str());
      SDL_FreeSurface(diff);
    }
    IMG_SavePNG(frame, (stem + "-actual.png").c_str());
    return r.Fail(c, "the frame as " + file.filename().string() + " (± " + Number(tol) + ")",
                  std::to_string(differing) + " pixels differ by up to " + std::to_string(largest) +
                      " (diff in " + diffFile + ")");
  }

  // ---- files
  static bool ExpectFile(R& r, const C& c, bool wanted) {
    std::error_code ec;
    const fs::path file = r.InData(c.text);
    const bool there = fs::is_regular_file(file, ec);
    if (there == wanted) return true;
    return r.Fail(c, (wanted ? "a file " : "no file ") + file.string(),
                  there ? "it is there" : fs::exists(file, ec) ? "something that is no file" : "none");
  }
  static bool ExpectFileThere(R& r, const C& c) { return ExpectFile(r, c, true); }
  static bool ExpectNoFile(R& r, const C& c) { return ExpectFile(r, c, false); }
  static bool ExpectImage(R& r, const C& c) {
    // Saves run on a worker: what was asked for must be on disk before it is read.
    PaintingStore::Shared().Flush();
    const fs::path file = r.InData(c.text);
    const std::string want = std::to_string(c.width) + "x" + std::to_string(c.height);
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return r.Fail(c, "an image of " + want + " in " + file.string(), IMG_GetError());
    const std::string got = std::to_string(s->w) + "x" + std::to_string(s->h);
    SDL_FreeSurface(s);
    return got == want || r.Fail(c, "an image of " + want + " in " + file.string(), got);
  }
  static bool CopyIn(R& r, const C& c) {
    if (r.dataFolder_.empty())
      return r.Error(c, "copy-in needs --data DIR: a script never writes into the user's own folder");
    std::error_code ec;
    const fs::path from = r.Input(c.text), to = r.InData(c.value);
    fs::create_directories(to.parent_path(), ec);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
      return r.Error(c, "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
    return true;
  }

  // ---- the app's life
  static bool Restart(R& r, const C& c, bool orderly) {
    if (!r.maker_) return r.Error(c, "this run cannot start the app again");
    World& old = r.world();
    if (orderly) {
      // As a quit does: the store saved, every object's end run (a canvas saves its painting).
      old.prefs().Save();
      std::vector<SceneObject*> roots;
      for (const auto& root : old.roots()) roots.push_back(root.get());
      for (SceneObject* root : roots) old.DestroyImmediate(*root);
      PaintingStore::Shared().Flush();
    }
    // A killed world is only left behind, never stepped or saved again.
    std::string error;
    std::unique_ptr<World> next = r.maker_(error);
    if (!next) return r.Error(c, "cannot start the app again: " + error);
    if (orderly && !r.worlds_.empty() && r.worlds_.back().get() == &old) {
      if (r.backend_) r.backend_->Detach();
      r.worlds_.pop_back();
    }
    r.worlds_.push_back(std::move(next));
    r.world_ = r.worlds_.back().get();
    r.Attach();
    if (r.backend_) {
      if (!r.backend_->Attach(r.world(), error)) return r.Error(c, error);
      r.backend_->Present(r.world());
    }
    return true;
  }
  static bool RestartApp(R& r, const C& c) { return Restart(r, c, true); }
  static bool Kill(R& r, const C& c) { return Restart(r, c, false); }
};

std::span<const ScriptVerb> ScriptVerbs() {
  using V = ScriptVerbRuns;
  static const ScriptVerb verbs[] = {
      {"wait", "SECONDS", "advance scene time", V::Wait},
      {"frames", "N", "advance N frames", V::Frames},
      {"tap", "OBJECT", "press over OBJECT in one frame, release in the next", V::Tap},
      {"tap-text", "\"TEXT\"", "tap the first shown object whose text reads TEXT", V::TapText},
      {"press", "OBJECT", "press over OBJECT", V::Press},
      {"press-at", "X Y", "press at a screen point (pixels, origin bottom left)", V::PressAt},
      {"move", "OBJECT", "move the pointer over OBJECT", V::Move},
      {"move-at", "X Y", "move the pointer to a screen point", V::MoveAt},
      {"release", "", "release the pointer", V::Release},
      {"click-at", "X Y", "press and release at a screen point in one frame", V::ClickAt},
      {"drag", "OBJECT OBJECT [SECONDS]", "press on the first, move to the second, release",
       V::Drag, 0.5},
      {"touch-at", "X Y", "a finger down at a screen point (or moved there)", V::TouchAt},
      {"touch-release", "", "the finger up", V::TouchRelease},
      {"key", "back", "the device's back key (Escape)", V::KeyBack},
      {"size", "WxH", "the screen size, as the first command", V::Size},
      {"screenshot", "FILE.png", "write the frame as a PNG", V::Screenshot},
      {"mark", "", "later log checks look only at lines written from here", V::Mark},
      {"wait-for log", "\"LINE\" SECONDS", "frames until the log line is written", V::WaitForLog},
      {"wait-for scene", "NAME SECONDS", "frames until the scene is on", V::WaitForScene},
      {"wait-for active", "OBJECT true|false SECONDS", "frames until the object is so",
       V::WaitForActive},
      {"expect scene", "NAME", "the scene on now", V::ExpectScene},
      {"expect active", "OBJECT true|false", "an object shown or hidden", V::ExpectActive},
      {"expect absent", "OBJECT", "no such object (or destroyed)", V::ExpectAbsent},
      {"expect count", "OBJECT N", "N children of that name at that place", V::ExpectCount},
      {"expect text", "OBJECT \"TEXT\"", "what a text shows", V::ExpectText},
      {"expect field", "OBJECT Component.field VALUE [TOL]", "a field a component describes",
       V::ExpectField},
      {"expect pref", "KEY VALUE", "a stored preference", V::ExpectPref},
      {"expect no-pref", "KEY", "nothing stored under KEY", V::ExpectNoPref},
      {"expect log", "\"LINE\"", "a log line written since the last expect log", V::ExpectLog},
      {"expect no-log", "\"LINE\"", "a log line not written since the last mark", V::ExpectNoLog},
      {"expect playing", "CLIP [on OBJECT]", "a clip sounding now", V::ExpectPlayingNow},
      {"expect not-playing", "CLIP", "a clip not sounding now", V::ExpectNotPlaying},
      {"expect music", "playing|paused|stopped", "the background music", V::ExpectMusic},
      {"expect volume", "music|sfx|narration VOLUME", "the volume heard", V::ExpectVolume},
      {"expect pixel", "X Y #RRGGBB [TOL]", "a pixel of the frame drawn now", V::ExpectPixel},
      {"expect screenshot", "FILE.png [TOL]", "the frame against a reference", V::ExpectScreenshot},
      {"expect file", "NAME", "a file in the data folder", V::ExpectFileThere},
      {"expect no-file", "NAME", "no such file in the data folder", V::ExpectNoFile},
      {"expect image", "NAME WxH", "a picture in the data folder that decodes", V::ExpectImage},
      {"expect quit", "[SECONDS]", "the app quits within SECONDS (5)", V::ExpectQuit, 5, true},
      {"expect running", "SECONDS", "the app does not quit for SECONDS", V::ExpectRunning},
      {"set pref", "KEY VALUE", "store a preference", V::SetPref},
      {"copy-in", "FILE NAME", "copy a file into the data folder", V::CopyIn},
      {"restart", "", "quit as the app does and start it again", V::RestartApp, 0, true},
      {"kill", "", "end the app without its quit and start it again", V::Kill, 0, true},
      {"quit", "", "end the run", V::Quit, 0, true},
  };
  return verbs;
}

ScriptRunner::ScriptRunner(World& world, HeadlessBackend* backend, int fps, std::FILE* out)
    : world_(&world), backend_(backend), fps_(fps), out_(out) {
  Attach();
}

ScriptRunner::~ScriptRunner() {
  world_->audio().SetStartListener({});
  // The worlds made here go with the runner; the backend must not draw them after that.
  if (!worlds_.empty() && backend_) backend_->Detach();
}

void ScriptRunner::Attach() {
  logMark_ = markLine_ = 0;
  quitSeen_ = false;
  touching_ = false;
  World* w = world_;
  w->audio().SetStartListener([w](const SoundSource& source, const AudioClip& clip) {
    w->log().Write("sound: start " + ClipName(clip) + " on " + source.object().name());
  });
}

void ScriptRunner::Frame() {
  world_->Step(1.0f / static_cast<float>(fps_));
  if (backend_) backend_->Tick();
}

bool ScriptRunner::FramesUntil(double seconds, const std::function<bool()>& holds) {
  if (holds()) return true;
  const long frames = static_cast<long>(std::ceil(seconds * fps_ - 1e-6));
  for (long i = 0; i < frames && !world_->quitRequested(); ++i) {
    Frame();
    if (holds()) return true;
  }
  return false;
}

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  const auto& commands = script.commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScriptCommand& c = commands[i];
    if (world_->quitRequested() && !c.verb->afterQuit) {
      failureLine_ = c.line;
      failure_ = quitSeen_ ? "the app has quit: only restart, kill or quit may follow"
                           : "the app quit";
      return Result::Failed;
    }
    if (!c.verb->run(*this, c)) return Result::Failed;
    if (scriptQuit_) return Result::Quit;
    // A quit the next line expects (a key that quits at once) is left for it to see.
    const bool expected = i + 1 < commands.size() && commands[i + 1].name() == "expect quit";
    if (world_->quitRequested() && !quitSeen_ && !expected) {
      failureLine_ = c.line;
      failure_ = "the app quit";
      return Result::Failed;
    }
  }
  return world_->quitRequested() ? Result::Quit : Result::Finished;
}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& expected,
                        const std::string& found) {
  failureLine_ = c.line;
  failure_ = "expected " + expected + ", found " + found;
  return false;
}

bool ScriptRunner::Error(const ScriptCommand& c, const std::string& message) {
  failureLine_ = c.line;
  failure_ = message;
  return false;
}

fs::path ScriptRunner::InData(std::string_view name) const {
  return (dataFolder_.empty() ? AppPaths::UserDataDir() : dataFolder_) / fs::path(name);
}

fs::path ScriptRunner::Input(std::string_view name) const {
  const fs::path p(name);
  return p.is_absolute() || scriptFolder_.empty() ? p : scriptFolder_ / p;
}

SceneObject* ScriptRunner::Resolve(const std::string& nameOrPath, bool activeOnly) const {
  const auto usable = [&](SceneObject* o) {
    return o && (!activeOnly || (o->activeInHierarchy() && !o->destroyed())) ? o : nullptr;
  };
  if (nameOrPath.find('[') == std::string::npos)
    return activeOnly ? world_->Find(nameOrPath) : FindIncludingInactive(nameOrPath);
  std::vector<Step> steps;
  if (!SplitPath(nameOrPath, steps)) return nullptr;
  if (steps.size() == 1) {
    // A lone Name[k]: the kth of the first siblings of that name, roots first.
    if (SceneObject* o = NthNamed(world_->roots(), steps[0].name, steps[0].index)) return usable(o);
    for (const auto& root : world_->roots())
      if (const SceneObject* p = Live(*root) ? FirstParentOf(*root, steps[0].name) : nullptr) {
        for (std::size_t i = 0, k = steps[0].index; i < p->childCount(); ++i)
          if (p->child(i)->name() == steps[0].name && Live(*p->child(i)) && k-- == 0)
            return usable(p->child(i));
        return nullptr;
      }
    return nullptr;
  }
  SceneObject* node = NthNamed(world_->roots(), steps[0].name, steps[0].index);
  for (std::size_t s = 1; node && s < steps.size(); ++s) {
    SceneObject* next = nullptr;
    for (std::size_t i = 0, k = steps[s].index; i < node->childCount(); ++i)
      if (node->child(i)->name() == steps[s].name && Live(*node->child(i)) && k-- == 0) {
        next = node->child(i);
        break;
      }
    node = next;
  }
  return usable(node);
}

SceneObject* ScriptRunner::FindIncludingInactive(const std::string& nameOrPath) const {
  if (nameOrPath.find('[') != std::string::npos) return Resolve(nameOrPath, false);
  if (SceneObject* active = world_->Find(nameOrPath)) return active;
  const std::size_t slash = nameOrPath.find('/');
  for (const auto& root : world_->roots()) {
    if (!root->life().Alive()) continue;
    if (slash == std::string::npos) {
      if (SceneObject* hit = FindByName(*root, nameOrPath)) return hit;
    } else if (root->name() == nameOrPath.substr(0, slash)) {
      if (SceneObject* hit = root->Find(std::string_view(nameOrPath).substr(slash + 1))) return hit;
    }
  }
  return nullptr;
}

Vector2 ScriptRunner::PositionOf(const SceneObject& o) const {
  if (auto* rt = o.GetComponent<RectTransform>()) return rt->ScreenRect().center();
  return Camera::Main(*world_).WorldToScreenPoint(o.position()).xy();
}

bool ScriptRunner::ScreenPositionOf(const std::string& nameOrPath, Vector2& out) const {
  SceneObject* o = Resolve(nameOrPath, true);
  if (!o) return false;
  out = PositionOf(*o);
  return true;
}

bool ScriptRunner::Locate(const ScriptCommand& c, const std::string& name, Vector2& out) {
  if (ScreenPositionOf(name, out)) return true;
  return Fail(c, "an active object " + Quote(name),
              FindIncludingInactive(name) ? "it is inactive" : "no object of that name");
}

}  // namespace taman
