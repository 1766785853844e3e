// PageIconButton: what the page icons of the colouring and writing menus share. The icon's object
// carries a Button whose target graphic is an Image, and its child 0 an Image for the outline
// icon. On its first frame the icon shows the thumbnail of the child's saved painting of the page
// when there is a usable one, and a colouring page's outline icon over it; a press selects the
// page and opens the canvas scene. A thumbnail that cannot be shown leaves the button's own
// picture and writes one log line.
#pragma once

#include <string_view>

#include "platform/Component.hpp"
#include "platform/canvas/PageDescription.hpp"

namespace taman {

class Image;

class PageIconButton : public Component {
 public:
  PageRef Page;

  void Start() override;
  // Selects Page and opens the canvas scene.
  void OnButtonClick();

 protected:
  [[nodiscard]] virtual std::string_view canvasScene() const = 0;
  // What a page without a saved thumbnail shows on the outline image (child 0's Image, may be
  // null) besides its outline icon.
  virtual void ShowWithoutThumbnail(Image* /*outlineImage*/) {}

 private:
  // The thumbnail on the button's target graphic; false when there is none to show.
  bool ShowThumbnail();
};

}  // namespace taman
