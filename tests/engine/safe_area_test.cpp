// A phone's notch and rounded corners: the controls a child reaches for at
// the screen's corners (the back button, the padlock, the flag) move in by
// the strips the device says may be covered, on the sides they sit at, and
// back when the device turns; nothing else moves.

#include <gtest/gtest.h>

#include "game/shared/ui_build.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::sized;
using testing_support::TestApp;
namespace ui = game::ui;

TEST(SafeAreaTest, CornerControlsKeepClearOfTheCoveredStripsAndNothingElseMoves) {
  TestApp t(sized(844, 390));
  t.loadBuilt("Corners", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    ui::panel(c, "Middle", hex(0xff0000), {0, 0}, {200, 200});
    ui::backButton(c);
  });
  auto backAt = [&] { return t.find("Canvas/BackButton")->get<RectTransform>()->screenRect(); };
  auto middleAt = [&] { return t.find("Canvas/Middle")->get<RectTransform>()->screenRect(); };
  ASSERT_NE(t.find("Canvas/BackButton"), nullptr);
  const Rect back = backAt(), middle = middleAt();

  // Landscape, the notch on the left: 47 pixels in from the left, nothing from the top.
  recordingPlatform()->insets = {47, 0, 0, 21};
  t.app->resize(844, 390);
  EXPECT_NEAR(backAt().x, back.x + 47, 0.5);
  EXPECT_NEAR(backAt().y, back.y, 0.5);
  EXPECT_NEAR(middleAt().x, middle.x, 0.01);

  // Upright, the notch at the top: down by it, and back at the left edge.
  recordingPlatform()->insets = {0, 47, 0, 34};
  t.app->resize(390, 844);
  const Rect upright = backAt();
  recordingPlatform()->insets = {};
  t.app->resize(390, 844);
  EXPECT_NEAR(upright.y, backAt().y - 47, 0.5);
  EXPECT_NEAR(upright.x, backAt().x, 0.5);
}

TEST(SafeAreaTest, TheMenusPadlockAndFlagKeepClearOfTheNotch) {
  game::registerScenes();
  TestApp t(sized(844, 390));
  game::installServices();
  ASSERT_TRUE(t.app->start("MainMenu"));
  t.frames(2);
  auto at = [&](const char* path) { return t.find(path)->get<RectTransform>()->screenRect(); };
  const Rect padlock = at("Canvas/BtnParental"), flag = at("Canvas/BtnLanguage");
  recordingPlatform()->insets = {44, 0, 44, 0};
  t.app->resize(844, 390);
  EXPECT_NEAR(at("Canvas/BtnParental").x, padlock.x + 44, 0.5);
  EXPECT_NEAR(at("Canvas/BtnLanguage").x, flag.x - 44, 0.5);
}
