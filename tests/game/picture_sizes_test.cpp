// Every picture is drawn no larger than its source on the largest screens a
// child plays on, 2400×1080 and the same phone held upright (800×360 at pixel
// ratio 3), nor than the two-thirds copies of the big ones that a screen of
// 1280×720 decodes instead: each scene is played a little with the drawing measured (its first
// screen and help, a tap, its result screen, and a house ad over the menu),
// and no picture may be enlarged by more than 2 %, but for those named below.

#include <gtest/gtest.h>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/shared/house_ads.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {
constexpr float kLargest = 1.02f;

struct Exception {
  bool upright;  // on the upright screen only
  const char* scene;
  const char* picture;  // the picture's name, or the start of it
};
// Pictures that may be drawn larger than they are.
constexpr Exception kExceptions[] = {
    // Stretched on purpose: plain colours and one-way blends look the same at any size.
    {false, "Game6_Breakout", "wall"},     // a plain violet
    {false, "Game6_Breakout", "floor"},    // a plain band under a thin stripe
    {false, "Game8_Guess", "background"},  // a top-to-bottom blend
    // Upright, a landscape backdrop covers a screen twice as tall as it is
    // wide: sources for that would be 4267×2400.
    {true, "Game2_Clasificar", "background"},
    {true, "Game7_Maze", "background"},
    {true, "Game10_Pizza", "background"},
    {true, "Game5_Shapes", "game5_level"},
    {true, "MainMenu", "game5_level"},
    {true, "Game9_Mole", "sky"},
    // Upright, the page to paint on is made at the page's own 1080 rows.
    {true, "Game3_PaintNumbers", "painting"},
    // Upright, the hidden picture grows to 794 units: 800-pixel sources for the
    // thirty pictures would hold 77 MB while the game is played.
    {true, "Game8_Guess", "animals_"},
    {true, "Game8_Guess", "casa_"},
    {true, "Game8_Guess", "llocs_"},
};

bool excepted(bool upright, const std::string& scene, const std::string& picture) {
  for (const Exception& e : kExceptions)
    if ((!e.upright || upright) && scene == e.scene && picture.rfind(e.picture, 0) == 0) return true;
  return false;
}

// Plays a scene a little on the screen and checks every picture it drew.
void checkScene(const std::string& scene, int width, int height) {
  const bool upright = height > width;
  SCOPED_TRACE(scene + " at " + std::to_string(width) + "x" + std::to_string(height));
  TestApp t(testing_support::sized(width, height));
  game::GameHelper::resetForNewRun();
  game::installServices();
  game::registerScenes();
  t.app->renderer()->measureEnlargements(true);
  t.app->start(scene);
  // Drawn twice a second while it plays.
  auto look = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 2); ++i) {
      t.seconds(0.5);
      t.app->draw();
    }
  };
  look(1.0);
  // A tap in the middle; not on the menu, whose middle is a game's button when
  // its grid has an odd number of columns: that game would be measured under
  // the menu's name.
  if (scene != "MainMenu") t.tap({static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f});
  look(2.0);
  if (SceneObject* layer = t.find("/Canvas/WinLayer")) {
    layer->setActive(true);
    look(6.0);
  }
  if (scene == "MainMenu") {
    game::HouseAdCard::open(game::games()[0]);
    look(1.0);
  }
  for (const auto& [picture, enlargement] : t.app->renderer()->enlargements()) {
    if (excepted(upright, scene, picture)) continue;
    EXPECT_LE(enlargement, kLargest) << picture << " is drawn " << enlargement << " times its size";
  }
  Log::claim("Interstitial ad is not ready yet.");
}

}  // namespace

TEST(PictureSizesTest, NoPictureIsDrawnLargerThanItsSourceOnA2400x1080ScreenEitherWayUpNorThanItsCopyAt1280x720) {
  std::vector<std::string> scenes{"MainMenu", "ParentalScreen"};
  for (const game::GameEntry& g : game::games())
    if (g.built()) scenes.push_back(g.scene);
  for (const auto& [width, height] : {std::pair{2400, 1080}, std::pair{1080, 2400}, std::pair{1280, 720}})
    for (const std::string& scene : scenes) checkScene(scene, width, height);
}
