/*
 * Holds the runtime catalogue of component types and enumerations, plus the conversions that the
 * header's templates call. Registration takes two steps: Add stores a description under its name,
 * then Bind makes that same description reachable from its C++ type, so both Find overloads lead
 * to one object owned by the name map. The detail functions serve binding and checking: ValueTo
 * fits event values to parameters, ReadArgument reads constants, and the Reading family turns
 * field values into text and numbers.
 */
#include "platform/TypeRegistry.hpp"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/SceneObject.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// One name may be registered several times with different parameters, so every match is returned,
// in registration order. The pointers lead into `operations` and hold only while that vector is
// unchanged.
std::vector<const OperationInfo*> TypeInfo::FindOperations(std::string_view op) const {
  std::vector<const OperationInfo*> out;
  for (const auto& o : operations)
    if (o.name == op) out.push_back(&o);
  return out;
}

// Built on first use: registrations are static objects in other .cpp files, and whichever of them
// runs first must already find a registry.
TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
  std::string name = type->name;
  byName_[name] = std::move(type);
}

// Call after Add: a name not yet stored is ignored without an error and the type stays unbound.
void TypeRegistry::Bind(std::type_index type, std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) byType_[type] = it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The table is keyed by type alone; a second call for a type replaces its list.
void TypeRegistry::AddEnum(std::type_index type, std::string,
                           std::vector<std::pair<std::string, int>> values) {
  enums_[type] = std::move(values);
}

// When two enumerators share a value, the one listed first gives the name.
std::string TypeRegistry::EnumName(std::type_index type, int value) const {
  auto it = enums_.find(type);
  if (it == enums_.end()) return {};
  for (const auto& [n, v] : it->second)
    if (v == value) return n;
  return {};
}

// On failure `out` keeps its old value.
bool TypeRegistry::EnumValue(std::type_index type, std::string_view name, int& out) const {
  auto it = enums_.find(type);
  if (it == enums_.end()) return false;
  for (const auto& [n, v] : it->second)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

std::vector<std::string> TypeRegistry::TypeNames() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : byName_) out.push_back(name);
  return out;
}

namespace detail {
bool ValueTo(const EventValue& v, bool& out) {
  if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
  return false;
}
bool ValueTo(const EventValue& v, int& out) {
  if (auto* i = std::get_if<int>(&v)) return out = *i, true;
  return false;
}
// The one widening allowed: int 3 fits a float parameter as 3.0, while a float never fits an int.
bool ValueTo(const EventValue& v, float& out) {
  if (auto* f = std::get_if<float>(&v)) return out = *f, true;
  if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
  return false;
}
bool ValueTo(const EventValue& v, std::string& out) {
  if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
  return false;
}

void ReadArgument(const Json& args, std::size_t index, LoadContext& ctx,
                  const std::function<void(const Json&)>& read) {
  LoadContext::Scope s1(ctx, "args");
  LoadContext::Scope s2(ctx, index);
  // Indexing a const array does not check the range; Operation's bind compares the argument count
  // before it gets here.
  read(args[index]);
}

void FailArity(LoadContext& ctx, std::string_view op, std::size_t want, std::size_t got) {
  ctx.Fail("operation '" + std::string(op) + "' takes " + std::to_string(want) +
           " argument(s), the binding gives " + std::to_string(got));
}

FieldReading Reading(bool v) { return {v ? "true" : "false", {}}; }
// The text has the stream's default six significant digits (0.1234567 reads "0.123457"); `numbers`
// keeps the full value for tolerant comparison.
FieldReading Reading(double v) {
  std::ostringstream o;
  o << v;
  return {o.str(), {v}};
}
FieldReading Reading(const std::string& v) { return {v, {}}; }
FieldReading Reading(const std::vector<double>& parts) {
  std::ostringstream o;
  o << "(";
  for (std::size_t i = 0; i < parts.size(); ++i) o << (i ? ", " : "") << parts[i];
  o << ")";
  return {o.str(), parts};
}
FieldReading Reading(const Ref<SceneObject>& v) {
  return {v ? v->name() : std::string("none"), {}};
}
FieldReading ReadingOfComponent(const Component* c) {
  return {c ? c->object().name() : std::string("none"), {}};
}
// A value with no registered name reads as its digits; the number is given either way.
FieldReading ReadingOfEnum(std::type_index type, int value) {
  const std::string name = TypeRegistry::Global().EnumName(type, value);
  return {name.empty() ? std::to_string(value) : name, {static_cast<double>(value)}};
}

std::size_t ArgumentCount(const Json& args) { return args.is_array() ? args.size() : 1; }
}  // namespace detail

}  // namespace taman
