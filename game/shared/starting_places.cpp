/*
 * Carries points from one layout's places to another's by matching index.
 */
#include "game/shared/starting_places.h"

namespace game {

std::optional<glm::vec2> movedPlace(glm::vec2 at, const StartingPlaces& from, const StartingPlaces& to) {
  for (size_t i = 0; i < from.size(); ++i) {
    // Strictly under 1: a point 0.5 from from[2] gives to[2], one exactly 1 away does not match.
    if (glm::length(at - from[i]) < 1.0f) return to[i];
  }
  return std::nullopt;
}

void moveHomes(std::array<glm::vec3, 4>& homes, const StartingPlaces& from, const StartingPlaces& to) {
  for (glm::vec3& home : homes) {
    if (const auto at = movedPlace(glm::vec2(home), from, to)) home = {*at, home.z};
  }
}

}  // namespace game
