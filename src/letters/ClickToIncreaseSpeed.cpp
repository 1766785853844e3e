/*
 * Sets the shared drift speed when the button is pressed and when it is released; drifting letters
 * read it every frame, and without a controller instance nothing happens.
 */
#include "letters/ClickToIncreaseSpeed.hpp"

#include "letters/MiniGameKumpulHuruf.hpp"

namespace taman {

void ClickToIncreaseSpeed::Describe(TypeBuilder<ClickToIncreaseSpeed>&) {}
TAMAN_REGISTER_COMPONENT(ClickToIncreaseSpeed);

void ClickToIncreaseSpeed::OnMouseDown() {
  if (const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance())
    game->propsSpeed = kFastSpeed;
}

void ClickToIncreaseSpeed::OnMouseUp() {
  if (const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance())
    game->propsSpeed = kNormalSpeed;
}

}  // namespace taman
