#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game4_KidsPinball": the children's pinball table.
void buildGame4KidsPinball(engine::Scene& scene);

}  // namespace game
