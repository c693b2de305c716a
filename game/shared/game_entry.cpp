/*
 * Searches the catalogue in order for the first matching row; the pointer returned is into the
 * caller's rows and lasts only as long as they do.
 */
#include "game/shared/game_entry.h"

#include <algorithm>

namespace game {

const GameEntry* findGame(std::span<const GameEntry> catalogue, int number) {
  const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const GameEntry& g) { return g.number == number; });
  return it == catalogue.end() ? nullptr : &*it;
}

const GameEntry* findGame(std::span<const GameEntry> catalogue, std::string_view scene) {
  // The string_view makes this compare characters, not addresses.
  const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const GameEntry& g) { return g.scene == scene; });
  return it == catalogue.end() ? nullptr : &*it;
}

}  // namespace game
