// Tap to pick up, tap to put down, in the three drag games: a tap lifts a
// piece (grown, rocking) and leaves it where it is; the next tap puts it down
// where it ends, judged as a drop there (right place, wrong place, nowhere);
// a drag still works; off, a tap lifts nothing. Also the setting's stored
// values, and a lifted piece that only grows while motion is kept down.

#include <gtest/gtest.h>

#include "game/pizza/game10_pizza.h"
#include "game/pizza/game10_pizza_scene.h"
#include "game/scenes.h"
#include "game/shapes/game5_shapes.h"
#include "game/shapes/game5_shapes_scene.h"
#include "game/shared/access.h"
#include "game/shared/game_helper.h"
#include "game/shared/tap_carry.h"
#include "game/shared/wobble.h"
#include "game/sorting/game2_clasificar.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using game::TapCarry;
using testing_support::sized;
using testing_support::TestApp;

namespace {

glm::vec2 at(const SceneObject& o) { return glm::vec2(o.transform().position()); }
float tilt(const SceneObject& o) {
  const float a = game::screenAngle(o);
  return a > 180 ? a - 360 : a;
}

// A scene opened with the setting on (or off), no opening help.
struct Room {
  TestApp t;
  Room(const std::string& scene, bool tapPlace, bool lessMotion = false) : t(sized(1280, 720, 1234)) {
    GameHelper::resetForNewRun();
    GameHelper::SHOW_HELP = false;
    game::installServices();
    game::registerScenes();
    game::access::setTapToPlace(tapPlace);
    motion::setSwitchedLess(lessMotion);
    t.app->start(scene);
    t.frames(2);
    clearPlayLog();
  }
  ~Room() { GameHelper::resetForNewRun(); }
};

struct Sorting : Room {
  game::Game2_Clasificar* game;
  explicit Sorting(bool tapPlace, bool lessMotion = false) : Room("Game2_Clasificar", tapPlace, lessMotion) {
    game = t.find("/Canvas")->get<game::Game2_Clasificar>();
    t.seconds(1.1);  // the first picture flies in
    clearPlayLog();
  }
  SceneObject* picture() { return t.find("/Canvas/listTouch")->child(0); }
  SceneObject* bin(int number) { return t.find("/Canvas/listOptions/" + std::to_string(number)); }
  glm::vec2 home() { return at(*t.find("/Canvas/posIniObject")); }
  int category() { return std::stoi(picture()->name()); }
  float fill() { return t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(); }
};

}  // namespace

TEST(TapPlaceTest, SortingATapLiftsThePictureAndTheNextTapPutsItOnACard) {
  Sorting s(true);
  SceneObject* picture = s.picture();
  const glm::vec3 rest = picture->transform().localScale();
  s.t.tap(s.home());
  EXPECT_EQ(s.game->liftedPicture(), picture);
  EXPECT_TRUE(s.t.played("touch"));
  EXPECT_NEAR(picture->transform().localScale().x, rest.x * TapCarry::kLiftScale, 1e-4);
  s.t.seconds(0.2);
  EXPECT_NE(tilt(*picture), 0.0f);  // it rocks
  EXPECT_LE(std::abs(tilt(*picture)), TapCarry::kRockDegrees + 0.01f);
  EXPECT_NEAR(glm::length(at(*picture) - s.home()), 0.0f, 0.01f);  // and waits where it was

  // A wrong card: the wobble, and back at the presentation point, no longer lifted.
  s.t.tap(at(*s.bin(s.category() % 3 + 1)));
  EXPECT_TRUE(s.t.played("wrong"));
  EXPECT_EQ(s.game->liftedPicture(), nullptr);
  EXPECT_NEAR(picture->transform().localScale().x, rest.x, 1e-4);
  s.t.seconds(1.0);
  EXPECT_NEAR(glm::length(at(*picture) - s.home()), 0.0f, 0.01f);
  EXPECT_EQ(s.fill(), 0.0f);

  // A tap on nothing puts it back down where it waits.
  s.t.tap(s.home());
  ASSERT_EQ(s.game->liftedPicture(), picture);
  clearPlayLog();
  s.t.tap({10, 10});
  EXPECT_EQ(s.game->liftedPicture(), nullptr);
  EXPECT_TRUE(s.t.played("in"));
  EXPECT_FALSE(s.t.played("wrong"));
  EXPECT_EQ(game::screenAngle(*picture), 0.0f);

  // The right card takes it.
  const int b = s.category();
  s.t.tap(s.home());
  s.t.tap(at(*s.bin(b)));
  EXPECT_TRUE(s.t.played("right"));
  s.t.seconds(1.05);
  EXPECT_EQ(picture->parent(), s.bin(b));
  EXPECT_EQ(s.fill(), 0.125f);
}

TEST(TapPlaceTest, ADragStillPlacesWithTheSettingOnAndATapLiftsNothingWithItOff) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Sorting s(on);
    SceneObject* picture = s.picture();
    const int b = s.category();
    s.t.tap(s.home());
    EXPECT_EQ(s.game->liftedPicture() != nullptr, on);
    if (on) s.t.tap(s.home());  // put down again
    EXPECT_EQ(s.game->liftedPicture(), nullptr);
    s.t.drag(s.home(), at(*s.bin(b)), 8);
    EXPECT_TRUE(s.t.played("right"));
    s.t.seconds(1.05);
    EXPECT_EQ(picture->parent(), s.bin(b));
  }
}

TEST(TapPlaceTest, ShapesATappedPieceGoesToTheTappedPlaceWhenItIsItsOwn) {
  Room r("Game5_Shapes", true);
  auto* game = r.t.find("/Canvas")->get<game::Game5_Shapes>();
  SceneObject* pieces = r.t.find("/Canvas/listTouch");
  SceneObject* slots = r.t.find("/Canvas/zonaObjectes/listOptions");
  auto name = [](SceneObject* o) { return o->get<RawImage>()->textureName(); };
  SceneObject* piece = pieces->child(0);
  int own = -1, other = -1;
  for (int i = 0; i < 9; ++i) {
    if (name(slots->child(static_cast<size_t>(i))) == name(piece)) {
      own = i;
    } else if (other < 0 && slots->child(static_cast<size_t>(i))->child(0)->activeSelf()) {
      other = i;
    }
  }
  ASSERT_GE(own, 0);
  ASSERT_GE(other, 0);
  const glm::vec2 home = at(*piece);

  r.t.tap(home);
  EXPECT_EQ(game->liftedPiece(), piece);
  r.t.tap(at(*slots->child(static_cast<size_t>(other))));
  EXPECT_TRUE(r.t.played("error"));
  EXPECT_EQ(game->liftedPiece(), nullptr);
  r.t.seconds(1.0);
  EXPECT_NEAR(glm::length(at(*piece) - home), 0.0f, 0.01f);
  EXPECT_EQ(game->aciertos(), 0);

  r.t.tap(home);
  r.t.tap(at(*slots->child(static_cast<size_t>(own))));
  r.t.seconds(0.6);
  EXPECT_EQ(game->aciertos(), 1);
  EXPECT_FALSE(piece->activeSelf());
}

TEST(TapPlaceTest, PizzaOnlyTheNextPieceTappedOntoThePizzaCounts) {
  Room r("Game10_Pizza", true);
  auto* game = r.t.find("/Canvas")->get<game::Game10_Pizza>();
  SceneObject* pieces = r.t.find("/Canvas/listTouch");
  const glm::vec2 pizza = at(*r.t.find("/Canvas/Pizza/zonaContacte"));
  auto named = [&](const std::string& wanted) {
    for (size_t k = 0; k < 4; ++k)
      if (pieces->child(k)->get<Image>()->spriteName() == wanted) return pieces->child(k);
    ADD_FAILURE() << "no piece " << wanted;
    return pieces->child(0);
  };
  SceneObject* dough = named("base");
  const glm::vec2 doughHome = at(*dough);
  r.t.tap(doughHome);
  EXPECT_EQ(game->liftedPiece(), dough);
  r.t.tap(pizza);
  EXPECT_TRUE(r.t.played("error"));
  EXPECT_EQ(game->step(), 0);
  r.t.seconds(1.0);
  EXPECT_NEAR(glm::length(at(*dough) - doughHome), 0.0f, 0.01f);

  SceneObject* plate = named("plat");
  r.t.tap(at(*plate));
  EXPECT_EQ(game->liftedPiece(), plate);
  r.t.tap(pizza);
  EXPECT_EQ(game->step(), 1);
  EXPECT_FALSE(plate->activeSelf());
}

TEST(TapPlaceTest, WithLessMotionALiftedPieceGrowsWithoutRocking) {
  Sorting s(true, true);
  s.t.tap(s.home());
  ASSERT_EQ(s.game->liftedPicture(), s.picture());
  s.t.seconds(0.4);
  EXPECT_EQ(game::screenAngle(*s.picture()), 0.0f);
  EXPECT_GT(s.picture()->transform().localScale().x, 1.0f);
}

TEST(TapPlaceTest, StoredSwitchValuesOutOfRangeReadAsTheirDefaults) {
  TestApp t(sized(640, 480));
  Prefs::setInt(game::access::kTapPlaceKey, 7);
  EXPECT_FALSE(game::access::tapToPlace());
  EXPECT_TRUE(Log::claim("stored ACCESS_TAP_PLACE = 7 is neither 0 nor 1"));
  for (int ms : {0, 999, 4001, -5}) {
    Prefs::setInt(game::access::kSwitchMsKey, ms);
    EXPECT_EQ(game::access::switchMs(), 1500) << ms;
    EXPECT_TRUE(Log::claim("is not between 1000 and 4000")) << ms;
  }
  game::access::setSwitchMs(9000);
  EXPECT_EQ(game::access::switchMs(), 4000);
  // The grown-ups' choices: 1 s to 4 s and round again, the default going on to 2 s.
  EXPECT_EQ(game::access::nextSwitchMs(1500), 2000);
  EXPECT_EQ(game::access::nextSwitchMs(3000), 4000);
  EXPECT_EQ(game::access::nextSwitchMs(4000), 1000);
}
