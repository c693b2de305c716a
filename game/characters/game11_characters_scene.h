#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game11_Characters": the three drums of character parts
// seen through a perspective camera, the sample, the progress star, the help
// button, sounds and the win layer.
void buildGame11Characters(engine::Scene& scene);

}  // namespace game
