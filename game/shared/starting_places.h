#pragma once
// The starting places of a game's pieces (the pizza builder's boards, the
// shapes puzzle's tray) move when the screen turns and the game lays itself out
// again. A piece resting on an old place, and a piece's home there, go to the
// same place of the new layout; a piece on its way (dragged, sliding) is left
// where it is.

#include <array>
#include <optional>

#include <glm/glm.hpp>

namespace game {

using StartingPlaces = std::array<glm::vec2, 4>;

// The new place of a point that stands on one of the old places (within a
// pixel), or nothing.
std::optional<glm::vec2> movedPlace(glm::vec2 at, const StartingPlaces& from, const StartingPlaces& to);

// Moves each home that stood on an old place to its new one, keeping its depth.
void moveHomes(std::array<glm::vec3, 4>& homes, const StartingPlaces& from, const StartingPlaces& to);

}  // namespace game
