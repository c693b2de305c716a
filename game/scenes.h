#pragma once

namespace game {

// Installs the platform services the games rely on beyond the engine's own
// (the ads provider) and applies the grown-ups' sound switch, once the
// preferences are open and before the first scene.
void installServices();

// Registers the builders of the shared layer's scenes and of every built game of the
// catalogue, and tells the preferences store which keys are the collection's own.
void registerScenes();

}  // namespace game
