#pragma once
// A row of the collection's catalogue: what the menu, the house ads and the
// result screen need to know of a game. The rows themselves are listed once,
// in game/catalogue.cpp, the one file that knows every room; the shared
// layer's scenes are handed them (buildMainMenu, HouseAds).

#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/world.h"

namespace game {

struct GameEntry {
  int number;              // its place on the menu and in the ads, from 1, in menu order
  const char* scene;       // the scene's name, as the result screen reloads it
  const char* picture;     // the menu button (held, it sinks and darkens); the house ad's card shows it from "ads/" at its size
  engine::Color adColour;  // the house ad card's background
  void (*build)(engine::Scene&);  // the scene builder; null while the game is not built
  // Its room, the folder under game/ whose name its pictures and sounds, its
  // test and its scripts go by (docs/architecture.md, "Adding a game").
  const char* room = "";
  // Its biggest pictures (the backdrop, the first picture set), which the menu
  // has decoded ahead while the game is a likely next one (main_menu.h).
  std::span<const char* const> pictures = {};

  bool built() const { return build != nullptr; }
};

// The row of game `number`, or null.
const GameEntry* findGame(std::span<const GameEntry> catalogue, int number);
// The row whose scene is `scene`, or null.
const GameEntry* findGame(std::span<const GameEntry> catalogue, std::string_view scene);

}  // namespace game
