#include "game/scenes.h"

#include <memory>

#include "engine/platform/ads.h"
#include "game/frame/frame_scenes.h"
#include "game/frame/house_ads.h"
#include "game/paint/game3_paint_numbers_scene.h"
#include "game/shapes/game5_shapes_scene.h"
#include "game/sorting/game2_clasificar_scene.h"
#include "game/tablet/game1_tablet_scene.h"

namespace game {

void installServices() { engine::ads::setSdk(std::make_unique<HouseAds>()); }

void registerScenes() {
  engine::Scenes::add("MainMenu", buildMainMenu);
  engine::Scenes::add("ParentalScreen", buildParentalScreen);
  engine::Scenes::add("Game1_Tablet", buildGame1Tablet);
  engine::Scenes::add("Game2_Clasificar", buildGame2Clasificar);
  engine::Scenes::add("Game3_PaintNumbers", buildGame3PaintNumbers);
  engine::Scenes::add("Game5_Shapes", buildGame5Shapes);
}

}  // namespace game
