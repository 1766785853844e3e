#include "letters/ReturnWhenOffScreen.hpp"

#include "letters/MiniGameKumpulHuruf.hpp"

namespace taman {

void ReturnWhenOffScreen::Describe(TypeBuilder<ReturnWhenOffScreen>& t) { DescribeMargin(t); }
TAMAN_REGISTER_COMPONENT(ReturnWhenOffScreen);

void ReturnWhenOffScreen::LateUpdate() {
  SceneObject& o = object();
  const Vector3 p = o.position();
  if (p.x < leaveX()) {
    o.SetPosition({returnX(), p.y, p.z});
    // A letter that got past the child: the word was not caught at the first try.
    if (const Ref<MiniGameKumpulHuruf> game = MiniGameKumpulHuruf::Instance())
      ++game->lettersMissed;
  }
}

}  // namespace taman
