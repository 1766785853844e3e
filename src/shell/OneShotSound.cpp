#include "shell/OneShotSound.hpp"

#include <utility>

namespace taman {
namespace {
// Constant-initialised, so an installer running from another file's static initialiser finds it.
OneShotPlayer installed = nullptr;
}  // namespace

void SetOneShotPlayer(OneShotPlayer player) noexcept { installed = player; }

void PlayOneShot(World& world, AudioClipRef clip, Vector3 position, float volume) {
  if (installed) installed(world, std::move(clip), position, volume);
}

}  // namespace taman
