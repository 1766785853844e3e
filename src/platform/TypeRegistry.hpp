// The type registry: every component type, its configurable fields in declaration order and its
// bindable operations, so scene files can build objects and bind events without code. A type
// describes itself once in a static Describe(TypeBuilder<T>&) and registers from its own .cpp:
//
//   void SetActive::Describe(TypeBuilder<SetActive>& t) {
//     t.Field("delay", &SetActive::delay);
//     t.Operation("SetActiveTrue", &SetActive::SetActiveTrue);
//   }
//   TAMAN_REGISTER_COMPONENT(SetActive);
//
// Plain records (arrays of configured data) describe their fields the same way and need no
// registration; enumerations register their names with TAMAN_REGISTER_ENUM.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace taman {

using Json = nlohmann::json;
class LoadContext;
class SceneObject;

// A value passed to an operation by an event at run time (a slider's float, a toggle's bool).
using EventValue = std::variant<std::monostate, bool, int, float, std::string>;

// Reads one configured field from JSON; errors go through ctx.Fail(), which throws SceneError.
using FieldReader = std::function<void(void* owner, const Json& value, LoadContext& ctx)>;

// A field's value as a check reads it: its text, and its numbers when it has any (a vector's or a
// colour's parts), so a comparison can allow a tolerance.
struct FieldReading {
  std::string text;
  std::vector<double> numbers;
};
using FieldShower = std::function<FieldReading(const void* owner)>;

struct FieldInfo {
  std::string name;
  FieldReader read;
  FieldShower show;  // null for a type that has no plain reading (lists, templates, events)
};

// A bound call made at load time: the target and the constant arguments are fixed.
using BoundCall = std::function<void(std::span<const EventValue> eventArgs)>;

struct OperationInfo {
  std::string name;
  std::size_t arity = 0;
  // With `args` (a JSON array) the call passes those constants; with null it passes the event's
  // own values, which then must match the operation's parameters.
  std::function<BoundCall(Ref<Component> target, const Json* args, LoadContext& ctx)> bind;
  // Calls with values given at run time (Invoke, InvokeRepeating, dynamic events); false when
  // the values do not fit the parameters.
  std::function<bool(Component& target, std::span<const EventValue> args)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // declaration order
  std::vector<OperationInfo> operations;
  [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
  [[nodiscard]] std::vector<const OperationInfo*> FindOperations(std::string_view op) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Global();
  void Add(std::unique_ptr<TypeInfo> type);
  void Bind(std::type_index type, std::string_view name);
  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  void AddEnum(std::type_index type, std::string name,
               std::vector<std::pair<std::string, int>> values);
  // The integer for an enumerator's name, or false.
  [[nodiscard]] bool EnumValue(std::type_index type, std::string_view name, int& out) const;
  // The name of an enumerator's value, or empty.
  [[nodiscard]] std::string EnumName(std::type_index type, int value) const;
  [[nodiscard]] std::vector<std::string> TypeNames() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
  std::map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
};

// A scene file that does not fit; `what()` names the file, the JSON path and what was expected.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised per type: static void Read(const Json&, T&, LoadContext&)

namespace detail {
FieldReading Reading(bool v);
FieldReading Reading(double v);
FieldReading Reading(const std::string& v);
FieldReading Reading(const std::vector<double>& parts);
FieldReading Reading(const Ref<SceneObject>& v);
FieldReading ReadingOfComponent(const Component* c);
FieldReading ReadingOfEnum(std::type_index type, int value);
// The reading of a field of type V, for the types that have one.
template <class Owner, class V>
FieldShower MakeShower(V Owner::*member) {
  const auto value = [member](const void* o) -> const V& {
    return static_cast<const Owner*>(o)->*member;
  };
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string> ||
                std::is_same_v<V, Ref<SceneObject>>)
    return [value](const void* o) { return Reading(value(o)); };
  else if constexpr (std::is_enum_v<V>)
    return [value](const void* o) { return ReadingOfEnum(typeid(V), static_cast<int>(value(o))); };
  else if constexpr (std::is_arithmetic_v<V>)
    return [value](const void* o) { return Reading(static_cast<double>(value(o))); };
  else if constexpr (requires(const V& v) { v.x + v.y + v.z; })
    return [value](const void* o) {
      const V& v = value(o);
      return Reading(std::vector<double>{v.x, v.y, v.z});
    };
  else if constexpr (requires(const V& v) { v.x + v.y; })
    return [value](const void* o) {
      const V& v = value(o);
      return Reading(std::vector<double>{v.x, v.y});
    };
  else if constexpr (requires(const V& v) { v.r + v.g + v.b + v.a; })
    return [value](const void* o) {
      const V& v = value(o);
      return Reading(std::vector<double>{v.r, v.g, v.b, v.a});
    };
  else if constexpr (requires(const V& v) {
                       { v.get() } -> std::convertible_to<const Component*>;
                     })
    return [value](const void* o) { return ReadingOfComponent(value(o).get()); };
  else
    return nullptr;
}
}  // namespace detail

template <class Owner>
class FieldBuilder {
 public:
  explicit FieldBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <class V>
  FieldBuilder& Field(std::string name, V Owner::*member) {
    fields_.push_back({std::move(name),
                       [member](void* owner, const Json& j, LoadContext& ctx) {
                         FieldCodec<V>::Read(j, static_cast<Owner*>(owner)->*member, ctx);
                       },
                       detail::MakeShower(member)});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
};

namespace detail {
bool ValueTo(const EventValue& v, bool& out);
bool ValueTo(const EventValue& v, int& out);
bool ValueTo(const EventValue& v, float& out);
bool ValueTo(const EventValue& v, std::string& out);
template <class T>
bool ValueTo(const EventValue&, T&) {
  return false;
}
// Reads constant argument `index` of a binding; defined with the loader.
void ReadArgument(const Json& args, std::size_t index, LoadContext& ctx,
                  const std::function<void(const Json&)>& read);
[[noreturn]] void FailArity(LoadContext& ctx, std::string_view op, std::size_t want,
                            std::size_t got);
std::size_t ArgumentCount(const Json& args);
}  // namespace detail

template <class C>
class TypeBuilder : public FieldBuilder<C> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldBuilder<C>(info.fields), info_(info) {}

  template <class R, class... P>
  TypeBuilder& Operation(std::string name, R (C::*fn)(P...)) {
    using Args = std::tuple<std::decay_t<P>...>;
    OperationInfo op;
    op.name = name;
    op.arity = sizeof...(P);
    op.bind = [fn, name](Ref<Component> target, const Json* args, LoadContext& ctx) -> BoundCall {
      if (args) {
        if (detail::ArgumentCount(*args) != sizeof...(P))
          detail::FailArity(ctx, name, sizeof...(P), detail::ArgumentCount(*args));
        auto values = std::make_shared<Args>();
        ReadAll(*args, *values, ctx, std::index_sequence_for<P...>{});
        return [fn, target, values](std::span<const EventValue>) {
          if (auto* c = target.get())
            std::apply([&](auto&... a) { (static_cast<C*>(c)->*fn)(a...); }, *values);
        };
      }
      return [fn, target](std::span<const EventValue> eventArgs) {
        if (auto* c = target.get()) CallWith(*static_cast<C*>(c), fn, eventArgs);
      };
    };
    op.call = [fn](Component& target, std::span<const EventValue> args) {
      return CallWith(static_cast<C&>(target), fn, args);
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

 private:
  template <class Tuple, std::size_t... I>
  static void ReadAll([[maybe_unused]] const Json& args, [[maybe_unused]] Tuple& values,
                      [[maybe_unused]] LoadContext& ctx, std::index_sequence<I...>) {
    (detail::ReadArgument(args, I, ctx,
                          [&](const Json& j) {
                            FieldCodec<std::tuple_element_t<I, Tuple>>::Read(j, std::get<I>(values),
                                                                             ctx);
                          }),
     ...);
  }
  template <class R, class... P>
  static bool CallWith(C& target, R (C::*fn)(P...), std::span<const EventValue> args) {
    if (args.size() != sizeof...(P)) return false;
    std::tuple<std::decay_t<P>...> values;
    bool ok = Convert(args, values, std::index_sequence_for<P...>{});
    if (!ok) return false;
    std::apply([&](auto&... a) { (target.*fn)(a...); }, values);
    return true;
  }
  template <class Tuple, std::size_t... I>
  static bool Convert([[maybe_unused]] std::span<const EventValue> args, Tuple& values,
                      std::index_sequence<I...>) {
    return (detail::ValueTo(args[I], std::get<I>(values)) && ...);
  }

  TypeInfo& info_;
};

template <class C>
struct ComponentRegistration {
  explicit ComponentRegistration(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    TypeBuilder<C> builder(*info);
    C::Describe(builder);
    TypeRegistry::Global().Add(std::move(info));
    TypeRegistry::Global().Bind(typeid(C), name);
  }
};

#define TAMAN_CONCAT_INNER(a, b) a##b
#define TAMAN_CONCAT(a, b) TAMAN_CONCAT_INNER(a, b)
#define TAMAN_REGISTER_COMPONENT(Type)                                                \
  static const ::taman::ComponentRegistration<Type> TAMAN_CONCAT(taman_registration_, \
                                                                 __LINE__)(#Type)

// TAMAN_REGISTER_ENUM(FlagSetActive, {{"activeTrue", 0}, {"activeFalse", 1}});
#define TAMAN_REGISTER_ENUM(Type, ...)                    \
  static const bool TAMAN_CONCAT(taman_enum_, __LINE__) = \
      (::taman::TypeRegistry::Global().AddEnum(typeid(Type), #Type, __VA_ARGS__), true)

}  // namespace taman

// The codecs complete what Describe() instantiates; included last so either header may come first.
#include "platform/FieldCodecs.hpp"
