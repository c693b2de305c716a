#pragma once

namespace game {

// Registers the builders of every scene of the collection.
void registerScenes();

}  // namespace game
