#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game6_Breakout": the brick breaking game.
void buildGame6Breakout(engine::Scene& scene);

}  // namespace game
