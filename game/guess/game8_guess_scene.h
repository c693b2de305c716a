#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game8_Guess": the hidden picture under its tiles, the
// four option cards, the progress star, sounds and the win layer.
void buildGame8Guess(engine::Scene& scene);

}  // namespace game
