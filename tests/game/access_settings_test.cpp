// The access settings: the grown-ups' page that changes and keeps them, less
// motion (the family's switch or the device's wish), and the second cue that
// goes with every colour that decides something.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/colors/game12_colors.h"
#include "game/scenes.h"
#include "game/shared/access.h"
#include "game/shared/colour_cues.h"
#include "game/shared/game_helper.h"
#include "parents_fixture.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

// The grown-ups' screen with its access page open.
struct Parents : testing_support::ParentsFixture {
  // The page is already open when the constructor returns, which setting() and click() count on.
  // `idioma` picks the language of the run: the tests below read English for 0, Spanish for 1 and
  // Portuguese for 2.
  explicit Parents(int idioma = 0, AppOptions options = sized(1280, 720)) : ParentsFixture(idioma, std::move(options)) {
    t.click("/Canvas/BtnAccess");
  }
  // Reads the button's label, so the tests check what the family sees; stored values are checked
  // apart, through Prefs.
  std::string setting(const std::string& button) { return text("/Canvas/AccessLayer/Settings/" + button + "/Text"); }
  void click(const std::string& button) { t.click("/Canvas/AccessLayer/Settings/" + button); }
};

}  // namespace

TEST(AccessSettingsTest, EachButtonChangesItsSettingKeepsItAndSaysSo) {
  // Declared outside the inner block so that the folder outlives the first app: the second one can
  // then find the settings only by reading back what was kept.
  testing_support::TempDir prefs;
  AppOptions o = sized(1280, 720);
  o.prefsDir = prefs.path;
  {
    Parents p(0, o);
    ASSERT_TRUE(p.t.find("/Canvas/AccessLayer")->activeSelf());
    EXPECT_EQ(p.setting("BtnTapPlace"), "Tap to pick up, tap to put down: off");
    EXPECT_EQ(p.setting("BtnLessMotion"), "Less motion: off");
    EXPECT_EQ(p.setting("BtnSwitch"), "One-switch play: off");
    EXPECT_EQ(p.setting("BtnSwitchMs"), "One switch: a step every 1.5 s");
    // The interval is pressed twice on purpose, to go from 1.5 s to 3 s. Counting the log around
    // each press proves that it makes one sound, not none or two.
    for (const char* b : {"BtnTapPlace", "BtnLessMotion", "BtnSwitch", "BtnSwitchMs", "BtnSwitchMs"}) {
      const size_t before = playLog().size();
      p.click(b);
      ASSERT_EQ(playLog().size(), before + 1) << b;
      EXPECT_EQ(playLog().back().clip, "click") << b;
    }
    EXPECT_EQ(p.setting("BtnTapPlace"), "Tap to pick up, tap to put down: on");
    EXPECT_EQ(p.setting("BtnLessMotion"), "Less motion: on");
    EXPECT_EQ(p.setting("BtnSwitch"), "One-switch play: on");
    EXPECT_EQ(p.setting("BtnSwitchMs"), "One switch: a step every 3 s");
    p.click("BtnClose");
    EXPECT_FALSE(p.t.find("/Canvas/AccessLayer")->activeSelf());
  }
  Parents p(0, o);  // the next run
  // Switches are kept as 1 or 0 and the interval in milliseconds, so "3 s" on the button is 3000
  // here.
  EXPECT_EQ(Prefs::getInt(game::access::kTapPlaceKey), 1);
  EXPECT_EQ(Prefs::getInt(motion::kLessMotionKey), 1);
  EXPECT_EQ(Prefs::getInt(game::access::kSwitchKey), 1);
  EXPECT_EQ(Prefs::getInt(game::access::kSwitchMsKey), 3000);
  EXPECT_EQ(p.setting("BtnSwitchMs"), "One switch: a step every 3 s");
  // Two more presses from 3 s end at 1 s, so the choices go round to the short ones instead of
  // stopping at the longest.
  p.click("BtnSwitchMs");
  p.click("BtnSwitchMs");
  EXPECT_EQ(p.setting("BtnSwitchMs"), "One switch: a step every 1 s");
  p.click("BtnTapPlace");
  EXPECT_EQ(Prefs::getInt(game::access::kTapPlaceKey), 0);
}

// Each language needs a fresh Parents, as it is given at construction. The same title must stand
// on the button and at the head of the page, and the interval is written with a decimal comma,
// "1,5".
TEST(AccessSettingsTest, ThePageSpeaksTheLanguageOfTheRun) {
  struct Case {
    int language;
    const char *title, *tap, *interval;
  };
  for (const Case& c :
       {Case{1, "Accesibilidad", "Tocar para coger y tocar para soltar: no", "Pulsador: un paso cada 1,5 s"},
        Case{2, "Acessibilidade", "Tocar para pegar e tocar para soltar: desligado", "Acionador: um passo a cada 1,5 s"}}) {
    Parents p(c.language);
    EXPECT_EQ(p.t.find("/Canvas/BtnAccess/Text")->get<Text>()->text(), c.title);
    EXPECT_EQ(p.t.find("/Canvas/AccessLayer/Title")->get<Text>()->text(), c.title);
    EXPECT_EQ(p.setting("BtnTapPlace"), c.tap);
    EXPECT_EQ(p.setting("BtnSwitchMs"), c.interval);
  }
}

TEST(AccessSettingsTest, ADeviceThatAsksForLessMotionGetsItAndThePageSaysWhy) {
  // Parents opens the page while it is being built, so this test starts the screen by hand, after
  // the device's wish has been set.
  TestApp t(sized(640, 480));
  EXPECT_FALSE(motion::less());
  recordingPlatform()->reducedMotion = true;
  EXPECT_TRUE(motion::less());
  // The device's wish counts in less() but does not touch the family's own switch, which is why
  // the label has to name the device as the reason for "on".
  EXPECT_FALSE(motion::switchedLess());
  GameHelper::resetForNewRun();
  game::registerScenes();
  t.app->start("ParentalScreen");
  t.frames(1);
  t.click("/Canvas/BtnAccess");
  EXPECT_EQ(t.find("/Canvas/AccessLayer/Settings/BtnLessMotion/Text")->get<Text>()->text(),
            "Less motion: on (asked by this device)");
  // Both the wish and the game's shared state are put back, so that neither carries over into what
  // runs next.
  recordingPlatform()->reducedMotion = false;
  GameHelper::resetForNewRun();
}

TEST(AccessSettingsTest, WithLessMotionTheColoursBeltsAndBallsRunAtHalfSpeed) {
  for (bool less : {false, true}) {
    SCOPED_TRACE(less ? "less motion" : "full motion");
    TestApp t(sized(1280, 720, 5));
    GameHelper::resetForNewRun();
    game::registerScenes();
    // Set before the scene starts, so that the whole run, its first frames included, has one
    // setting.
    motion::setSwitchedLess(less);
    t.app->start("Game12_Colors");
    t.frames(2);
    auto* game = t.find("/GameController")->get<game::Game12_Colors>();
    // The two frames already run may have moved the belt, so its travel is measured from here: 0.2
    // of a picture in one second, or 0.1 with less motion.
    const float belt0 = t.find("/Lanes/CintaRed")->get<MeshRenderer3D>()->textureOffset().y;
    t.seconds(1.0);
    const float beltRun = t.find("/Lanes/CintaRed")->get<MeshRenderer3D>()->textureOffset().y - belt0;
    EXPECT_NEAR(beltRun, less ? 0.1f : 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(game->ballScrollSpeed, less ? 0.9f : 1.8f);
    GameHelper::resetForNewRun();
  }
}

TEST(ColourCuesTest, EveryColourOfTheColoursGameHasItsOwnShapeOnItsFigureBallAndBelt) {
  TestApp t(sized(1280, 720));
  GameHelper::resetForNewRun();
  game::registerScenes();
  t.app->start("Game12_Colors");
  t.frames(1);
  SceneObject* balls = t.find("/Lanes/Balls");
  ASSERT_EQ(balls->childCount(), 3u);
  std::set<std::string> shapes, colours;
  for (size_t i = 0; i < balls->childCount(); ++i) {
    // The ball's object name is the key to everything else: "Red" leads to its shape, to CintaRed,
    // FigureRed and Areas/Red. Renaming a ball, belt, figure or area alone breaks the match.
    const std::string colour = balls->child(i)->name();
    SCOPED_TRACE(colour);
    const std::string shape(game::cues::shapeOf(colour));
    ASSERT_FALSE(shape.empty());
    shapes.insert(shape);
    colours.insert(colour);
    // The ball wears the shape, the belt of its colour carries it, and the figure that wants it is it.
    const TexturePtr badge = Resources::texture("cues/" + shape);
    // Stops here if the picture is missing, since two null textures would compare equal below and
    // the check would pass with no badge at all.
    ASSERT_TRUE(badge);
    EXPECT_EQ(balls->child(i)->find("Cue")->get<MeshRenderer3D>()->texture(), badge);
    EXPECT_EQ(t.find("/Lanes/Cinta" + colour)->get<MeshRenderer3D>()->texture(), Resources::texture("colors/belt_" + shape));
    EXPECT_NE(t.find("/Lanes/Figure" + colour + "/Body/" + shape), nullptr);
    EXPECT_NE(t.find("/Lanes/Areas/" + colour), nullptr);
  }
  EXPECT_EQ(shapes.size(), colours.size()) << "two colours share a shape";
}

TEST(ColourCuesTest, EveryColourHasAShapeOfItsOwnAndItsPictureAndTheTabletShowsThem) {
  TestApp t(sized(1280, 720));
  std::set<std::string_view> shapes;
  for (const auto& c : game::cues::kCues) {
    // insert() reports false for a shape that is already in the set, which catches two colours
    // sharing one.
    EXPECT_TRUE(shapes.insert(c.shape).second) << c.shape;
    EXPECT_TRUE(Resources::texture(game::cues::pictureOf(c.colour))) << c.colour;
  }
  EXPECT_EQ(game::cues::pictureOf("Red"), "cues/square");
  // A colour outside the table gives an empty name and a log line, not some other colour's shape.
  EXPECT_EQ(game::cues::pictureOf("purple"), "");
  EXPECT_TRUE(Log::claim("the colour \"purple\" has no shape"));

  // The tablet's colour keys (the right pad of the first pair) and the display after a press.
  GameHelper::resetForNewRun();
  game::registerScenes();
  t.app->start("Game1_Tablet");
  t.frames(1);
  std::set<std::string> keyShapes;
  // Keys 9 to 17 on the right pad pair with 0 to 8 on the left: Tecla9 with Tecla0, Tecla17 with
  // Tecla8. The left keys have a Cue object as well, but it must stay hidden, as they carry
  // numbers.
  for (int k = 9; k < 18; ++k) {
    SceneObject* cue = t.find("/Canvas/Tablet/PadRight/Tecla" + std::to_string(k) + "/Cue");
    ASSERT_TRUE(cue && cue->activeSelf()) << k;
    keyShapes.insert(cue->get<Image>()->spriteName());
    EXPECT_FALSE(t.find("/Canvas/Tablet/PadLeft/Tecla" + std::to_string(k - 9) + "/Cue")->activeSelf());
  }
  // Nine different sprites for nine keys: a shape used twice would make the set smaller.
  EXPECT_EQ(keyShapes.size(), 9u);
  t.click("/Canvas/Tablet/PadRight/Tecla11");  // red
  SceneObject* shown = t.find("/Canvas/Tablet/Display/screenCue");
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(shown->get<Image>()->spriteName(), "square");
  // The display keeps one cue object for all presses, so a number after a colour must hide it or
  // the old square would stay beside the number.
  t.click("/Canvas/Tablet/PadLeft/Tecla0");  // a number: the shape goes
  EXPECT_FALSE(shown->activeSelf());
  GameHelper::resetForNewRun();
}
