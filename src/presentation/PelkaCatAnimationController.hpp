// PelkaCatAnimationController: the cat, which behaves as every HappyCharacter does.
#pragma once

#include "presentation/AyamAnimatorController.hpp"

namespace taman {

class PelkaCatAnimationController final : public HappyCharacter {};

}  // namespace taman
