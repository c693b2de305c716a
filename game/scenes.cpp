#include "game/scenes.h"

#include <memory>

#include "engine/platform/ads.h"
#include "game/frame/house_ads.h"

namespace game {

void installServices() { engine::ads::setSdk(std::make_unique<HouseAds>()); }

void registerScenes() {}

}  // namespace game
