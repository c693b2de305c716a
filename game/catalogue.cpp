#include "game/catalogue.h"

#include "game/breakout/game6_breakout_scene.h"
#include "game/characters/game11_characters_scene.h"
#include "game/colors/game12_colors_scene.h"
#include "game/guess/game8_guess_scene.h"
#include "game/maze/game7_maze_scene.h"
#include "game/mole/game9_mole_scene.h"
#include "game/paint/game3_paint_numbers_scene.h"
#include "game/pizza/game10_pizza_scene.h"
#include "game/pinball/game4_kids_pinball_scene.h"
#include "game/shapes/game5_shapes_scene.h"
#include "game/sorting/game2_clasificar_scene.h"
#include "game/tablet/game1_tablet_scene.h"

namespace game {

using engine::hex;

namespace {

// Each game's biggest pictures, which the menu decodes ahead (GameEntry::pictures).
constexpr const char* kTabletPictures[] = {"tablet/body", "tablet/pad", "tablet/display"};
constexpr const char* kSortingPictures[] = {"sorting/background", "animals/1", "animals/2", "animals/3"};
constexpr const char* kPaintPictures[] = {"paint/panel", "paint/palette"};
constexpr const char* kShapesPictures[] = {"game5_level1", "shapes/tray"};
constexpr const char* kBreakoutPictures[] = {"breakout/card"};
constexpr const char* kMazePictures[] = {"maze/background", "maze/card"};
constexpr const char* kGuessPictures[] = {"guess/frame"};
constexpr const char* kMolePictures[] = {"mole/sky", "mole/go", "mole/ready"};
constexpr const char* kPizzaPictures[] = {"pizza/background",   "pizza/spot",         "pizza/plat",      "pizza/base",
                                          "pizza/layer_tomato", "pizza/layer_cheese", "pizza/layer_cut", "pizza/bites"};
constexpr const char* kCharactersPictures[] = {"characters/card_frame", "characters/card"};
constexpr const char* kColorsPictures[] = {"colors/swipe"};

// One row a game, each under its own comment line, so that two rooms landing
// at once change lines that do not touch.
constexpr GameEntry kGames[] = {
    // 1 · the toy tablet: numbers and colours, notes and a telephone, animals and vehicles
    {1, "Game1_Tablet", "menu/game1", hex(0x2f80ed), buildGame1Tablet, "tablet", kTabletPictures},
    // 2 · sorting pictures into three bins
    {2, "Game2_Clasificar", "menu/game2", hex(0x27ae60), buildGame2Clasificar, "sorting", kSortingPictures},
    // 3 · finger painting on number pictures and plain canvases
    {3, "Game3_PaintNumbers", "menu/game3", hex(0xeb5757), buildGame3PaintNumbers, "paint", kPaintPictures},
    // 4 · a pinball table, one ball, no losing
    {4, "Game4_KidsPinball", "menu/game4", hex(0x9b51e0), buildGame4KidsPinball, "pinball"},
    // 5 · the shapes puzzle: each picture into its place
    {5, "Game5_Shapes", "menu/game5", hex(0xf2994a), buildGame5Shapes, "shapes", kShapesPictures},
    // 6 · breakout
    {6, "Game6_Breakout", "menu/game6", hex(0x219e9e), buildGame6Breakout, "breakout", kBreakoutPictures},
    // 7 · a maze steered by finger or by tilting
    {7, "Game7_Maze", "menu/game7", hex(0x6f5cd6), buildGame7Maze, "maze", kMazePictures},
    // 8 · guessing a picture hidden under tiles
    {8, "Game8_Guess", "menu/game8", hex(0xe0477d), buildGame8Guess, "guess", kGuessPictures},
    // 9 · whack-a-mole
    {9, "Game9_Mole", "menu/game9", hex(0x7aa83a), buildGame9Mole, "mole", kMolePictures},
    // 10 · building a pizza in ten steps
    {10, "Game10_Pizza", "menu/game10", hex(0xe2574c), buildGame10Pizza, "pizza", kPizzaPictures},
    // 11 · turning rows of character parts into a shown character
    {11, "Game11_Characters", "menu/game11", hex(0x3d7be0), buildGame11Characters, "characters", kCharactersPictures},
    // 12 · coloured balls along conveyor lanes to the figure of their colour
    {12, "Game12_Colors", "menu/game12", hex(0xd9a400), buildGame12Colors, "colors", kColorsPictures},
};

}  // namespace

std::span<const GameEntry> games() { return kGames; }

}  // namespace game
