/*
 * Keeps the list of scenes and swaps the active one. LoadScene only stores an index in pending_
 * for ApplyPendingLoad to carry out later, while LoadNow, LoadFile and LoadText load at once; both
 * routes end in LoadParsed. That parses the text, builds the new scene beside the old one and
 * tries out its templates, and only then destroys the old scene and replaces the active name,
 * index and document. A refused load goes through Refuse, which logs it and sets lastError_, and
 * the active scene stays.
 */
#include "platform/scene/SceneManager.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Assets.hpp"
#include "platform/FreedMemory.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneDocument.hpp"

namespace taman {

namespace {
// In one read of the file's size, not through a string stream that grows as it goes. Nothing
// when the file cannot be opened.
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  std::string text;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::nullopt;
  struct stat st {};
  // Anything but a regular file with a size above zero gives empty text, which is not the same as
  // the nullopt for a file that cannot be opened.
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.resize(static_cast<std::size_t>(st.st_size));
    // The second resize cuts the text to the bytes really read, in case the file became shorter
    // after fstat.
    text.resize(std::fread(text.data(), 1, text.size(), f));
  }
  std::fclose(f);
  return text;
}
}  // namespace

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
  // With exceptions off, bad JSON comes back as a discarded value, which the next line tests.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return fail(file.string() + ": not valid JSON");
  if (!j.contains("scenes") || !j["scenes"].is_array())
    return fail(file.string() + ": /scenes: expected an array of scene names");
  // A scene named in the list may also be a folder of its own, <folder>/<name>/scene.json, under
  // one of the "folders" (a scene and the files that go with it kept together).
  std::vector<std::string> folders;
  if (j.contains("folders")) {
    if (!j["folders"].is_array())
      return fail(file.string() + ": /folders: expected an array of folder names");
    for (std::size_t i = 0; i < j["folders"].size(); ++i) {
      if (!j["folders"][i].is_string())
        return fail(file.string() + ": /folders/" + std::to_string(i) + ": expected a folder name");
      folders.push_back(j["folders"][i].get<std::string>());
    }
  }
  // Folders are tried in list order and the first that has the scene wins. With the folder
  // "games", the name "memory" becomes games/memory/scene.json if that resolves, and
  // scenes/memory.json otherwise. The fallback is not looked up here; a missing file shows only
  // when the scene is loaded.
  auto entryOf = [&](const std::string& name) {
    for (const std::string& folder : folders) {
      std::string own = folder;
      own += '/';
      own += name;
      if (!world_.assets().Resolve(own + "/scene.json").empty())
        return Entry{name, own + "/scene.json", own};
    }
    return Entry{name, "scenes/" + name + ".json", {}};
  };
  std::vector<Entry> list;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    if (e.is_string()) {
      list.push_back(entryOf(e.get<std::string>()));
    } else if (e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("file") &&
               e["file"].is_string()) {
      // The file name is used as written, with no extension added: "menu.json" becomes
      // scenes/menu.json.
      list.push_back({e["name"].get<std::string>(), "scenes/" + e["file"].get<std::string>(), {}});
    } else {
      return fail(file.string() + ": /scenes/" + std::to_string(i) +
                  ": expected a scene name or {\"name\", \"file\"}");
    }
  }
  // Replaced only once the whole list has been read, so a bad entry leaves the earlier list in
  // place. The position in the list is the build index.
  scenes_ = std::move(list);
  return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  // The first match wins, so a later entry with the same name can be reached only by its index.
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
  // A later request before ApplyPendingLoad replaces this one, so the last call wins.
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
  // Cleared before the load starts. A LoadScene call made while the new scene wakes, or from the
  // listener, then stays pending for the next ApplyPendingLoad instead of being wiped.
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
  // A file that resolves but cannot be opened counts as empty text, which LoadParsed refuses as
  // not valid JSON.
  return LoadParsed(entry.file, ReadAll(file).value_or(std::string{}), entry.name, index);
}

bool SceneManager::LoadFile(const std::filesystem::path& file, std::string name) {
  std::optional<std::string> text = ReadAll(file);
  if (!text) return Refuse("scene error: " + file.string() + ": cannot be read");
  // Looked up in a statement of its own because the call below moves from name, and the order in
  // which arguments are evaluated is not fixed. A scene outside the list gets index -1.
  const int index = BuildIndexOf(name);
  return LoadParsed(file.string(), *text, std::move(name), index);
}

bool SceneManager::LoadText(const std::string& displayFile, const std::string& text,
                            std::string name) {
  const int index = BuildIndexOf(name);
  return LoadParsed(displayFile, text, std::move(name), index);
}

bool SceneManager::LoadParsed(const std::string& displayFile, const std::string& text,
                              std::string name, int index) {
  SceneTree tree;
  std::string parseError;
  if (!tree.Parse(text, parseError))  // parse errors, and numbers past a double
    return Refuse("scene error: " + displayFile + ": not valid JSON (" + parseError + ")");
  auto doc = std::make_shared<SceneDocument>(displayFile, std::move(tree));
  // Made before the checks on the document itself, so that their errors carry file and path like
  // those from the build.
  SceneBuilder builder(world_, doc);
  try {
    const SceneNode& root = doc->tree.root();
    if (!root.is_object()) builder.FailAt("an object with \"objects\" and \"templates\"", root);
    for (const SceneNode& m : root)
      if (m.key != "objects" && m.key != "templates") {
        LoadContext::Scope s(builder, m.key);
        builder.Fail("a scene key (objects, templates)", nlohmann::json(std::string(m.key)));
      }
    // Template ids are indexed before any fields are read, because a scene object's field may
    // refer to a template.
    const SceneNode* templates = root.find("templates");
    if (templates) {
      LoadContext::Scope s(builder, "templates");
      if (!templates->is_array()) builder.FailAt("an array of templates", *templates);
      for (std::size_t i = 0; i < templates->size(); ++i) {
        LoadContext::Scope si(builder, i);
        const SceneNode& node = (*templates)[i];
        const SceneNode* id = node.find("id");
        if (!id || !id->is_string()) builder.FailAt("a template: an object with an \"id\"", node);
        if (!doc->templateIndex.emplace(std::string(id->text), i).second)
          builder.FailAt("a template id used once", *id);
      }
    }
    if (const SceneNode* objects = root.find("objects")) {
      if (!objects->is_array()) {
        LoadContext::Scope s(builder, "objects");
        builder.FailAt("an array of objects", *objects);
      }
      // One builder makes all the objects before any field is read, so object 0 can refer to
      // object 5.
      for (std::size_t i = 0; i < objects->size(); ++i)
        builder.Build((*objects)[i], "/objects/" + std::to_string(i));
    }
    builder.ReadFieldsAndCheck();
    // Must come before the templates are tried: their references to scene objects are looked up in
    // the document.
    builder.ExportIds(*doc);
    // Each template is built once now, so a fault in it is found at load and not mid-game.
    if (templates) {
      for (std::size_t i = 0; i < templates->size(); ++i) {
        // Each template gets a builder of its own, so its names and ids cannot clash with those of
        // the scene or of another template. AwakeAll is not called on it, so its components are
        // discarded unawakened.
        SceneBuilder probe(world_, doc);
        try {
          probe.Build((*templates)[i], "/templates/" + std::to_string(i));
          probe.ReadFieldsAndCheck();
        } catch (...) {
          // The probe's objects are unknown to the outer builder, so they are removed here before
          // the handlers below discard the scene's own.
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
    // nlohmann's exception text does not name the scene file, so the message below adds it.
    builder.Discard();
    return Refuse("scene error: " + displayFile + ": " + e.what());
  }
  // The scene fits: the old one goes (survivors stay), then the new one wakes.
  world_.DestroySceneObjects(builder.roots());
  // The active state is set before AwakeAll, so code that runs on awake and asks for the scene's
  // name, index or load count gets the new one.
  activeDoc_ = doc;
  activeName_ = std::move(name);
  activeIndex_ = index;
  ++loadCount_;
  lastError_.clear();
  builder.AwakeAll();
  // Called after AwakeAll, so the listener finds the scene's components registered.
  if (listener_) listener_(activeName_);
  ReturnFreedMemory();  // the scene left behind freed its clips and pictures
  return true;
}

}  // namespace taman
