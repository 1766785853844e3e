// KeptPaintingsController: the button beside the save button that shows the child the paintings
// of this page saved out of the app (at most five, newest first). Its picture is the newest one;
// while there is none the button is dimmed. A press opens `panel`, whose `slots` children each
// show one kept painting (a Button, the painting on its child 0's Image); a tap on one puts that
// painting back on the page as one undo step, so the undo button brings back what was there,
// and closes the panel. Depends on PlayAudio in the scene for its sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/canvas/KeptPaintings.hpp"

namespace taman {

class ColoringCanvas;
class Image;
class SceneObject;

class KeptPaintingsController : public Component {
 public:
  static void Describe(TypeBuilder<KeptPaintingsController>& t);

  Ref<ColoringCanvas> Canvas;
  Ref<Image> picture;      // shows the newest kept painting; optional
  Ref<SceneObject> panel;  // opened by a press of the button
  Ref<SceneObject> slots;  // child i shows kept painting i
  AudioClipRef clipOpen;   // the panel opens, a painting comes back
  AudioClipRef clipClose;
  std::string folderName = "Taman";  // as the save button's

  void Start() override;
  void Update() override;
  // Reads the kept paintings of the page shown again (after a save; another page is noticed).
  void Refresh();
  void ShowPanel();
  void HidePanel();
  // Puts kept painting `index` (0: the newest) back on the page.
  void OpenKept(int index);

  [[nodiscard]] const std::vector<KeptPaintings::Entry>& kept() const noexcept { return kept_; }
  [[nodiscard]] bool panelOpen() const;

 private:
  void Play(const AudioClipRef& clip);

  std::vector<KeptPaintings::Entry> kept_;
  std::uint64_t pagesSeen_ = 0;
  std::map<std::filesystem::path, std::shared_ptr<const PixelImage>> thumbnails_;  // shown now
};

}  // namespace taman
