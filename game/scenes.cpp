#include "game/scenes.h"

#include "game/shapes/game5_shapes_scene.h"

namespace game {

void registerScenes() {
  engine::Scenes::add("Game5_Shapes", buildGame5Shapes);
}

}  // namespace game
