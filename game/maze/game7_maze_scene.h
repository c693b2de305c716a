#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game7_Maze": the garden maze.
void buildGame7Maze(engine::Scene& scene);

}  // namespace game
