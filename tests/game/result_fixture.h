#pragma once
// A small game scene with nothing but a canvas, a back button and a win
// layer made by buildWinLayer, for the result-screen and ad tests, beside the
// collection's own scenes (the exit button goes to the real main menu). The
// house ads provider is installed fresh.

#include <memory>
#include <string>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/shared/house_ads.h"
#include "game/shared/ui_build.h"
#include "game/shared/win_layer.h"
#include "game/shared/win_script.h"
#include "game/scenes.h"
#include "support/test_app.h"

namespace testing_support {

struct ResultFixture {
  static constexpr const char* kScene = "ResultFixture";

  explicit ResultFixture(game::WinLayerOptions options = {}, bool adExit = false) {
    game::GameHelper::resetForNewRun();
    game::WinScript::SCORE = 0;
    auto house = std::make_unique<game::HouseAds>(game::games());
    ads = house.get();
    engine::ads::setSdk(std::move(house));
    game::registerScenes();
    // An ad as soon as one has loaded: the pause between ads has tests of its own.
    engine::Settings::setNumber("ad_first_pause_seconds", 0);
    engine::Settings::setNumber("ad_pause_seconds", 0);
    t.loadBuilt(kScene, [options, adExit](engine::Scene& s) {
      engine::SceneObject& canvas = game::ui::canvas(s);
      game::ui::backButton(canvas, adExit);
      game::buildWinLayer(canvas, options);
    });
    t.frames(1);
  }
  ~ResultFixture() {
    game::GameHelper::resetForNewRun();
    game::WinScript::SCORE = 0;
  }

  engine::SceneObject* layer() { return t.find("/Canvas/WinLayer"); }
  game::WinScript& win() { return *layer()->get<game::WinScript>(); }
  void switchOn() { layer()->setActive(true); }
  bool active(const std::string& pathInLayer) {
    engine::SceneObject* o = t.find("/Canvas/WinLayer/" + pathInLayer);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& pathInLayer) {
    engine::SceneObject* o = t.find("/Canvas/WinLayer/" + pathInLayer);
    engine::Text* txt = o ? o->get<engine::Text>() : nullptr;
    return txt ? txt->text() : "<no text>";
  }
  void click(const std::string& pathInLayer) { t.click("/Canvas/WinLayer/" + pathInLayer); }
  static int logged(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::Log::captured()) n += line.text.find(text) != std::string::npos;
    return n;
  }

  TestApp t;
  game::HouseAds* ads = nullptr;
};

}  // namespace testing_support
