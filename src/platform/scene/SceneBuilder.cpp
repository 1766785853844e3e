#include "platform/scene/SceneBuilder.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {
bool IsObjectKey(const std::string& k) {
  return k == "name" || k == "id" || k == "tag" || k == "active" || k == "position" ||
         k == "rotation" || k == "scale" || k == "components" || k == "children";
}
}  // namespace

SceneBuilder::SceneBuilder(World& world, std::shared_ptr<const SceneDocument> doc)
    : world_(world), doc_(std::move(doc)) {
  file_ = doc_->file;
}

void SceneBuilder::Register(const std::string& key, SceneObject& object) {
  auto [it, inserted] = local_.emplace(key, &object);
  if (!inserted && it->second != &object) ambiguous_[key] = true;
}

SceneObject& SceneBuilder::Build(const Json& node, std::string_view path) {
  path_ = std::string(path);
  SceneObject& root = BuildObject(node, nullptr, "");
  roots_.push_back(&root);
  return root;
}

SceneObject& SceneBuilder::BuildObject(const Json& node, SceneObject* parent,
                                       const std::string& parentPath) {
  if (!node.is_object()) Fail("an object description", node);
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!IsObjectKey(it.key())) {
      Scope s(*this, it.key());
      Fail("an object key (name, id, tag, active, position, rotation, scale, components, "
           "children)",
           Json(it.key()));
    }
  std::string name = "New Object";
  if (auto it = node.find("name"); it != node.end()) {
    Scope s(*this, "name");
    FieldCodec<std::string>::Read(*it, name, *this);
  }
  SceneObject& obj = world_.CreateObject(name, parent);
  built_.emplace_back(&obj);
  const std::string namePath = parentPath.empty() ? name : parentPath + "/" + name;
  Register(namePath, obj);
  if (auto it = node.find("id"); it != node.end()) {
    Scope s(*this, "id");
    std::string id;
    FieldCodec<std::string>::Read(*it, id, *this);
    if (local_.count(id) && local_[id] != &obj && !ambiguous_.count(id))
      Fail("an id used once, but '" + id + "' is used already");
    local_[id] = &obj;
  }
  if (auto it = node.find("tag"); it != node.end()) {
    Scope s(*this, "tag");
    std::string tag;
    FieldCodec<std::string>::Read(*it, tag, *this);
    obj.SetTag(tag);
  }
  Vector3 v;
  if (auto it = node.find("position"); it != node.end()) {
    Scope s(*this, "position");
    FieldCodec<Vector3>::Read(*it, v, *this);
    obj.SetLocalPosition(v);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    Scope s(*this, "rotation");
    FieldCodec<Vector3>::Read(*it, v, *this);
    obj.SetLocalEulerAngles(v);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Scope s(*this, "scale");
    v = {1, 1, 1};
    FieldCodec<Vector3>::Read(*it, v, *this);
    obj.SetLocalScale(v);
  }
  if (auto it = node.find("active"); it != node.end()) {
    Scope s(*this, "active");
    bool active = true;
    FieldCodec<bool>::Read(*it, active, *this);
    obj.SetActive(active);
  }
  if (auto it = node.find("components"); it != node.end()) {
    Scope s(*this, "components");
    if (!it->is_array()) Fail("an array of components", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(*this, i);
      const Json& c = (*it)[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail("a component: an object with a \"type\"", c);
      const std::string typeName = c["type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::Global().Find(typeName);
      if (!info) {
        Scope st(*this, "type");
        Fail("a known component type", c["type"]);
      }
      Component& comp = obj.Attach(info->create(), /*deferAwake=*/true);
      pending_.push_back({&comp, &c, path_});
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    Scope s(*this, "children");
    if (!it->is_array()) Fail("an array of objects", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(*this, i);
      BuildObject((*it)[i], &obj, namePath);
    }
  }
  return obj;
}

void SceneBuilder::ReadFieldsAndCheck() {
  for (const PendingComponent& p : pending_) {
    path_ = p.path;
    const TypeInfo* info = TypeRegistry::Global().Find((*p.node)["type"].get<std::string>());
    for (auto it = p.node->begin(); it != p.node->end(); ++it) {
      if (it.key() == "type") continue;
      Scope s(*this, it.key());
      if (it.key() == "enabled") {
        bool on = true;
        FieldCodec<bool>::Read(it.value(), on, *this);
        p.component->SetEnabled(on);
        continue;
      }
      const FieldInfo* field = info->FindField(it.key());
      if (!field) {
        std::string known;
        for (const auto& f : info->fields) known += (known.empty() ? "" : ", ") + f.name;
        Fail("a field of " + info->name + (known.empty() ? " (it has none)" : " (" + known + ")"),
             Json(it.key()));
      }
      field->read(p.component, it.value(), *this);
    }
  }
  for (const PendingComponent& p : pending_) {
    path_ = p.path;
    std::string problem = p.component->CheckConfiguration();
    if (!problem.empty())
      Fail((*p.node)["type"].get<std::string>() + " on '" + p.component->object().name() +
           "': " + problem);
  }
}

void SceneBuilder::AwakeAll() {
  for (const PendingComponent& p : pending_) world_.RegisterComponent(*p.component);
  pending_.clear();
}

void SceneBuilder::Discard() {
  for (auto& ref : built_)
    if (SceneObject* o = ref.get(); o && !o->parent()) world_.DestroyImmediate(*o);
  for (auto& ref : built_)
    if (SceneObject* o = ref.get()) world_.DestroyImmediate(*o);
  built_.clear();
  pending_.clear();
  roots_.clear();
}

SceneObject* SceneBuilder::ResolveObject(std::string_view ref) {
  const std::string key(ref);
  if (auto it = local_.find(key); it != local_.end()) {
    if (ambiguous_.count(key))
      Fail("'" + key + "' names more than one object; give the one meant an \"id\"");
    return it->second;
  }
  if (auto it = doc_->sceneObjects.find(key); it != doc_->sceneObjects.end()) {
    if (doc_->ambiguousPaths.count(key))
      Fail("'" + key + "' names more than one object; give the one meant an \"id\"");
    return it->second.get();
  }
  Fail("a reference to an object of this file (an id or a path of names)", Json(key));
}

ObjectTemplate SceneBuilder::ResolveTemplate(std::string_view id) {
  auto it = doc_->templateIndex.find(std::string(id));
  if (it == doc_->templateIndex.end()) Fail("the id of a template of this file", Json(id));
  return ObjectTemplate(doc_, it->second);
}

void SceneBuilder::ExportIds(SceneDocument& doc) const {
  for (const auto& [key, obj] : local_) doc.sceneObjects[key] = Ref<SceneObject>(obj);
  for (const auto& [key, flag] : ambiguous_) doc.ambiguousPaths[key] = flag;
}

}  // namespace taman
