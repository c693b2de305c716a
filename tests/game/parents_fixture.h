#pragma once
// The grown-ups' screen started on its own in a headless app, in a language
// (0 English, 1 Spanish, 2 Portuguese), for the tests of its pages. The run's
// settings start from their defaults and are put back after.

#include <string>
#include <utility>

#include "game/scenes.h"
#include "game/shared/game_helper.h"
#include "support/test_app.h"

namespace testing_support {

struct ParentsFixture {
  TestApp t;
  explicit ParentsFixture(int idioma = 0, engine::AppOptions options = sized(1280, 720)) : t(std::move(options)) {
    game::GameHelper::resetForNewRun();
    game::GameHelper::IDIOMA = idioma;
    game::registerScenes();
    t.app->start("ParentalScreen");
    t.frames(1);
  }
  ~ParentsFixture() { game::GameHelper::resetForNewRun(); }
  std::string text(const std::string& path) { return t.find(path)->get<engine::Text>()->text(); }
};

}  // namespace testing_support
