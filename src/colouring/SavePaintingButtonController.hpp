// SavePaintingButtonController: the big save button of the colouring and writing books. A press
// saves the page as the child sees it into the user's pictures folder (its `folderName` folder:
// ~/Pictures/Taman by default), keeping the last five of each page (see KeptPaintings), plays a
// sound and shows `message` for `messageSeconds`: a title and, for the parent, where the file
// went. One log line says the same ("painting saved: FILE"). When the folder cannot be written
// the log line names it, the message says so gently, and the painting stays on its page as
// always. Depends on PlayAudio in the scene for its sounds.
//
// The files are written on a thread of their own (about 100 ms for a page, which the frame cannot
// spare); the result is shown `resultSeconds` of scene time after the press, the frame waiting
// for the thread only if it is not done by then, so a run at a fixed frame rate sees it on the
// same frame every time. A press while a save is under way is not another save.
#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/canvas/KeptPaintings.hpp"

namespace taman {

class ColoringCanvas;
class KeptPaintingsController;
class SceneObject;
class Text;

class SavePaintingButtonController : public Component {
 public:
  static void Describe(TypeBuilder<SavePaintingButtonController>& t);

  Ref<ColoringCanvas> Canvas;
  Ref<KeptPaintingsController> kept;  // shown the new painting; optional
  Ref<SceneObject> message;           // shown after a press, hidden after messageSeconds
  Ref<Text> messageTitle;
  Ref<Text> messageDetail;
  AudioClipRef clipSaved;
  AudioClipRef clipNotSaved;  // soft: nothing the child did was wrong
  std::string folderName = "Taman";
  std::string savedTitle = "Disimpan!";
  std::string notSavedTitle = "Belum dapat disimpan";
  // Said after the folder when it cannot be written.
  std::string notSavedDetail = "tidak boleh ditulis. Lukisan masih selamat di sini.";
  float messageSeconds = 4;
  float resultSeconds = 0.2f;
  AudioClipRef clipPress;  // at once, before the result

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnButtonClick();
  [[nodiscard]] bool saving() const noexcept { return pending_.valid(); }

  // The folder paintings go to: the pictures folder's `name` folder.
  [[nodiscard]] static std::filesystem::path FolderFor(const std::string& name);
  // Where the kept paintings' paint layers and thumbnails go, beside the app's own paintings.
  [[nodiscard]] static std::filesystem::path LayersFolder();
  // `path` as a parent reads it: the home folder written as "~".
  [[nodiscard]] static std::string ForPeople(const std::filesystem::path& path);

 private:
  struct Outcome {
    std::filesystem::path folder;
    std::optional<KeptPaintings::Saved> saved;
    std::string error;
  };
  // Logs the outcome; shows it too unless the scene is going.
  void Finish(bool show);
  void Say(const std::string& title, const std::string& detail);
  void Play(const AudioClipRef& clip);

  float messageLeft_ = 0;
  std::future<Outcome> pending_;
  float resultLeft_ = 0;
};

}  // namespace taman
