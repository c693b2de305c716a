// A phone's notch and rounded corners: the controls a child reaches for at
// the screen's edges and corners (the back button, the padlock, the flag,
// counters, bars and trays) move in by the strips the device says may be
// covered, on the sides they sit at, whether the device says so from the
// start or after a turn; nothing stretched across the screen moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/shared/ui_build.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::sized;
using testing_support::TestApp;
namespace ui = game::ui;

void buildCorners(Scene& s) {
  SceneObject& c = ui::canvas(s);
  ui::panel(c, "Backdrop", hex(0x00ff00), {0, 0}, {0, 0}, ui::kStretch);
  ui::panel(c, "Middle", hex(0xff0000), {0, 0}, {200, 200});
  ui::panel(c, "Tray", hex(0x0000ff), {0, 20}, {600, 120}, ui::kBottom);
  ui::panel(c, "Ground", hex(0x00aa00), {0, 0}, {0, 200}, {{0, 0}, {1, 0}, {0.5f, 0}});
  ui::backButton(c);
}

TEST(SafeAreaTest, CornerControlsKeepClearOfTheCoveredStripsAndNothingElseMoves) {
  TestApp t(sized(844, 390));
  t.loadBuilt("Corners", buildCorners);
  auto backAt = [&] { return t.find("Canvas/BackButton")->get<RectTransform>()->screenRect(); };
  auto middleAt = [&] { return t.find("Canvas/Middle")->get<RectTransform>()->screenRect(); };
  auto trayAt = [&] { return t.find("Canvas/Tray")->get<RectTransform>()->screenRect(); };
  auto backdropAt = [&] { return t.find("Canvas/Backdrop")->get<RectTransform>()->screenRect(); };
  auto groundAt = [&] { return t.find("Canvas/Ground")->get<RectTransform>()->screenRect(); };
  ASSERT_NE(t.find("Canvas/BackButton"), nullptr);
  const Rect back = backAt(), middle = middleAt(), tray = trayAt(), backdrop = backdropAt(), ground = groundAt();

  // Landscape, the notch on the left: 47 pixels in from the left, nothing from the top.
  recordingPlatform()->insets = {47, 0, 0, 21};
  t.app->resize(844, 390);
  EXPECT_NEAR(backAt().x, back.x + 47, 0.5);
  EXPECT_NEAR(backAt().y, back.y, 0.5);
  EXPECT_NEAR(middleAt().x, middle.x, 0.01);
  EXPECT_NEAR(trayAt().y, tray.y + 21, 0.5);  // up from the bottom strip
  EXPECT_NEAR(trayAt().x, tray.x, 0.5);
  EXPECT_NEAR(backdropAt().x, backdrop.x, 0.01);
  EXPECT_NEAR(backdropAt().width, backdrop.width, 0.01);
  EXPECT_NEAR(groundAt().y, ground.y, 0.01);  // the ground along the bottom stays down there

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

// A page knows its insets before the first scene is built: the controls are
// clear of them from the first frame, and a piece turned back to the very edge
// goes there at once.
TEST(SafeAreaTest, InsetsKnownFromTheStartAreKeptClearOfAtOnce) {
  TestApp t(sized(844, 390));
  t.loadBuilt("Corners", buildCorners);
  const Rect back = t.find("Canvas/BackButton")->get<RectTransform>()->screenRect();
  recordingPlatform()->insets = {47, 0, 0, 21};
  t.app->resize(844, 390);
  t.loadBuilt("Corners", buildCorners);
  auto* rect = t.find("Canvas/BackButton")->get<RectTransform>();
  EXPECT_NEAR(rect->screenRect().x, back.x + 47, 0.5);
  rect->setClearOfNotches(false);
  EXPECT_NEAR(rect->screenRect().x, back.x, 0.5);
  recordingPlatform()->insets = {};
}

namespace {
std::vector<std::string> sceneNames() {
  std::vector<std::string> names = {"MainMenu", "ParentalScreen"};
  for (const game::GameEntry& g : game::games()) {
    if (g.built()) names.emplace_back(g.scene);
  }
  return names;
}

bool isControl(const SceneObject& o) { return o.get<Button>() || o.get<PointerEvents>() || o.get<InputField>(); }

// Every control anchored at an edge of its parent lies clear of the covered
// strip on that side (but a switched-off button waiting off screen).
void expectClear(const SceneObject& o, const std::string& where) {
  if (!o.activeSelf()) return;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Screen::Insets in = Screen::insets();
  if (const auto* rt = o.get<RectTransform>(); rt && isControl(o)) {
    const Rect r = rt->screenRect();
    const glm::vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
    const auto* button = o.get<Button>();
    const bool offScreen = r.max().x <= 0 || r.x >= w || r.max().y <= 0 || r.y >= h;
    if (r.width > 0 && r.height > 0 && !(offScreen && button && !button->interactable())) {
      constexpr float kSlack = 0.5f;
      const std::string at = ": control " + o.path() + " at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " +
                             std::to_string(r.width) + "x" + std::to_string(r.height) + " reaches into the ";
      if (hi.x <= 0) {
        EXPECT_GE(r.x, in.left - kSlack) << where << at << "left strip";
      }
      if (lo.x >= 1) {
        EXPECT_LE(r.max().x, w - in.right + kSlack) << where << at << "right strip";
      }
      if (hi.y <= 0) {
        EXPECT_GE(r.y, in.bottom - kSlack) << where << at << "bottom strip";
      }
      if (lo.y >= 1) {
        EXPECT_LE(r.max().y, h - in.top + kSlack) << where << at << "top strip";
      }
    }
  }
  for (const auto& ch : o.children()) expectClear(*ch, where);
}
}  // namespace

// Every scene, with a notch at the side (held wide) and at the top (upright),
// started so and turned from one to the other: every control at an edge
// stays clear of the covered strips.
TEST(SafeAreaTest, EveryScenesControlsKeepClearOfTheNotchFreshAndAfterATurn) {
  struct Phone {
    int w, h;
    Screen::Insets insets;
  };
  const Phone wide{844, 390, {47, 0, 47, 21}}, upright{390, 844, {0, 47, 0, 34}};
  for (const std::string& scene : sceneNames()) {
    for (const auto& [first, then] : {std::pair{wide, upright}, std::pair{upright, wide}}) {
      TestApp t(sized(first.w, first.h));
      game::installServices();
      recordingPlatform()->insets = first.insets;
      t.app->resize(first.w, first.h);
      game::GameHelper::resetForNewRun();
      game::registerScenes();
      ASSERT_TRUE(t.app->start(scene)) << scene;
      t.seconds(0.5);
      const std::string size = std::to_string(first.w) + "x" + std::to_string(first.h);
      expectClear(world().scene().top(), scene + " at " + size);
      recordingPlatform()->insets = then.insets;
      t.app->resize(then.w, then.h);
      t.frames(2);
      expectClear(world().scene().top(), scene + " turned from " + size);
      recordingPlatform()->insets = {};
      Log::claim("Interstitial ad is not ready yet.");  // the painting game asks for its ad at once
    }
  }
}
