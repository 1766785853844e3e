/*
 * Registers the writing-menu icon and supplies its fallback picture for pages without a thumbnail.
 */
#include "colouring/IconMenulisButtonController.hpp"

#include "platform/ui/Image.hpp"

namespace taman {

void IconMenulisButtonController::Describe(TypeBuilder<IconMenulisButtonController>& t) {
  // Page is declared in PageIconButton, so the cast makes it a member pointer of this class.
  t.Field("Page", static_cast<PageRef IconMenulisButtonController::*>(&PageIconButton::Page));
  t.Field("tex2d", &IconMenulisButtonController::tex2d);
  t.Field("flagShowTex2d", &IconMenulisButtonController::flagShowTex2d);
  t.Operation("OnButtonClick",
              static_cast<void (IconMenulisButtonController::*)()>(&PageIconButton::OnButtonClick));
}
TAMAN_REGISTER_COMPONENT(IconMenulisButtonController);

void IconMenulisButtonController::ShowWithoutThumbnail(Image* outlineImage) {
  if (!Page || Page->isColouring() || !flagShowTex2d || !outlineImage) return;
  outlineImage->SetEnabled(true);
  // Without tex2d the image is still enabled and keeps the picture it had.
  if (tex2d) outlineImage->SetPicture(tex2d);
}

}  // namespace taman
