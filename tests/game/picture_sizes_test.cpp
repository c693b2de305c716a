// Every picture is drawn no larger than its source on the largest screen a
// child plays on, 2400×1080 (a phone of 800×360 at pixel ratio 3, or a big
// tablet): each scene is played a little with the drawing measured (its first
// screen and help, a tap, its result screen, and a house ad over the menu),
// and no picture may be enlarged by more than 2 %.

#include <gtest/gtest.h>

#include <set>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/shared/house_ads.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {
constexpr int kWidth = 2400, kHeight = 1080;
constexpr float kLargest = 1.02f;

// Pictures that are stretched on purpose: plain colours and one-way blends,
// which look the same at any size.
const std::set<std::pair<std::string, std::string>> kStretched{
    {"Game6_Breakout", "wall"},         // a plain violet
    {"Game6_Breakout", "floor"},        // a plain band under a thin stripe
    {"Game8_Guess", "background"},      // a top-to-bottom blend
};
}  // namespace

TEST(PictureSizesTest, NoPictureIsDrawnLargerThanItsSourceOnA2400x1080Screen) {
  std::vector<std::string> scenes{"MainMenu", "ParentalScreen"};
  for (const game::GameEntry& g : game::games())
    if (g.built()) scenes.push_back(g.scene);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    TestApp t(testing_support::sized(kWidth, kHeight));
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
    t.tap({kWidth * 0.5f, kHeight * 0.5f});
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
      if (kStretched.count({scene, picture})) continue;
      EXPECT_LE(enlargement, kLargest) << picture << " is drawn " << enlargement << " times its size";
    }
    Log::claim("Interstitial ad is not ready yet.");
  }
}
