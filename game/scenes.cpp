#include "game/scenes.h"

#include "engine/engine.h"
#include "game/sorting/game2_clasificar_scene.h"

namespace game {

void registerScenes() { engine::Scenes::add("Game2_Clasificar", buildGame2Clasificar); }

}  // namespace game
