/*
 * Dresses a menu icon once in Start and wires its press, leaving the scene to open to
 * canvasScene() in the derived class. Start takes either the saved thumbnail or
 * ShowWithoutThumbnail, then lays the outline over the result. A press selects the page before
 * loading the scene, so the choice is already made when the scene loads.
 */
#include "colouring/PageIconButton.hpp"

#include <filesystem>
#include <system_error>

#include "colouring/Thumbnail.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PixelImage.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace taman {

void PageIconButton::Start() {
  if (Button* button = GetComponent<Button>())
    button->onClick.AddListener([self = Ref<PageIconButton>(this)] {
      if (PageIconButton* icon = self.get()) icon->OnButtonClick();
    });

  SceneObject* first = object().child(0);
  Image* outlineImage = first ? first->GetComponent<Image>() : nullptr;
  std::error_code ec;
  // Existence alone decides the branch: a file that is there but cannot be read still goes to
  // ShowThumbnail, which logs it, and ShowWithoutThumbnail is not called.
  const bool hasThumbnail =
      Page && !Page->name.empty() && std::filesystem::exists(Page->ThumbnailPath(), ec);
  if (hasThumbnail)
    ShowThumbnail();
  else
    ShowWithoutThumbnail(outlineImage);
  // The outline goes over the thumbnail, so the child sees the lines of the page on its painting.
  if (Page && Page->isColouring() && Page->outlineIcon && outlineImage)
    outlineImage->SetPicture(Page->outlineIcon);
}

bool PageIconButton::ShowThumbnail() {
  const Button* button = GetComponent<Button>();
  // The button's target graphic comes first; when it is missing or not an Image, the Image on this
  // object serves.
  auto* target = button ? dynamic_cast<Image*>(button->targetGraphic.get()) : nullptr;
  if (!target) target = GetComponent<Image>();
  std::string error;
  std::shared_ptr<const PixelImage> picture = Thumbnail::Read(Page->ThumbnailPath(), &error);
  if (!picture || !target) {
    world().log().Write(
        std::string(typeName()) + " on '" + object().name() + "': thumbnail of page '" +
        Page->name + "' not shown: " + (picture ? "the button has no image to show it on" : error));
    return false;
  }
  target->SetRasterPicture(std::move(picture));
  return true;
}

void PageIconButton::OnButtonClick() {
  PageDescription::Select(Page);
  world().scenes().LoadScene(canvasScene());
}

}  // namespace taman
