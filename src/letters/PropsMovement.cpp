/*
 * Moves a prop left each frame by the game's propsSpeed times its own factor, and puts it back on
 * the right once it passes wrapX; without a game it stands still.
 */
#include "letters/PropsMovement.hpp"

#include <algorithm>
#include <cmath>

#include "letters/MiniGameKumpulHuruf.hpp"
#include "letters/SeaView.hpp"
#include "platform/render/VectorRenderer.hpp"

namespace taman {

void PropsMovement::Describe(TypeBuilder<PropsMovement>& t) {
  t.Field("factor", &PropsMovement::factor);
  t.Field("goToXpos", &PropsMovement::goToXpos);
}
TAMAN_REGISTER_COMPONENT(PropsMovement);

float PropsMovement::halfWidth() const {
  const VectorRenderer* r = object().GetComponent<VectorRenderer>();
  if (!r) return 0;
  return std::abs(r->WorldSize().x * object().lossyScale().x) * 0.5f;
}

// With the view's left edge at -4 and a half width of 1, this is min(-5, -5.25) = -5.25.
float PropsMovement::wrapX() const {
  return std::min(kWrapX, seaview::Left(world()) - halfWidth() - kOutOfSight);
}

float PropsMovement::reenterX() const {
  return std::max(goToXpos, seaview::Right(world()) + halfWidth() + kOutOfSight);
}

void PropsMovement::LateUpdate() {
  const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance();
  if (!game) return;
  SceneObject& o = object();
  const float step = world().time().smoothDeltaTime * game->propsSpeed * factor;
  Vector3 p = o.position() - Vector3{step, 0, 0};
  // The height is kept, z becomes 0.
  if (p.x < wrapX()) p = {reenterX(), p.y, 0};
  o.SetPosition(p);
}

}  // namespace taman
