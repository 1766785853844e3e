#include "platform/scene/SceneManager.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Assets.hpp"
#include "platform/FreedMemory.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneDocument.hpp"

namespace taman {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

bool SceneManager::LoadSceneList(std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = message;
    world_.log().Write("scene list: " + message);
    return false;
  };
  std::filesystem::path file = world_.assets().Resolve("scenes/scenes.json");
  if (file.empty()) return fail("no scenes/scenes.json under the asset folders");
  std::ifstream in(file);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return fail(file.string() + ": not valid JSON");
  if (!j.contains("scenes") || !j["scenes"].is_array())
    return fail(file.string() + ": /scenes: expected an array of scene names");
  std::vector<Entry> list;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    if (e.is_string()) {
      list.push_back({e.get<std::string>(), "scenes/" + e.get<std::string>() + ".json"});
    } else if (e.is_object() && e.contains("name") && e["name"].is_string() &&
               e.contains("file") && e["file"].is_string()) {
      list.push_back({e["name"].get<std::string>(), "scenes/" + e["file"].get<std::string>()});
    } else {
      return fail(file.string() + ": /scenes/" + std::to_string(i) +
                  ": expected a scene name or {\"name\", \"file\"}");
    }
  }
  scenes_ = std::move(list);
  return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    world_.log().Write("LoadScene: no scene named '" + std::string(name) +
                       "' in the build; staying in '" + activeName_ + "'");
    return;
  }
  pending_ = index;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    world_.log().Write("LoadScene: no scene with build index " + std::to_string(buildIndex) +
                       " in the build; staying in '" + activeName_ + "'");
    return;
  }
  pending_ = buildIndex;
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  int index = *pending_;
  pending_.reset();
  LoadEntry(scenes_[static_cast<std::size_t>(index)], index);
}

bool SceneManager::LoadNow(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0)
    return Refuse("LoadScene: no scene named '" + std::string(name) + "' in the build");
  return LoadEntry(scenes_[static_cast<std::size_t>(index)], index);
}

bool SceneManager::Refuse(std::string message) {
  lastError_ = message;
  world_.log().Write(message);
  return false;
}

bool SceneManager::LoadEntry(const Entry& entry, int index) {
  std::filesystem::path file = world_.assets().Resolve(entry.file);
  if (file.empty())
    return Refuse("scene error: " + entry.file + ": no such file under the asset folders");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return LoadParsed(entry.file, text.str(), entry.name, index);
}

bool SceneManager::LoadFile(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse("scene error: " + file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  const int index = BuildIndexOf(name);
  return LoadParsed(file.string(), text.str(), std::move(name), index);
}

bool SceneManager::LoadText(const std::string& displayFile, const std::string& text,
                            std::string name) {
  const int index = BuildIndexOf(name);
  return LoadParsed(displayFile, text, std::move(name), index);
}

bool SceneManager::LoadParsed(const std::string& displayFile, const std::string& text,
                              std::string name, int index) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers past a double
    return Refuse("scene error: " + displayFile + ": not valid JSON (" + e.what() + ")");
  }
  auto doc = std::make_shared<SceneDocument>(displayFile, std::move(json));
  SceneBuilder builder(world_, doc);
  try {
    const auto& root = doc->json;
    if (!root.is_object()) builder.Fail("an object with \"objects\" and \"templates\"", root);
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "objects" && it.key() != "templates") {
        LoadContext::Scope s(builder, it.key());
        builder.Fail("a scene key (objects, templates)", nlohmann::json(it.key()));
      }
    if (auto t = root.find("templates"); t != root.end()) {
      LoadContext::Scope s(builder, "templates");
      if (!t->is_array()) builder.Fail("an array of templates", *t);
      for (std::size_t i = 0; i < t->size(); ++i) {
        LoadContext::Scope si(builder, i);
        const auto& node = (*t)[i];
        if (!node.is_object() || !node.contains("id") || !node["id"].is_string())
          builder.Fail("a template: an object with an \"id\"", node);
        if (!doc->templateIndex.emplace(node["id"].get<std::string>(), i).second)
          builder.Fail("a template id used once", node["id"]);
      }
    }
    if (auto o = root.find("objects"); o != root.end()) {
      if (!o->is_array()) {
        LoadContext::Scope s(builder, "objects");
        builder.Fail("an array of objects", *o);
      }
      for (std::size_t i = 0; i < o->size(); ++i)
        builder.Build((*o)[i], "/objects/" + std::to_string(i));
    }
    builder.ReadFieldsAndCheck();
    builder.ExportIds(*doc);
    // Each template is built once now, so a fault in it is found at load and not mid-game.
    if (auto t = root.find("templates"); t != root.end()) {
      for (std::size_t i = 0; i < t->size(); ++i) {
        SceneBuilder probe(world_, doc);
        try {
          probe.Build((*t)[i], "/templates/" + std::to_string(i));
          probe.ReadFieldsAndCheck();
        } catch (...) {
          probe.Discard();
          throw;
        }
        probe.Discard();
      }
    }
  } catch (const SceneError& e) {
    builder.Discard();
    return Refuse(std::string("scene error: ") + e.what());
  } catch (const nlohmann::json::exception& e) {
    builder.Discard();
    return Refuse("scene error: " + displayFile + ": " + e.what());
  }
  // The scene fits: the old one goes (survivors stay), then the new one wakes.
  world_.DestroySceneObjects(builder.roots());
  activeDoc_ = doc;
  activeName_ = std::move(name);
  activeIndex_ = index;
  ++loadCount_;
  lastError_.clear();
  builder.AwakeAll();
  if (listener_) listener_(activeName_);
  ReturnFreedMemory();  // the scene left behind freed its clips and pictures
  return true;
}

}  // namespace taman
