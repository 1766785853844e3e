/*
 * Registers the Mood names and the Probe component with the type registry, so that scene files can
 * set Probe's fields and event lists can call its operations by name.
 */
#include "Probe.hpp"

namespace taman::testing {

TAMAN_REGISTER_ENUM(Mood, {{"calm", 0}, {"busy", 1}});

void Probe::Describe(TypeBuilder<Probe>& t) {
  t.Field("number", &Probe::number)
      .Field("level", &Probe::level)
      .Field("flag", &Probe::flag)
      .Field("label", &Probe::label)
      .Field("mood", &Probe::mood)
      .Field("offset", &Probe::offset)
      .Field("tint", &Probe::tint)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("spawnTemplate", &Probe::spawnTemplate)
      .Field("words", &Probe::words)
      .Field("entries", &Probe::entries)
      .Field("onFire", &Probe::onFire)
      .Field("spawnOnUpdate", &Probe::spawnOnUpdate)
      .Field("minimum", &Probe::minimum);
  t.Operation("Ping", &Probe::Ping);
  t.Operation("Say", &Probe::Say);
  // Add is overloaded, so each cast picks the member meant. Both go in under one name, and the
  // number of arguments in an event entry decides which runs.
  t.Operation("Add", static_cast<void (Probe::*)(int)>(&Probe::Add));
  t.Operation("Add", static_cast<void (Probe::*)(int, int)>(&Probe::Add));
  t.Operation("SetLevel", &Probe::SetLevel);
}
TAMAN_REGISTER_COMPONENT(Probe);

}  // namespace taman::testing
