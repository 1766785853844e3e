/*
 * Removes the component's own object through the world, either at once or from a routine that
 * waits first. Both delayed overloads end in the same routine; the one without an argument passes
 * kDefaultWait.
 */
#include "shell/Destroyer.hpp"

#include "platform/World.hpp"

namespace taman {

void Destroyer::Describe(TypeBuilder<Destroyer>& t) {
  t.Operation("DestroyerItself", &Destroyer::DestroyerItself);
  // The casts pick one overload each, since a bare member pointer would be ambiguous.
  t.Operation("DestroyerItselfAfterFewSecond",
              static_cast<void (Destroyer::*)()>(&Destroyer::DestroyerItselfAfterFewSecond));
  t.Operation("DestroyerItselfAfterFewSecond",
              static_cast<void (Destroyer::*)(float)>(&Destroyer::DestroyerItselfAfterFewSecond));
}
TAMAN_REGISTER_COMPONENT(Destroyer);

void Destroyer::DestroyerItself() { world().Destroy(object()); }

void Destroyer::DestroyerItselfAfterFewSecond() { StartRoutine(IEDestroyAfter(kDefaultWait)); }

void Destroyer::DestroyerItselfAfterFewSecond(float second) {
  StartRoutine(IEDestroyAfter(second));
}

TimedRoutine Destroyer::IEDestroyAfter(double seconds) {
  co_await Wait(seconds);
  world().Destroy(object());
}

}  // namespace taman
