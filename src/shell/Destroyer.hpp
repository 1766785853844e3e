// Destroyer: lets an object remove itself, at once or after a short wait, from a button press or
// an animation event. A pending wait simply ends if the object goes earlier by other means.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Destroyer : public Component {
 public:
  static void Describe(TypeBuilder<Destroyer>& t);

  static constexpr float kDefaultWait = 0.3f;

  void DestroyerItself();
  void DestroyerItselfAfterFewSecond();
  void DestroyerItselfAfterFewSecond(float second);

 private:
  TimedRoutine IEDestroyAfter(double seconds);
};

}  // namespace taman
