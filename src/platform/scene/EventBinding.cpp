// Reading event lists from scene JSON: each entry binds one operation of a component (or of the
// object itself) on a target object, with constant arguments or the event's own values.
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/EventList.hpp"
#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {
bool IsBindingKey(const std::string& k) {
  return k == "target" || k == "component" || k == "op" || k == "args";
}

// Operations of the object itself.
BoundCall BindObjectOperation(SceneObject& target, const std::string& op, const Json* args,
                              LoadContext& ctx) {
  if (op != "SetActive") ctx.Fail("an operation of SceneObject (SetActive)", Json(op));
  // The binding holds a Ref and tests it at each call, so an event that fires after the object is
  // gone does nothing.
  Ref<SceneObject> ref(target);
  if (args) {
    if (!args->is_array() || args->size() != 1) ctx.Fail("[true] or [false]", *args);
    bool value = true;
    detail::ReadArgument(*args, 0, ctx,
                         [&](const Json& j) { FieldCodec<bool>::Read(j, value, ctx); });
    // The constant was read at load time; whatever the event passes is ignored.
    return [ref, value](std::span<const EventValue>) {
      if (ref) ref->SetActive(value);
    };
  }
  // Without constants the event must pass exactly one value that converts to bool. Anything else
  // is dropped without a log entry, unlike a component operation.
  return [ref](std::span<const EventValue> values) {
    bool value = false;
    if (ref && values.size() == 1 && detail::ValueTo(values[0], value)) ref->SetActive(value);
  };
}

BoundCall BindComponentOperation(Component& target, const TypeInfo& type, const std::string& op,
                                 const Json* args, LoadContext& ctx) {
  std::vector<const OperationInfo*> ops = type.FindOperations(op);
  if (args) {
    std::string lastError;
    // Overloads with the right number of arguments are tried in turn, and the first that can read
    // the constants wins. A SceneError from one only means trying the next; if none fits, the last
    // error is reported, as it says more than the arity message below.
    for (const OperationInfo* o : ops) {
      if (o->arity != args->size()) continue;
      try {
        return o->bind(Ref<Component>(target), args, ctx);
      } catch (const SceneError& e) {
        lastError = e.what();
      }
    }
    if (!lastError.empty()) throw SceneError(lastError);
    ctx.Fail("operation '" + op + "' of " + type.name + " takes no " +
             std::to_string(args->size()) + " argument(s)");
  }
  // The event's own values: the overload is chosen by what the event passes at the time.
  Ref<Component> ref(target);
  // Held as a plain pointer for logging, so the bound call must not outlive the world.
  World* world = &ctx.world();
  std::string label = type.name + "." + op;
  return [ref, ops, world, label](std::span<const EventValue> values) {
    Component* c = ref.get();
    if (!c) return;
    // An overload taking as many values as the event passes comes first. Failing that, one without
    // parameters is called and the values are dropped, so an event that carries a value can still
    // trigger a plain action. Only when both passes fail is the mismatch logged.
    for (const OperationInfo* o : ops)
      if (o->arity == values.size() && o->call(*c, values)) return;
    for (const OperationInfo* o : ops)
      if (o->arity == 0 && o->call(*c, {})) return;
    world->log().Write(label + ": the event's values do not fit the operation");
  };
}
}  // namespace

void FieldCodec<EventList>::Read(const Json& j, EventList& v, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("an array of bindings", j);
  v = EventList{};
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The scope adds the entry's index to the path that errors report, until the end of this pass.
    LoadContext::Scope si(ctx, i);
    const Json& b = j[i];
    if (!b.is_object()) ctx.Fail("a binding {\"target\", \"op\", ...}", b);
    // Unknown keys fail the load, so a misspelt "args" is not taken for a binding without
    // arguments.
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!IsBindingKey(it.key())) {
        LoadContext::Scope s(ctx, it.key());
        ctx.Fail("a binding key (target, component, op, args)", Json(it.key()));
      }
    if (!b.contains("target") || !b["target"].is_string())
      ctx.Fail("a binding with a \"target\" object", b);
    if (!b.contains("op") || !b["op"].is_string()) ctx.Fail("a binding with an \"op\"", b);
    // A missing "args" means the event's own values are passed on, while an empty array binds a
    // call with no arguments.
    const Json* args = b.contains("args") ? &b["args"] : nullptr;
    if (args && !args->is_array()) {
      LoadContext::Scope s(ctx, "args");
      ctx.Fail("an array of arguments", *args);
    }
    SceneObject* target = nullptr;
    {
      LoadContext::Scope s(ctx, "target");
      target = ctx.ResolveObject(b["target"].get<std::string>());
    }
    if (!target) continue;  // destroyed since: nothing to call
    const std::string op = b["op"].get<std::string>();
    // Kept on the heap so that reset() can end it before the arguments are read; failures up to
    // then are reported under "op".
    auto sop = std::make_unique<LoadContext::Scope>(ctx, "op");
    std::string wanted = b.contains("component") && b["component"].is_string()
                             ? b["component"].get<std::string>()
                             : std::string{};
    if (wanted == "SceneObject") {
      sop.reset();
      v.AddCall(BindObjectOperation(*target, op, args, ctx));
      continue;
    }
    Component* chosen = nullptr;
    const TypeInfo* chosenType = nullptr;
    for (auto& c : target->components()) {
      // typeid on a reference to a polymorphic object gives its dynamic type, which is the key the
      // registry is searched by. Components of unregistered types are passed over.
      const Component& component = *c;
      const TypeInfo* type = TypeRegistry::Global().Find(std::type_index(typeid(component)));
      if (!type) continue;
      // With a name given, the first component of that type is taken. Without one, any type that
      // has the operation qualifies: two components of the same type resolve to the first, but two
      // different types are ambiguous and fail.
      if (!wanted.empty() ? type->name == wanted : !type->FindOperations(op).empty()) {
        if (chosen && wanted.empty() && chosenType != type)
          ctx.Fail("one component of '" + target->name() + "' with operation '" + op +
                   "'; several have it, so name one with \"component\"");
        if (!chosen) {
          chosen = c.get();
          chosenType = type;
        }
      }
    }
    // Checked after the components, so a component's own SetActive takes precedence over the
    // object's.
    if (!chosen && wanted.empty() && op == "SetActive") {
      sop.reset();
      v.AddCall(BindObjectOperation(*target, op, args, ctx));
      continue;
    }
    if (!chosen)
      ctx.Fail(wanted.empty()
                   ? "a component of '" + target->name() + "' with operation '" + op + "'"
                   : "a " + wanted + " component on '" + target->name() + "'",
               b);
    // Can only be true when "component" was given, since the search without a name already
    // required the operation.
    if (chosenType->FindOperations(op).empty()) {
      std::string known;
      for (const auto& o : chosenType->operations)
        if (known.find(o.name) == std::string::npos) known += (known.empty() ? "" : ", ") + o.name;
      ctx.Fail("an operation of " + chosenType->name + " (" + known + ")", Json(op));
    }
    sop.reset();  // argument errors carry their own path
    v.AddCall(BindComponentOperation(*chosen, *chosenType, op, args, ctx));
  }
}

}  // namespace taman
