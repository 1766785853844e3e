// How configured fields are read from scene JSON: the codecs for the engine's value types and the
// context through which they resolve references and assets. Types owned elsewhere (clips,
// pictures) specialise FieldCodec next to their own declaration.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class World;
class Assets;
class EventList;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  [[nodiscard]] virtual World& world() = 0;
  [[nodiscard]] Assets& assets();
  // An object by id or by its path of names; fails when the file has none. Null when it existed
  // but has been destroyed since (a template cloned late in a scene).
  [[nodiscard]] virtual SceneObject* ResolveObject(std::string_view ref) = 0;
  [[nodiscard]] virtual ObjectTemplate ResolveTemplate(std::string_view id) = 0;
  [[nodiscard]] const std::string& file() const noexcept { return file_; }

  // The JSON path of what is being read, for error messages.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.path_.size()) {
      ctx.path_ += '/';
      ctx.path_ += key;
    }
    Scope(LoadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
    ~Scope() { ctx_.path_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
    std::size_t size_;
  };
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  // Throws SceneError: "<file>: <path>: expected <expected>, found <what was there>".
  [[noreturn]] void Fail(std::string_view expected, const Json& found) const;
  // Throws SceneError: "<file>: <path>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;

 protected:
  std::string file_;
  std::string path_;
};

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("true or false", j);
    v = j.get<bool>();
  }
};
template <>
struct FieldCodec<int> {
  static void Read(const Json& j, int& v, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("a whole number", j);
    // get<int> would wrap a larger number silently.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t{INT_MAX}
                               : j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX)
      ctx.Fail("a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX),
               j);
    v = j.get<int>();
  }
};
template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    if (std::fabs(j.get<double>()) > std::numeric_limits<float>::max())
      ctx.Fail("a number within float's range", j);
    v = j.get<float>();
  }
};
template <>
struct FieldCodec<double> {
  static void Read(const Json& j, double& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    v = j.get<double>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string", j);
    v = j.get<std::string>();
  }
};
// Enumerations: an enumerator's name, or any whole number (scenes may hold values beyond the
// named ones, and components treat those as the Parts of the app say).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return;
    }
    int value = 0;
    if (j.is_string() && TypeRegistry::Global().EnumValue(typeid(E), j.get<std::string>(), value)) {
      v = static_cast<E>(value);
      return;
    }
    ctx.Fail("an enumerator name or a whole number", j);
  }
};
template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& v, LoadContext& ctx);
};
// Colours: [r, g, b] or [r, g, b, a] with 0..1 floats, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, LoadContext& ctx);
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("an array", j);
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      FieldCodec<T>::Read(j[i], v[i], ctx);
    }
  }
};

// Records: plain structs with `static void Describe(FieldBuilder<T>&)`, written as JSON objects.
void ReadRecordFields(const Json& j, void* record, const std::vector<FieldInfo>& fields,
                      std::string_view recordName, LoadContext& ctx);
template <class T>
concept DescribedRecord = requires(FieldBuilder<T>& b) {
  T::Describe(b);
}
&&!std::is_base_of_v<Component, T>;
template <DescribedRecord T>
struct FieldCodec<T> {
  static void Read(const Json& j, T& v, LoadContext& ctx) {
    static const std::vector<FieldInfo> fields = [] {
      std::vector<FieldInfo> f;
      FieldBuilder<T> b(f);
      T::Describe(b);
      return f;
    }();
    ReadRecordFields(j, &v, fields, "record", ctx);
  }
};

// Object references: an object's id or path, or null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(const Json& j, Ref<SceneObject>& v, LoadContext& ctx);
};
// Component references: the object's id or path (its first component of the field's type), or
// null for none.
Component* ResolveComponentRef(const Json& j, LoadContext& ctx, const std::type_info& type,
                               bool (*fits)(Component*));
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    Component* c = ResolveComponentRef(j, ctx, typeid(T),
                                       [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    v = Ref<T>(dynamic_cast<T*>(c));
  }
};
template <>
struct FieldCodec<ObjectTemplate> {
  static void Read(const Json& j, ObjectTemplate& v, LoadContext& ctx);
};
// Event lists: [{"target": "id", "component": "Type", "op": "Name", "args": [...]}, ...].
// "component" may be left out when one component of the target has the operation; the type
// "SceneObject" offers SetActive(bool) on the object itself. Without "args" the event's own
// values are passed on.
template <>
struct FieldCodec<EventList> {
  static void Read(const Json& j, EventList& v, LoadContext& ctx);
};

}  // namespace taman
