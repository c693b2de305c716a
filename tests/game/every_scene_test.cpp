// What holds in every scene of the collection (the frame's two screens and
// each built game of the catalogue, so a game that lands later is held to it
// too): Escape's way back, and the grown-ups' sound switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::TestApp;

namespace {

// Every scene a child or a grown-up can reach.
std::vector<std::string> everyScene() {
  std::vector<std::string> scenes{"MainMenu", "ParentalScreen"};
  for (const game::GameEntry& g : game::games()) {
    if (g.built()) scenes.emplace_back(g.scene);
  }
  return scenes;
}

struct SceneRun {
  TestApp t;
  explicit SceneRun(const std::string& scene, const std::function<void()>& before = {}) {
    GameHelper::resetForNewRun();
    game::registerScenes();
    if (before) before();
    game::installServices();
    t.app->start(scene);
    t.frames(2);
  }
  ~SceneRun() { GameHelper::resetForNewRun(); }
  void pressKey(const std::string& key) {
    Input::keyPress(key);
    t.frames(1);
    Input::keyRelease(key);
    t.frames(2);
  }
  // A child's play: taps over a grid of the whole screen (but the back
  // button's corner, so that the play stays in the scene), the frames
  // between them, and every result screen of the scene switched on.
  void play() {
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 6; ++col) {
        if (row == 3 && col == 0) continue;
        t.tap({(static_cast<float>(col) + 0.5f) * 1280.0f / 6.0f, (static_cast<float>(row) + 0.5f) * 720.0f / 4.0f});
        t.frames(5);
      }
    }
    if (SceneObject* canvas = t.find("/Canvas")) {
      for (const char* layer : {"WinLayer", "LoseLayer"}) {
        if (SceneObject* l = canvas->find(layer)) l->setActive(true);
      }
    }
    t.seconds(3.0);
    // A screen that tries an ad on the way (the painting game's new canvas) finds none loaded yet.
    Log::claim("Interstitial ad is not ready yet.");
  }
};

}  // namespace

TEST(EverySceneTest, EscapeGoesBackToTheMenuFromEveryScreenAndDoesNothingOnTheMenu) {
  for (const std::string& scene : everyScene()) {
    SCOPED_TRACE(scene);
    SceneRun run(scene);
    run.pressKey("Escape");
    EXPECT_EQ(Scenes::activeName(), "MainMenu");
    EXPECT_FALSE(quitRequested());
    Log::claim("Interstitial ad is not ready yet.");  // a back button that shows an ad has none loaded yet
  }
}

TEST(EverySceneTest, APhonesBackKeyIsEscape) {
  SceneRun run("ParentalScreen");
  run.pressKey("AC Back");
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(EverySceneTest, WithTheSoundOffNoSceneEverPlaysAndWithItOnEachOneDoes) {
  for (const std::string& scene : everyScene()) {
    SCOPED_TRACE(scene);
    {
      SceneRun on(scene);
      on.play();
      EXPECT_FALSE(playLog().empty()) << "this play sounds with the sound on";
    }
    SceneRun off(scene, [] { Prefs::setInt(GameHelper::SOUND_ON_KEY, 0); });
    off.play();
    EXPECT_TRUE(playLog().empty()) << playLog().front().clip;
  }
}
