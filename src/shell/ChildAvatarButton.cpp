/*
 * Decides once, at Start, whether the button shows: without an active session or a choice of
 * children it deactivates its object, otherwise it loads the current child's picture.
 */
#include "shell/ChildAvatarButton.hpp"

#include "platform/Assets.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorPicture.hpp"
#include "platform/ui/Image.hpp"
#include "shell/ChildSession.hpp"

namespace taman {

void ChildAvatarButton::Describe(TypeBuilder<ChildAvatarButton>&) {}
TAMAN_REGISTER_COMPONENT(ChildAvatarButton);

void ChildAvatarButton::Start() {
  ChildSession* session = ChildSession::Active();
  if (!session || !session->NeedsChooser()) {
    object().SetActive(false);
    return;
  }
  // The Image on Avatar wins; failing that, the button's own is used.
  Image* image = nullptr;
  if (SceneObject* avatar = object().Find("Avatar")) image = avatar->GetComponent<Image>();
  if (!image) image = GetComponent<Image>();
  if (image)
    image->SetPicture(world().assets().Load<VectorPicture>(
        Profiles::PicturePath(session->profiles().current().avatar), nullptr));
}

}  // namespace taman
