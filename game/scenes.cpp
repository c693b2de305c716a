#include "game/scenes.h"

namespace game {

void registerScenes() {}

}  // namespace game
