/*
 * Leaves the scene when its button is clicked, with an optional interstitial requested at start.
 */
#include "game/frame/exit.h"

#include "game/frame/game_helper.h"

namespace game {

using namespace engine;

void Exit::awake() {
  if (auto* button = get<Button>()) button->addOnClick([this] { onTouchExit(); });
}

void Exit::start() {
  if (showIntestitial) GameHelper::RequestInterstitial();
}

void Exit::onTouchExit() {
  if (showIntestitial) GameHelper::ShowIntestitial();
  // toMainMenu wins if both flags are set; sceneName needs both false.
  if (toMainMenu) {
    Scenes::load("MainMenu");
  } else if (toExitApp) {
    platform().quit();
  } else {
    Scenes::load(sceneName);
  }
}

}  // namespace game
