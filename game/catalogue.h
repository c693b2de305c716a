#pragma once
// The catalogue: the games of the collection, one row each in menu
// order. It is the one list of the games: the scene registry registers the
// built ones, the main menu shows every row (a game not built yet dimmed, as
// coming soon) and the house ads advertise only built games.
//
// A game is built when its row names its scene builder. Adding a game is
// writing its room (game/NAME/) and giving its row in catalogue.cpp the
// builder and the room's name; docs/architecture.md ("Adding a game") lists
// the rest, and tests/game/catalogue_test.cpp checks each row has it.
//
// The catalogue sits at the top of game/, beside the registry, because its
// rows name the rooms' builders: it is the one file that includes rooms. The
// shared layer knows only the row's type (game/shared/game_entry.h) and is
// handed the rows.

#include <span>

#include "game/shared/game_entry.h"

namespace game {

// The collection, in menu order.
std::span<const GameEntry> games();

}  // namespace game
