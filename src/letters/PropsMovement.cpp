#include "letters/PropsMovement.hpp"

#include "letters/MiniGameKumpulHuruf.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

namespace taman {

void PropsMovement::Describe(TypeBuilder<PropsMovement>& t) {
  t.Field("factor", &PropsMovement::factor);
  t.Field("goToXpos", &PropsMovement::goToXpos);
}
TAMAN_REGISTER_COMPONENT(PropsMovement);

void PropsMovement::LateUpdate() {
  const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance();
  if (!game) return;
  SceneObject& o = object();
  const float step = world().time().smoothDeltaTime * game->propsSpeed * factor;
  Vector3 p = o.position() - Vector3{step, 0, 0};
  if (p.x < kWrapX) p = {goToXpos, p.y, 0};
  o.SetPosition(p);
}

}  // namespace taman
