#include "game/scenes.h"

#include "game/frame/frame_scenes.h"

namespace game {

void registerScenes() {
  engine::Scenes::add("MainMenu", buildMainMenu);
  engine::Scenes::add("ParentalScreen", buildParentalScreen);
}

}  // namespace game
