/*
 * Looks up members, converts nodes to nlohmann::json and parses text into the tree. Parse tries
 * the fast reader first and, if that gives up, starts again with nlohmann's SAX parser, which then
 * decides whether the text is valid.
 */
#include "platform/scene/SceneTree.hpp"

#include "platform/scene/SceneTreeReader.hpp"

namespace taman {

const SceneNode* SceneNode::find(std::string_view k) const noexcept {
  if (kind != Kind::Object) return nullptr;
  for (const SceneNode& m : *this)
    if (m.key == k) return &m;
  return nullptr;
}

nlohmann::json ToJson(const SceneNode& node) {
  using K = SceneNode::Kind;
  switch (node.kind) {
    case K::Null:
      return nullptr;
    case K::Boolean:
      return node.boolean;
    case K::Integer:
      return node.integer;
    case K::Unsigned:
      return node.whole;
    case K::Float:
      return node.number;
    case K::String:
      return std::string(node.text);
    case K::Array: {
      nlohmann::json a = nlohmann::json::array();
      a.get_ref<nlohmann::json::array_t&>().reserve(node.count);
      for (const SceneNode& m : node) a.push_back(ToJson(m));
      return a;
    }
    case K::Object: {
      nlohmann::json o = nlohmann::json::object();
      auto& map = o.get_ref<nlohmann::json::object_t&>();
      // Members are already in key order, so the end is the right hint and each insertion needs no
      // search.
      for (const SceneNode& m : node) map.emplace_hint(map.end(), std::string(m.key), ToJson(m));
      return o;
    }
  }
  return nullptr;
}

bool SceneTree::Parse(std::string_view text, std::string& error) {
  root_ = SceneNode{};
  nodes_.clear();
  {
    SceneTreeReader reader(*this, text.size());
    if (ReadSceneTreeFast(text, reader)) {
      reader.LinkMembers();
      return true;
    }
  }
  // The fast reader may have stored nodes before it gave up, so the tree is emptied for the second
  // attempt.
  root_ = SceneNode{};
  nodes_.clear();
  extraStrings_.clear();
  SceneTreeReader reader(*this, text.size());
  if (!nlohmann::json::sax_parse(text, &reader)) {
    error = reader.error();
    // A failed parse leaves an empty tree with a null root, not a partial one.
    nodes_.clear();
    root_ = SceneNode{};
    return false;
  }
  reader.LinkMembers();
  return true;
}

}  // namespace taman
