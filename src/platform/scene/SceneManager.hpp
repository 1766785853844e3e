// SceneManager: the build's scene list (names and build indices; index 0 is the preloader),
// loading by name or index at the end of the frame, and the active scene's name. A scene file
// that does not fit is refused with one error line and the app stays where it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taman {

class World;
class SceneDocument;

class SceneManager {
 public:
  struct Entry {
    std::string name;
    std::string file;    // relative to the asset roots
    std::string folder;  // the scene's own folder with the files kept beside it, or empty
  };

  explicit SceneManager(World& world);
  ~SceneManager();

  // Reads "scenes/scenes.json" from the asset roots. A name is the file scenes/<name>.json, or
  // <folder>/<name>/scene.json for a folder the list's "folders" names. False (and `error` set)
  // when the list is unusable.
  bool LoadSceneList(std::string* error = nullptr);
  void SetSceneList(std::vector<Entry> scenes) { scenes_ = std::move(scenes); }
  [[nodiscard]] const std::vector<Entry>& sceneList() const noexcept { return scenes_; }
  [[nodiscard]] int BuildIndexOf(std::string_view name) const;

  // Requests, carried out at the end of the frame. A name or index the build lacks writes a log
  // line and changes nothing.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads at once (start-up, tests). False when refused; the error is in lastError() and the log.
  bool LoadNow(std::string_view name);
  // Loads a scene file that need not be in the list (fixtures).
  bool LoadFile(const std::filesystem::path& file, std::string name);
  // How many scenes have been loaded so far: a change tells the renderer a new scene is shown.
  [[nodiscard]] std::uint64_t loadCount() const noexcept { return loadCount_; }
  // Loads a scene from its text; `displayFile` names it in errors (fuzzing, tools).
  bool LoadText(const std::string& displayFile, const std::string& text, std::string name);

  // Frame step 9.
  void ApplyPendingLoad();
  [[nodiscard]] bool loadPending() const noexcept { return pending_.has_value(); }

  [[nodiscard]] const std::string& activeSceneName() const noexcept { return activeName_; }
  [[nodiscard]] int activeSceneIndex() const noexcept { return activeIndex_; }
  [[nodiscard]] const std::string& lastError() const noexcept { return lastError_; }
  // Called after each successful load with the scene's name.
  void SetLoadListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  bool LoadEntry(const Entry& entry, int index);
  bool LoadParsed(const std::string& displayFile, const std::string& text, std::string name,
                  int index);
  bool Refuse(std::string message);

  World& world_;
  std::vector<Entry> scenes_;
  std::optional<int> pending_;
  std::string activeName_;
  int activeIndex_ = -1;
  std::uint64_t loadCount_ = 0;
  std::string lastError_;
  std::shared_ptr<SceneDocument> activeDoc_;
  std::function<void(const std::string&)> listener_;
};

}  // namespace taman
