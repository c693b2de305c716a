#pragma once
// The catalogue: the twelve games of the collection, one row each in menu
// order. It is the one list of the games: the scene registry registers the
// built ones, the main menu shows every row (a game not built yet dimmed, as
// coming soon) and the house ads advertise only built games.
//
// A game is built when its row names its scene builder. Adding a game is
// writing its room (game/NAME/) and giving its row in catalogue.cpp the
// builder; nothing else lists the games.
//
// The catalogue sits at the top of game/, beside the registry, because its
// rows name the rooms' builders; the frame reads it through this header,
// which knows no room.

#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/world.h"

namespace game {

struct GameEntry {
  int number;                      // its place on the menu and in the ads, 1 to 12
  const char* scene;               // the scene's name, as the result screen reloads it
  const char* picture;             // the menu button ("_pressed" is added for the held look); the house ad's card shows it from "ads/" at its size
  engine::Color adColour;          // the house ad card's background
  void (*build)(engine::Scene&);   // the scene builder; null while the game is not built

  bool built() const { return build != nullptr; }
};

// The collection, in menu order.
std::span<const GameEntry> games();

// The row of game `number`, or null.
const GameEntry* findGame(std::span<const GameEntry> catalogue, int number);
// The row whose scene is `scene`, or null.
const GameEntry* findGame(std::span<const GameEntry> catalogue, std::string_view scene);

}  // namespace game
