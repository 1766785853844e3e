// The script verbs that check what is shown: the scene, objects, texts and component fields.
#include "frontend/ScriptVerbRuns.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/SceneObject.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/World.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

using namespace script;

namespace {

// Expected numbers from a script's word: "0.5", "1,2", "(1, 2, 0)" or a colour "#RRGGBB[AA]".
bool ExpectedNumbers(const std::string& text, std::vector<double>& out) {
  // Numbers read before a bad word stay in `out` when this returns false, so the result counts
  // only on true.
  out.clear();
  // Seven or nine characters fit a hash with three or four pairs of hex digits. A text of that
  // length that is not one, such as "(1,2,3)", goes on to be read as plain numbers.
  if (text.size() == 7 || text.size() == 9) {
    if (text[0] == '#' && std::all_of(text.begin() + 1, text.end(),
                                      [](unsigned char ch) { return std::isxdigit(ch) != 0; })) {
      // Each pair becomes one channel from 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and 0.
      for (std::size_t i = 1; i < text.size(); i += 2)
        out.push_back(std::stoi(text.substr(i, 2), nullptr, 16) / 255.0);
      return true;
    }
  }
  std::string s;
  // Brackets and commas become spaces, so "(1, 2, 0)" splits into the words 1, 2 and 0.
  for (char ch : text) s += ch == '(' || ch == ')' || ch == ',' ? ' ' : ch;
  std::istringstream in(s);
  std::string word;
  while (in >> word) {
    double d = 0;
    if (!ParseNumber(word, d)) return false;
    out.push_back(d);
  }
  // A text with no words, such as "()", is no number at all and must not match as an empty list.
  return !out.empty();
}

}  // namespace

// ---- what is shown
bool ScriptVerbRuns::ExpectScene(R& r, const C& c) {
  const std::string& now = r.world().scenes().activeSceneName();
  // Passes on an exact match only. Otherwise the result is what r.Fail returns, given the wanted
  // and the found state in words, as in the other checks here.
  return now == c.text ||
         r.Fail(c, "scene " + std::string(c.text), "scene " + (now.empty() ? "(none)" : now));
}

bool ScriptVerbRuns::ExpectActive(R& r, const C& c) {
  // The lookup takes in inactive objects so that a hidden one can be told from a missing one. A
  // missing object fails even when false is expected; ExpectAbsent is the check for that.
  SceneObject* o = r.FindIncludingInactive(std::string(c.object));
  if (!o)
    return r.Fail(c, Quote(c.object) + " active " + (c.flag ? "true" : "false"),
                  "no object of that name");
  const bool active = o->activeInHierarchy() && !o->destroyed();
  return active == c.flag || r.Fail(c, Quote(c.object) + (c.flag ? " active" : " inactive"),
                                    active ? "it is active" : "it is inactive");
}

bool ScriptVerbRuns::ExpectAbsent(R& r, const C& c) {
  SceneObject* o = r.Resolve(std::string(c.object), false);
  // Being inactive is not enough to be absent: an object that Resolve returns fails the check
  // unless it is destroyed, and the message says which state it is in.
  if (!o || o->destroyed()) return true;
  return r.Fail(c, "no object " + Quote(c.object),
                std::string("it is there, ") + (o->activeInHierarchy() ? "active" : "inactive"));
}

bool ScriptVerbRuns::ExpectCount(R& r, const C& c) {
  std::vector<Step> steps;
  // The steps hold views of names, so this copy of the path has to outlive them.
  const std::string path(c.object);
  if (!SplitPath(path, steps)) return r.Error(c, "bad path " + Quote(path));
  // Only the name of the last step is used; an index on it makes no difference to the count.
  const std::string_view name = steps.back().name;
  long found = 0;
  // Counts direct children only, never deeper ones; each live child of that name adds 1.
  auto countIn = [&](const SceneObject& parent) {
    for (std::size_t i = 0; i < parent.childCount(); ++i)
      found += parent.child(i)->name() == name && Live(*parent.child(i));
  };
  if (steps.size() == 1) {
    // A lone name counts where Name[k] looks: the roots of that name, else the first siblings.
    for (const auto& root : r.world().roots()) found += root->name() == name && Live(*root);
    // Runs to effect only when no live root has the name. With two live roots "Star" the count is
    // 2, whatever lies below; with none, the children of the first parent found are counted and
    // later parents are ignored.
    for (const auto& root : r.world().roots()) {
      const SceneObject* p = found == 0 && Live(*root) ? FirstParentOf(*root, name) : nullptr;
      if (p) {
        countIn(*p);
        break;
      }
    }
  } else {
    // For "A/B/Star" the parent is "A/B". If it cannot be resolved the count stays 0, so expecting
    // 0 passes.
    const std::size_t cut = path.rfind('/');
    if (const SceneObject* parent = r.Resolve(path.substr(0, cut), false)) countIn(*parent);
  }
  return found == c.count ||
         r.Fail(c, std::to_string(c.count) + " of " + Quote(path), std::to_string(found));
}

// Returns a pointer to the component's own string, not a copy, so use it before the scene moves
// on. Text wins over WorldText when an object has both. `why` may be null, as when WaitForText
// polls; it is written only on failure.
const std::string* ScriptVerbRuns::ShownText(R& r, std::string_view path, std::string* why) {
  SceneObject* o = r.FindIncludingInactive(std::string(path));
  if (o) {
    if (auto* t = o->GetComponent<Text>()) return &t->text;
    if (auto* wt = o->GetComponent<WorldText>()) return &wt->text;
  }
  if (why) *why = o ? "no Text or WorldText on it" : "no object of that name";
  return nullptr;
}

bool ScriptVerbRuns::ExpectText(R& r, const C& c) {
  std::string why;
  const std::string* shown = ShownText(r, c.object, &why);
  if (!shown) return r.Fail(c, "a text on " + Quote(c.object), why);
  return *shown == c.text || r.Fail(c, "text " + Quote(c.text), Quote(*shown));
}

// Returns false for an unknown field and leaves `out` untouched. ExpectField lists the names in
// its error, so a branch added here needs its name added there.
bool ScriptVerbRuns::ReadTransform(R& r, const SceneObject& o, std::string_view field,
                                   FieldReading& out) {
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
    // The one reading with two numbers, and the one that needs the runner, so an expected value
    // must have two numbers as well.
    const Vector2 p = r.PositionOf(o);
    out = detail::Reading(std::vector<double>{p.x, p.y});
  } else {
    return false;
  }
  return true;
}

bool ScriptVerbRuns::ExpectField(R& r, const C& c) {
  SceneObject* o = r.FindIncludingInactive(std::string(c.object));
  if (!o) return r.Fail(c, "an object " + Quote(c.object), "no object of that name");
  const std::string_view fieldPath = c.text;
  // The first dot splits the path: "Transform.position" gives "Transform" and "position". Without
  // a dot, npos + 1 wraps to 0 and both parts are the whole word.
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
    // After a Transform reading the remaining components are passed over, so `got` is not
    // overwritten.
    if (typeFound || !comp->life().Alive()) continue;
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(typeid(*comp)));
    if (!info) continue;
    // Gathers the names met on the way, for the message when the wanted type is not there.
    // Unregistered types do not appear in it.
    has += ", " + info->name;
    if (info->name != type) continue;
    typeFound = true;
    // Answered by the component itself, before the described fields are searched.
    if (field == "enabled") {
      got = detail::Reading(comp->enabled());
      break;
    }
    const FieldInfo* f = info->FindField(field);
    if (!f) {
      std::string names = "enabled";
      for (const auto& each : info->fields) names += ", " + each.name;
      return r.Error(
          c, info->name + " has no field '" + std::string(field) + "'; its fields are " + names);
    }
    if (!f->show)
      return r.Error(
          c, std::string(fieldPath) + " holds a list or a reference that has no value to compare");
    // The first live component of the type decides; a second one on the same object is not looked
    // at.
    got = f->show(comp.get());
    break;
  }
  if (!typeFound)
    return r.Error(c, Quote(c.object) + " has no " + std::string(type) + "; it has " + has);
  const std::string want(c.value);
  // Equal text passes at once. Numbers are compared only when the text differs and the reading has
  // numbers, so "1.0" can still match 1.
  bool same = got.text == want;
  std::vector<double> nums;
  if (!same && !got.numbers.empty() && ExpectedNumbers(want, nums)) {
    // A colour given as #RRGGBB leaves its alpha alone.
    const std::size_t n = nums.size() == 3 && got.numbers.size() == 4 ? 3 : got.numbers.size();
    // A #RRGGBB colour's tolerance counts in steps of the hex digits, as `expect pixel`'s does.
    const bool hex = !want.empty() && want[0] == '#';
    // A negative tolerance means none was given, and numbers may then differ by 0.0001. A
    // tolerance of 2 allows 2/255 (about 0.0078) per channel for a hex colour, but a full 2 for
    // plain numbers.
    const double tol = c.tolerance >= 0 ? (hex ? c.tolerance / 255.0 : c.tolerance) : 1e-4;
    // The amounts must agree first: "1,2" never matches a position of three numbers. This also
    // keeps the loop below within both lists.
    same = nums.size() == n;
    for (std::size_t i = 0; same && i < n; ++i) same = std::fabs(nums[i] - got.numbers[i]) <= tol;
  }
  return same || r.Fail(c,
                        std::string(fieldPath) + " " + want +
                            (c.tolerance >= 0 ? " (± " + Number(c.tolerance) + ")" : ""),
                        got.text);
}

}  // namespace taman
