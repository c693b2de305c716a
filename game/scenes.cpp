#include "game/scenes.h"

namespace game {

void installServices() {}

void registerScenes() {}

}  // namespace game
