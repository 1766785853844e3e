#include "letters/PlayerMovePointClick.hpp"

#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"
#include "platform/ui/Camera.hpp"

namespace taman {

void PlayerMovePointClick::Describe(TypeBuilder<PlayerMovePointClick>& t) {
  t.Field("playerGo", &PlayerMovePointClick::playerGo);
  t.Field("angle", &PlayerMovePointClick::angle);
}
TAMAN_REGISTER_COMPONENT(PlayerMovePointClick);

void PlayerMovePointClick::OnMouseDown() {
  const Vector2 screen = world().input().state().pointerPosition;
  SwimTo(Camera::Main(world()).ScreenToWorldPoint(screen));
}

void PlayerMovePointClick::SwimTo(Vector3 worldPoint) {
  SceneObject* player = playerGo.get();
  if (!player) return;
  const Vector3 destination{worldPoint.x, worldPoint.y, 0};
  TweenSystem& tweens = world().tweens();
  tweens.Pause(*player);  // a move in progress stops where it is
  tweens.MoveToAtSpeed(*player, destination, kSwimSpeed);
  const Vector3 d = destination - player->position();
  angle = std::atan2(d.y, d.x) * kRad2Deg;
  player->SetEulerAngles(Heading(d));
}

Vector3 PlayerMovePointClick::Heading(Vector3 d) noexcept {
  const float a = std::atan2(d.y, d.x) * kRad2Deg;
  // Swimming left the character is also turned over about its own x axis, so it is not upside
  // down; straight up or down (d.x == 0) counts as right.
  return d.x < 0 ? Vector3{-180, 0, -a} : Vector3{0, 0, a};
}

}  // namespace taman
