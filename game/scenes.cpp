#include "game/scenes.h"

#include <memory>

#include "engine/platform/ads.h"
#include "game/catalogue.h"
#include "game/shared/shared_scenes.h"
#include "game/shared/game_helper.h"
#include "game/shared/house_ads.h"

namespace game {

void installServices() {
  engine::ads::setSdk(std::make_unique<HouseAds>(games()));
  // The grown-ups' sound switch holds from the first scene on, in every scene.
  GameHelper::applySoundPreference();
}

void registerScenes() {
  // The collection's own preferences stay whatever else a damaged file holds.
  engine::Prefs::keepAlways([](std::string_view key) { return GameHelper::ownsPreference(key, games()); });
  engine::Scenes::add("MainMenu", [](engine::Scene& scene) { buildMainMenu(scene, games()); });
  engine::Scenes::add("ParentalScreen", buildParentalScreen);
  for (const GameEntry& game : games()) {
    if (game.built()) engine::Scenes::add(game.scene, game.build);
  }
}

}  // namespace game
