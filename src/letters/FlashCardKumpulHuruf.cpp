#include "letters/FlashCardKumpulHuruf.hpp"

#include "letters/MiniGameKumpulHuruf.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider2D.hpp"

namespace taman {

void FlashCardKumpulHuruf::Describe(TypeBuilder<FlashCardKumpulHuruf>& t) {
  t.Field("flag", &FlashCardKumpulHuruf::flag);
}
TAMAN_REGISTER_COMPONENT(FlashCardKumpulHuruf);

void FlashCardKumpulHuruf::LateUpdate() {
  if (!flag) return;
  const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance();
  if (!game) return;
  const float step = world().time().smoothDeltaTime * game->propsSpeed;
  object().SetPosition(object().position() - Vector3{step, 0, 0});
}

void FlashCardKumpulHuruf::OnTriggerEnter2D(Collider2D& other) {
  world().log().Write("Collide!");
  if (!other.object().CompareTag(kPlayerTag)) return;
  world().log().Write("Collide ikan!");
  // The controller switches the collider off at once; this guards a second character collider
  // whose contact began in the same physics step, and a letter re-enabled by the scene.
  if (touched_) return;
  touched_ = true;
  if (const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance()) game->CheckAnswer();
  flag = false;
}

}  // namespace taman
