/*
 * Turns scene JSON into engine values and reports bad input with the file and the JSON path where
 * it stood. ReadRecordFields takes a JSON object, matches each key to a field and hands the value
 * to that field's reader; the codecs here check the shape of the JSON and then store the value.
 * All of them share the LoadContext, which holds the current path and looks up objects and
 * templates. A mismatch ends in Fail, which throws, so no code after a Fail call runs.
 */
#include "platform/FieldCodecs.hpp"

#include <cstdio>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

Assets& LoadContext::assets() { return world().assets(); }

namespace {
std::string Describe(const Json& j) {
  std::string text = j.dump();
  // A dump of 61 bytes or more becomes its first 57 plus three dots, 60 in all, which keeps a
  // large object from flooding the message.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  const char* kind = j.is_null()      ? "null"
                     : j.is_boolean() ? "a boolean"
                     : j.is_number()  ? "a number"
                     : j.is_string()  ? "a string"
                     : j.is_array()   ? "an array"
                                      : "an object";
  return std::string(kind) + " " + text;
}
}  // namespace

void LoadContext::Fail(std::string_view expected, const Json& found) const {
  // The path is empty at the top of the document, and "/" stands in for it.
  throw SceneError(file_ + ": " + (path_.empty() ? "/" : path_) + ": expected " +
                   std::string(expected) + ", found " + Describe(found));
}

void LoadContext::Fail(std::string_view message) const {
  throw SceneError(file_ + ": " + (path_.empty() ? "/" : path_) + ": " + std::string(message));
}

namespace {
void ReadFloats(const Json& j, float* out, std::size_t min, std::size_t max, LoadContext& ctx,
                std::string_view expected) {
  // The size is checked before anything is written, because `out` has room for `max` floats at
  // most.
  if (!j.is_array() || j.size() < min || j.size() > max) ctx.Fail(expected, j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Fail(expected, j);
    out[i] = j[i].get<float>();
  }
}
}  // namespace

void FieldCodec<Vector2>::Read(const Json& j, Vector2& v, LoadContext& ctx) {
  float f[2] = {0, 0};
  ReadFloats(j, f, 2, 2, ctx, "[x, y]");
  v = {f[0], f[1]};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& v, LoadContext& ctx) {
  float f[3] = {0, 0, 0};
  // With two elements z keeps its 0, so [3, 4] reads as (3, 4, 0).
  ReadFloats(j, f, 2, 3, ctx, "[x, y] or [x, y, z]");
  v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
  constexpr std::string_view expected = "a colour: [r, g, b(, a)] from 0 to 1, or \"#RRGGBB(AA)\"";
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#')
      n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
    // n is still 0 for a string of another length or without the leading '#', so those fail here
    // too.
    if (n < 3) ctx.Fail(expected, j);
    // "#FF8000" scans as 255, 128, 0 and becomes about (1, 0.502, 0, 1), since a starts at 255.
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  // Three elements leave the alpha at 1.
  float f[4] = {1, 1, 1, 1};
  ReadFloats(j, f, 3, 4, ctx, expected);
  v = {f[0], f[1], f[2], f[3]};
}

// Only keys present in the JSON are visited, so a field that is left out keeps the value the
// record already had.
void ReadRecordFields(const Json& j, void* record, const std::vector<FieldInfo>& fields,
                      std::string_view recordName, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail(std::string("an object (") + std::string(recordName) + ")", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    // Opened before the unknown-key check, so that the error's path ends in the offending key.
    LoadContext::Scope s(ctx, it.key());
    if (!field) {
      std::string known;
      for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
      ctx.Fail("a known field (" + known + ")", it.key());
    }
    field->read(record, it.value(), ctx);
  }
}

void FieldCodec<Ref<SceneObject>>::Read(const Json& j, Ref<SceneObject>& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("an object id or path", j);
  v = ctx.ResolveObject(j.get<std::string>());
}

// Callers pass their type test as `fits`, and the first component that meets it wins. Null comes
// back for a JSON null and for an object that is gone; an object without a fitting component is an
// error.
Component* ResolveComponentRef(const Json& j, LoadContext& ctx, const std::type_info& type,
                               bool (*fits)(Component*)) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ctx.Fail("an object id or path", j);
  SceneObject* o = ctx.ResolveObject(j.get<std::string>());
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (fits(c.get())) return c.get();
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
  // A type missing from the registry is named by its type_info instead.
  ctx.Fail("object '" + j.get<std::string>() + "' to have a " +
           (info ? info->name : std::string(type.name())) + " component");
}

void FieldCodec<ObjectTemplate>::Read(const Json& j, ObjectTemplate& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("a template id", j);
  v = ctx.ResolveTemplate(j.get<std::string>());
}

}  // namespace taman
