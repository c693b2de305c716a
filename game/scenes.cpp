#include "game/scenes.h"

#include <memory>

#include "engine/platform/ads.h"
#include "game/frame/house_ads.h"
#include "game/tablet/game1_tablet_scene.h"

namespace game {

void installServices() { engine::ads::setSdk(std::make_unique<HouseAds>()); }

void registerScenes() {
  engine::Scenes::add("Game1_Tablet", buildGame1Tablet);
}

}  // namespace game
