// OneShotSound: how the shell's own screens (the parents' corner, the rest screen) play a tap or
// a goodbye. The audio folder builds on the shell, so the shell does not call its clip player:
// the audio folder installs it here when the program starts.
#pragma once

#include "platform/Math.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class World;

using OneShotPlayer = void (*)(World& world, AudioClipRef clip, Vector3 position, float volume);

// Installs the player. Until one is, PlayOneShot plays nothing.
void SetOneShotPlayer(OneShotPlayer player) noexcept;
// Plays `clip` once at `position` with `volume`.
void PlayOneShot(World& world, AudioClipRef clip, Vector3 position, float volume);

}  // namespace taman
