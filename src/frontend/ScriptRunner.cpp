#include "frontend/ScriptRunner.hpp"

#include <cmath>
#include <sstream>

#include "frontend/HeadlessBackend.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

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
  char* end = nullptr;
  const double want = std::strtod(expected.c_str(), &end);
  const bool numeric = !expected.empty() && end && *end == '\0';
  if (!s.empty()) {
    found = Quote(s);
    return s == expected;
  }
  if (i != 0) {
    found = std::to_string(i);
    return numeric && want == i;
  }
  if (f != 0) {
    std::ostringstream o;
    o << f;
    found = o.str();
    return numeric && std::fabs(want - f) <= 1e-5 * std::max(1.0, std::fabs(want));
  }
  found = "0 (or an empty text)";
  return expected.empty() || (numeric && want == 0);
}

SceneObject* FindByName(const SceneObject& o, const std::string& name) {
  if (o.name() == name && o.life().Alive()) return const_cast<SceneObject*>(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* hit = FindByName(*o.child(i), name)) return hit;
  return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, HeadlessBackend* backend, int fps, std::FILE* out)
    : world_(world), backend_(backend), fps_(fps), out_(out) {}

void ScriptRunner::Frame() {
  world_.Step(1.0f / static_cast<float>(fps_));
  if (backend_) backend_->Tick();
}

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& c : script.commands()) {
    if (c.kind == ScriptCommand::Kind::Quit) return Result::Quit;
    if (!Execute(c)) return Result::Failed;
    if (world_.quitRequested()) return Result::Quit;
  }
  return Result::Finished;
}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& expected,
                        const std::string& found) {
  failureLine_ = c.line;
  failure_ = "expected " + expected + ", found " + found;
  return false;
}

SceneObject* ScriptRunner::FindIncludingInactive(const std::string& nameOrPath) const {
  if (SceneObject* active = world_.Find(nameOrPath)) return active;
  const std::size_t slash = nameOrPath.find('/');
  for (const auto& root : world_.roots()) {
    if (!root->life().Alive()) continue;
    if (slash == std::string::npos) {
      if (SceneObject* hit = FindByName(*root, nameOrPath)) return hit;
    } else if (root->name() == nameOrPath.substr(0, slash)) {
      if (SceneObject* hit = root->Find(std::string_view(nameOrPath).substr(slash + 1))) return hit;
    }
  }
  return nullptr;
}

bool ScriptRunner::ScreenPositionOf(const std::string& nameOrPath, Vector2& out) const {
  SceneObject* o = world_.Find(nameOrPath);
  if (!o) return false;
  if (auto* rt = o->GetComponent<RectTransform>()) {
    out = rt->ScreenRect().center();
    return true;
  }
  out = Camera::Main(world_).WorldToScreenPoint(o->position()).xy();
  return true;
}

bool ScriptRunner::Locate(const ScriptCommand& c, const std::string& name, Vector2& out) {
  if (ScreenPositionOf(name, out)) return true;
  return Fail(c, "an active object " + Quote(name),
              FindIncludingInactive(name) ? "it is inactive" : "no object of that name");
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
  // The command's words, as the engine's lookups take them.
  const std::string object(c.object), object2(c.object2), text(c.text), value(c.value);
  using K = ScriptCommand::Kind;
  Input& input = world_.input();
  Vector2 a, b;
  switch (c.kind) {
    case K::Wait: {
      const long frames = static_cast<long>(std::ceil(c.seconds * fps_ - 1e-6));
      for (long i = 0; i < frames && !world_.quitRequested(); ++i) Frame();
      return true;
    }
    case K::Frames:
      for (long i = 0; i < c.count && !world_.quitRequested(); ++i) Frame();
      return true;
    case K::Tap:
      if (!Locate(c, object, a)) return false;
      input.QueuePointerDown(a);
      Frame();
      input.QueuePointerUp();
      Frame();
      return true;
    case K::Press:
      if (!Locate(c, object, a)) return false;
      input.QueuePointerDown(a);
      Frame();
      return true;
    case K::PressAt:
      input.QueuePointerDown({c.x, c.y});
      Frame();
      return true;
    case K::Move:
      if (!Locate(c, object, a)) return false;
      input.QueuePointerMove(a);
      Frame();
      return true;
    case K::MoveAt:
      input.QueuePointerMove({c.x, c.y});
      Frame();
      return true;
    case K::Release:
      input.QueuePointerUp();
      Frame();
      return true;
    case K::Drag: {
      if (!Locate(c, object, a) || !Locate(c, object2, b)) return false;
      input.QueuePointerDown(a);
      Frame();
      const long steps = std::max(1L, std::lround(c.seconds * fps_));
      for (long i = 1; i <= steps && !world_.quitRequested(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.QueuePointerMove(a + (b - a) * t);
        Frame();
      }
      input.QueuePointerUp();
      Frame();
      return true;
    }
    case K::KeyBack:
      input.QueueBackKey();
      Frame();
      return true;
    case K::ExpectScene: {
      const std::string& now = world_.scenes().activeSceneName();
      return now == text || Fail(c, "scene " + text, "scene " + (now.empty() ? "(none)" : now));
    }
    case K::ExpectActive: {
      SceneObject* o = FindIncludingInactive(object);
      if (!o)
        return Fail(c, Quote(object) + " active " + (c.flag ? "true" : "false"),
                    "no object of that name");
      const bool active = o->activeInHierarchy() && !o->destroyed();
      return active == c.flag || Fail(c, Quote(object) + (c.flag ? " active" : " inactive"),
                                      active ? "it is active" : "it is inactive");
    }
    case K::ExpectText: {
      SceneObject* o = FindIncludingInactive(object);
      const std::string* shown = nullptr;
      if (o) {
        if (auto* t = o->GetComponent<Text>())
          shown = &t->text;
        else if (auto* wt = o->GetComponent<WorldText>())
          shown = &wt->text;
      }
      if (!shown)
        return Fail(c, "a text on " + Quote(object),
                    o ? "no Text or WorldText on it" : "no object of that name");
      return *shown == text || Fail(c, "text " + Quote(text), Quote(*shown));
    }
    case K::ExpectPref: {
      std::string found;
      return PrefMatches(world_.prefs(), text, value, found) ||
             Fail(c, text + " = " + value, found);
    }
    case K::ExpectLog: {
      const auto& lines = world_.log().lines();
      if (logMark_ > lines.size()) logMark_ = 0;  // the log was cleared
      for (std::size_t i = logMark_; i < lines.size(); ++i)
        if (lines[i] == text) {
          logMark_ = i + 1;
          return true;
        }
      std::string seen;
      for (std::size_t i = logMark_; i < lines.size(); ++i) seen += "\n  " + Quote(lines[i]);
      return Fail(c, "log line " + Quote(text),
                  seen.empty() ? "no log line since the last expect log" : "only:" + seen);
    }
    case K::Screenshot: {
      std::string error = "no offscreen target";
      if (backend_ && backend_->Screenshot(world_, text, error)) return true;
      failureLine_ = c.line;
      failure_ = "screenshot failed: " + error;
      return false;
    }
    case K::Quit:
      return true;
  }
  return true;
}

}  // namespace taman
