/*
 * Turns scene nodes into live objects in steps that must run in order: Build makes the objects and
 * attaches their components unawakened, ReadFieldsAndCheck fills the fields and lets each
 * component check itself, and AwakeAll registers the components with the world. Build records
 * names and ids in local_ and components in pending_, which the later steps work from. A
 * SceneError can leave the tree half made, and the caller then has to call Discard. path_ holds
 * the place in the file that is being read.
 */
#include "platform/scene/SceneBuilder.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

namespace {
bool IsObjectKey(std::string_view k) {
  return k == "name" || k == "id" || k == "tag" || k == "active" || k == "position" ||
         k == "rotation" || k == "scale" || k == "components" || k == "children";
}

// As nlohmann's get<float>() converts each kind of number.
float AsFloat(const SceneNode& n) {
  switch (n.kind) {
    case SceneNode::Kind::Integer:
      return static_cast<float>(n.integer);
    case SceneNode::Kind::Unsigned:
      return static_cast<float>(n.whole);
    default:
      return static_cast<float>(n.number);
  }
}
}  // namespace

SceneBuilder::SceneBuilder(World& world, std::shared_ptr<const SceneDocument> doc)
    : world_(world), doc_(std::move(doc)) {
  file_ = doc_->file;
}

void SceneBuilder::FailAt(std::string_view expected, const SceneNode& found) const {
  Fail(expected, ToJson(found));
}

void SceneBuilder::Register(const std::string& key, SceneObject& object) {
  // The first object keeps the key, and a second one only marks it ambiguous. Two children named
  // "Wall" under "Room" both load; an error comes only when something refers to "Room/Wall".
  auto [it, inserted] = local_.emplace(key, &object);
  if (!inserted && it->second != &object) ambiguous_[key] = true;
}

// The common shapes are read here; anything else goes through the codec for its error text.
void SceneBuilder::ReadString(const SceneNode& node, std::string& out) {
  if (node.is_string())
    out.assign(node.text);
  else
    FieldCodec<std::string>::Read(ToJson(node), out, *this);
}

void SceneBuilder::ReadVector(const SceneNode& node, Vector3& out) {
  // Two numbers are enough, with z then 0: [3, 4] gives (3, 4, 0).
  if (node.is_array() && (node.size() == 2 || node.size() == 3) && node[0].is_number() &&
      node[1].is_number() && (node.size() == 2 || node[2].is_number())) {
    out = {AsFloat(node[0]), AsFloat(node[1]), node.size() == 3 ? AsFloat(node[2]) : 0.0f};
    return;
  }
  FieldCodec<Vector3>::Read(ToJson(node), out, *this);
}

SceneObject& SceneBuilder::Build(const SceneNode& node, std::string_view path) {
  path_ = std::string(path);
  SceneObject& root = BuildObject(node, nullptr, "");
  roots_.push_back(&root);
  return root;
}

SceneObject& SceneBuilder::BuildObject(const SceneNode& node, SceneObject* parent,
                                       const std::string& parentPath) {
  if (!node.is_object()) FailAt("an object description", node);
  // Checked before CreateObject, so a misspelt key is refused before anything is made for this
  // node.
  for (const SceneNode& m : node)
    if (!IsObjectKey(m.key)) {
      Scope s(*this, m.key);
      Fail(
          "an object key (name, id, tag, active, position, rotation, scale, components, "
          "children)",
          Json(std::string(m.key)));
    }
  std::string name = "New Object";
  if (const SceneNode* n = node.find("name")) {
    Scope s(*this, "name");
    ReadString(*n, name);
  }
  SceneObject& obj = world_.CreateObject(name, parent);
  // Recorded straight after creation, so Discard finds the object even when one of the keys below
  // fails.
  built_.emplace_back(&obj);
  // An object "Door" whose parent has the path "House/Hall" gets "House/Hall/Door"; a root's path
  // is its bare name.
  const std::string namePath = parentPath.empty() ? name : parentPath + "/" + name;
  Register(namePath, obj);
  if (const SceneNode* n = node.find("id")) {
    Scope s(*this, "id");
    std::string id;
    ReadString(*n, id);
    // Ids and name paths share one map. An id equal to the object's own path is accepted, while
    // one that another object already holds as its id or path is refused, unless that key is
    // already marked ambiguous.
    auto [it, inserted] = local_.try_emplace(id, &obj);
    if (!inserted) {
      if (it->second != &obj && !ambiguous_.count(id))
        Fail("an id used once, but '" + id + "' is used already");
      it->second = &obj;
    }
  }
  if (const SceneNode* n = node.find("tag")) {
    Scope s(*this, "tag");
    std::string tag;
    ReadString(*n, tag);
    obj.SetTag(tag);
  }
  Vector3 v;
  if (const SceneNode* n = node.find("position")) {
    Scope s(*this, "position");
    ReadVector(*n, v);
    obj.SetLocalPosition(v);
  }
  if (const SceneNode* n = node.find("rotation")) {
    Scope s(*this, "rotation");
    ReadVector(*n, v);
    obj.SetLocalEulerAngles(v);
  }
  if (const SceneNode* n = node.find("scale")) {
    Scope s(*this, "scale");
    v = {1, 1, 1};
    ReadVector(*n, v);
    obj.SetLocalScale(v);
  }
  if (const SceneNode* n = node.find("active")) {
    Scope s(*this, "active");
    bool active = true;
    if (n->kind == SceneNode::Kind::Boolean)
      active = n->boolean;
    else
      FieldCodec<bool>::Read(ToJson(*n), active, *this);
    obj.SetActive(active);
  }
  if (const SceneNode* list = node.find("components")) {
    Scope s(*this, "components");
    if (!list->is_array()) FailAt("an array of components", *list);
    for (std::size_t i = 0; i < list->size(); ++i) {
      Scope si(*this, i);
      const SceneNode& c = (*list)[i];
      const SceneNode* type = c.find("type");
      if (!type || !type->is_string()) FailAt("a component: an object with a \"type\"", c);
      const TypeInfo* info = TypeRegistry::Global().Find(type->text);
      if (!info) {
        Scope st(*this, "type");
        FailAt("a known component type", *type);
      }
      // The awake is deferred because the fields are still unread and later objects do not exist
      // yet; AwakeAll makes up for it.
      Component& comp = obj.Attach(info->create(), /*deferAwake=*/true);
      // The offset is taken before path_ is appended on the next line. If the first component is
      // at "/objects/0/components/0" (23 characters), it stores offset 0 and size 23, and the
      // second stores offset 23 and size 23. The node pointer stays good because doc_ keeps the
      // tree alive.
      pending_.push_back({&comp, info, &c, pendingPaths_.size(), path_.size()});
      pendingPaths_ += path_;
    }
  }
  // Children come after their parent's components, so pending_ lists a parent's components before
  // those of its children, and AwakeAll follows that order.
  if (const SceneNode* list = node.find("children")) {
    Scope s(*this, "children");
    if (!list->is_array()) FailAt("an array of objects", *list);
    for (std::size_t i = 0; i < list->size(); ++i) {
      Scope si(*this, i);
      BuildObject((*list)[i], &obj, namePath);
    }
  }
  return obj;
}

void SceneBuilder::ReadFieldsAndCheck() {
  for (const PendingComponent& p : pending_) {
    // The scopes of the first pass are gone, so the component's path is put back for errors in its
    // fields to point at the right place.
    path_.assign(pendingPaths_, p.pathAt, p.pathSize);
    const TypeInfo* info = p.type;
    for (const SceneNode& m : *p.node) {
      if (m.key == "type") continue;
      Scope s(*this, m.key);
      // Accepted on any component, so it is handled before the lookup among the type's own fields.
      if (m.key == "enabled") {
        bool on = true;
        if (m.kind == SceneNode::Kind::Boolean)
          on = m.boolean;
        else
          FieldCodec<bool>::Read(ToJson(m), on, *this);
        p.component->SetEnabled(on);
        continue;
      }
      const FieldInfo* field = info->FindField(m.key);
      if (!field) {
        std::string known;
        for (const auto& f : info->fields) known += (known.empty() ? "" : ", ") + f.name;
        Fail("a field of " + info->name + (known.empty() ? " (it has none)" : " (" + known + ")"),
             Json(std::string(m.key)));
      }
      field->read(p.component, ToJson(m), *this);
    }
  }
  // A second loop, not the end of the first, so that a component's check can look at other
  // components with their fields already filled in.
  for (const PendingComponent& p : pending_) {
    path_.assign(pendingPaths_, p.pathAt, p.pathSize);
    std::string problem = p.component->CheckConfiguration();
    if (!problem.empty())
      Fail(p.type->name + " on '" + p.component->object().name() + "': " + problem);
  }
}

void SceneBuilder::AwakeAll() {
  // pending_ is emptied afterwards, so a second call registers nothing twice.
  for (const PendingComponent& p : pending_) world_.RegisterComponent(*p.component);
  pending_.clear();
}

void SceneBuilder::Discard() {
  // Parentless objects go first, then whatever is still alive. built_ holds Refs, so an object
  // that has already gone gives null and is not destroyed twice.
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
  // The builder's own objects come before the scene's, so a reference inside a template finds the
  // part of this very clone even when the scene has an object with the same key. Only a key
  // unknown here falls through to the document's sceneObjects.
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
  // The handle shares the document, so the template's nodes outlive this builder.
  return ObjectTemplate(doc_, it->second);
}

void SceneBuilder::ExportIds(SceneDocument& doc) const {
  doc.sceneObjects.reserve(doc.sceneObjects.size() + local_.size());
  // Stored as Refs and not as plain pointers, because the document is consulted long after the
  // load, when some of these objects may have been destroyed.
  for (const auto& [key, obj] : local_) doc.sceneObjects[key] = Ref<SceneObject>(obj);
  for (const auto& [key, flag] : ambiguous_) doc.ambiguousPaths[key] = flag;
}

}  // namespace taman
