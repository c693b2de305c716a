// The sorting game on its real scene: the opening help, drops judged by the
// bins' zones, the wobble, one finger followed, the help button, the win with
// the picture set stored, continuing, a bad stored set, and a whole level
// played by dragging as a child would.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "game/shared/game_helper.h"
#include "game/shared/touch_script.h"
#include "game/shared/wobble.h"
#include "game/scenes.h"
#include "game/sorting/game2_clasificar.h"
#include "support/test_app.h"

using namespace engine;
using game::Game2_Clasificar;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

glm::vec2 at(const SceneObject& o) { return glm::vec2(o.transform().position()); }

struct Sorting {
  TestApp t;
  Game2_Clasificar* game = nullptr;

  // The scene as the menu leaves it (help shown) or as "continue" does (no
  // help), with "GAME2" stored beforehand if given.
  explicit Sorting(bool showHelp, std::optional<int> storedSet = {}, AppOptions options = sized(1920, 1080)) : t(options) {
    GameHelper::resetForNewRun();
    GameHelper::SHOW_HELP = showHelp;
    game::installServices();
    game::registerScenes();
    if (storedSet) Prefs::setInt("GAME2", *storedSet);
    t.app->start("Game2_Clasificar");
    t.frames();
    game = t.find("/Canvas")->get<Game2_Clasificar>();
    clearPlayLog();
  }

  SceneObject* picture() { return t.find("/Canvas/listTouch")->child(0); }
  SceneObject* bin(int number) { return t.find("/Canvas/listOptions/" + std::to_string(number)); }
  SceneObject* help() { return t.find("/Canvas/INIT_HELP"); }
  SceneObject* home() { return t.find("/Canvas/posIniObject"); }
  Button* helpButton() { return t.find("/Canvas/btnHelp")->get<Button>(); }
  float fill() { return t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(); }
  int category() { return std::stoi(picture()->name()); }
  int otherBin() { return category() % 3 + 1; }
  bool resting() { return glm::length(at(*picture()) - at(*home())) < 0.01f; }
  // The bins that are switched off.
  std::set<int> hiddenBins() {
    std::set<int> out;
    for (int b = 1; b <= 3; ++b)
      if (!bin(b)->activeSelf()) out.insert(b);
    return out;
  }
  // Runs frames until `done` holds, for at most `seconds`.
  bool waitFor(const std::function<bool()>& done, double seconds = 3.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) t.frames();
    return done();
  }
  // The presentation tween ends after 1 s; then touches count again.
  void presented() {
    ASSERT_TRUE(waitFor([&] { return resting() && !tweens().isRunning("MoveInit"); }));
    t.frames();
  }
  void dragTo(glm::vec2 to) { t.drag(at(*picture()), to, 8); }
  // Drops the current picture into its bin and waits for the next one.
  void sortOne() {
    dragTo(at(*bin(category())));
    t.seconds(1.05);
  }
};

}  // namespace

TEST(SortingTest, TheFirstTouchOnlyRemovesTheHelpAndPresentsTheFirstPicture) {
  {
    Sorting s(true);
    EXPECT_TRUE(s.help()->activeSelf());
    EXPECT_FALSE(s.resting());
    const glm::vec2 waiting = at(*s.picture());
    // Pressing where the picture will come and dragging to its bin starts no drag.
    const glm::vec2 target = at(*s.bin(s.category()));
    s.t.drag(at(*s.home()), target, 8);
    EXPECT_FALSE(s.help()->activeSelf());
    EXPECT_FALSE(s.t.played("touch"));
    EXPECT_NE(at(*s.picture()), target);
    EXPECT_NE(at(*s.picture()), waiting);  // flying in
    s.presented();
    EXPECT_TRUE(s.t.played("in"));
    EXPECT_EQ(s.fill(), 0.0f);
    EXPECT_TRUE(GameHelper::SHOW_HELP);  // cleared only when the level is won
    // Now a drag works.
    s.dragTo(target);
    EXPECT_TRUE(s.t.played("touch"));
    EXPECT_TRUE(s.t.played("right"));
  }
  // Leaving the scene leaves no handler behind in the app-wide touch events.
  EXPECT_EQ(game::TouchScript::OnTouchBegin.count(), 0u);
  EXPECT_EQ(game::TouchScript::OnTouchMove.count(), 0u);
  EXPECT_EQ(game::TouchScript::OnTouchEnd.count(), 0u);
}

TEST(SortingTest, ADropOnTheLeftOrBottomEdgeOfAZoneCountsAndOnTheRightOrTopEdgeDoesNot) {
  struct Case {
    const char* edge;
    glm::vec2 where;  // in zone sides from the bin's centre
    bool counts;
  };
  for (const Case c : {Case{"left", {-0.5f, 0}, true}, Case{"bottom", {0, -0.5f}, true}, Case{"right", {0.5f, 0}, false},
                       Case{"top", {0, 0.5f}, false}}) {
    SCOPED_TRACE(c.edge);
    Sorting s(false);
    s.presented();
    SceneObject* target = s.bin(s.category());
    const glm::vec2 centre = at(*target);
    // At 1920×1080 the canvas scale is 1: the zone's side is 0.9 of the bin's height.
    const float side = target->get<RectTransform>()->rect().height * 0.9f;
    const glm::vec2 left{centre.x - side / 2, centre.y - side / 2};
    const glm::vec2 drop{c.where.x < 0 ? left.x : (c.where.x > 0 ? left.x + side : centre.x),
                         c.where.y < 0 ? left.y : (c.where.y > 0 ? left.y + side : centre.y)};
    Input::touchDown(3, at(*s.picture()));
    s.t.frames();
    Input::touchMove(3, drop);
    s.t.frames();
    ASSERT_EQ(at(*s.picture()), drop);
    Input::touchUp(3, drop);
    s.t.frames();
    EXPECT_EQ(s.t.played("right"), c.counts);
    EXPECT_FALSE(s.t.played("wrong"));
    EXPECT_EQ(tweens().isRunning("MoveAcierto"), c.counts);
    if (!c.counts) {
      EXPECT_TRUE(s.t.played("in"));
      EXPECT_NEAR(glm::length(at(*s.picture()) - at(*s.home())), 0.0f, 0.01f);
    }
  }
}

TEST(SortingTest, WhereTwoZonesOverlapTheLowerNumberedBinJudges) {
  Sorting s(false);
  s.presented();
  // Bin 2 moved next to bin 1, so their zones share a band.
  const glm::vec2 one = at(*s.bin(1));
  s.bin(2)->transform().setPosition({one.x + 200, one.y, 0});
  const glm::vec2 shared{one.x + 100, one.y};

  s.picture()->setName("2");  // a picture of bin 2, dropped in the shared band
  s.dragTo(shared);
  EXPECT_TRUE(s.t.played("wrong"));
  EXPECT_FALSE(s.t.played("right"));
  s.t.seconds(1.0);
  ASSERT_TRUE(s.resting());

  s.picture()->setName("1");
  s.dragTo(shared);
  EXPECT_TRUE(s.t.played("right"));
  SceneObject* placed = s.picture();
  s.t.seconds(1.05);
  EXPECT_EQ(placed->parent(), s.bin(1));
}

TEST(SortingTest, AWrongDropWobblesAndComesBack) {
  Sorting s(false);
  s.presented();
  SceneObject* piece = s.picture();
  s.dragTo(at(*s.bin(s.otherBin())));
  EXPECT_TRUE(s.t.played("wrong"));
  EXPECT_TRUE(tweens().isRunning("RotateError" + piece->name()));
  s.t.seconds(0.3);
  const float tilt = game::screenAngle(*piece);
  EXPECT_NEAR(tilt > 180 ? tilt - 360 : tilt, 0.0f, 7.01f);
  EXPECT_NE(tilt, 0.0f);
  clearPlayLog();
  s.t.seconds(0.7);
  EXPECT_EQ(game::screenAngle(*piece), 0.0f);
  EXPECT_TRUE(s.resting());
  EXPECT_TRUE(s.t.played("in"));
  EXPECT_EQ(s.fill(), 0.0f);
  // Still the same picture, and a right drop now takes it to the bin's first slot.
  EXPECT_EQ(s.picture(), piece);
  const int b = s.category();
  s.sortOne();
  EXPECT_EQ(piece->parent(), s.bin(b));
  EXPECT_NEAR(glm::length(at(*piece) - at(*s.bin(b)->find("positions/1"))), 0.0f, 0.01f);
  EXPECT_EQ(s.fill(), 0.125f);
}

TEST(SortingTest, ASecondFingerIsIgnoredWhileAPictureIsDragged) {
  Sorting s(false);
  s.presented();
  const glm::vec2 start = at(*s.picture());
  const glm::vec2 right = at(*s.bin(s.category()));
  const glm::vec2 wrong = at(*s.bin(s.otherBin()));
  Input::touchDown(0, start);
  s.t.frames();
  Input::touchMove(0, start + glm::vec2(0, -40));
  s.t.frames();
  // A second finger on the picture, moved to a wrong bin and lifted there.
  Input::touchDown(1, start + glm::vec2(0, -40));
  s.t.frames();
  Input::touchMove(1, wrong);
  s.t.frames();
  EXPECT_EQ(at(*s.picture()), start + glm::vec2(0, -40));
  Input::touchUp(1, wrong);
  s.t.frames();
  EXPECT_FALSE(s.t.played("wrong"));
  EXPECT_FALSE(s.t.played("right"));
  // The first finger still carries it.
  Input::touchMove(0, right);
  s.t.frames();
  Input::touchUp(0, right);
  s.t.frames();
  EXPECT_TRUE(s.t.played("right"));
  EXPECT_FALSE(s.t.played("wrong"));
}

TEST(SortingTest, HelpHidesOneWrongBinAndComesBackWithTheNextPicture) {
  std::set<int> hiddenForCategory2;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Sorting s(false, {}, sized(1920, 1080, seed));
    for (int n = 0; n < 8; ++n) {
      // While the picture flies in, the help does nothing.
      s.t.seconds(0.5);
      s.game->ApplyHelp();
      EXPECT_TRUE(s.hiddenBins().empty());
      s.presented();
      ASSERT_TRUE(s.helpButton()->interactable());
      s.t.click("/Canvas/btnHelp");
      const std::set<int> hidden = s.hiddenBins();
      ASSERT_EQ(hidden.size(), 1u);
      EXPECT_FALSE(hidden.count(s.category()));
      if (s.category() == 2) hiddenForCategory2.insert(*hidden.begin());
      // Disabled and leaving; pressing again, or a wrong drop, changes nothing.
      EXPECT_FALSE(s.helpButton()->interactable());
      s.game->ApplyHelp();
      const int visibleWrong = 6 - s.category() - *hidden.begin();
      s.dragTo(at(*s.bin(visibleWrong)));
      s.t.seconds(1.05);
      EXPECT_EQ(s.hiddenBins(), hidden);
      EXPECT_FALSE(s.helpButton()->interactable());
      // The next picture brings every bin and the button back.
      s.dragTo(at(*s.bin(s.category())));
      s.t.seconds(1.05);
      if (n < 7) {
        EXPECT_TRUE(s.hiddenBins().empty());
        EXPECT_TRUE(s.helpButton()->interactable());
      }
    }
  }
  EXPECT_EQ(hiddenForCategory2, (std::set<int>{1, 3}));
}

TEST(SortingTest, EightRightDropsWinAndStoreTheNextPictureSet) {
  struct Case {
    int stored, next;
    const char* folder;
  };
  for (const Case c : {Case{0, 1, "animals"}, Case{1, 2, "casa"}, Case{2, 0, "llocs"}}) {
    SCOPED_TRACE(c.folder);
    Sorting s(false, c.stored);
    for (int b = 1; b <= 3; ++b) {
      EXPECT_EQ(s.bin(b)->get<Image>()->sprite(), Resources::sprite(std::string(c.folder) + "/" + std::to_string(b)));
      EXPECT_EQ(s.bin(b)->find("Image")->get<Image>()->sprite(), s.bin(b)->get<Image>()->sprite());
    }
    for (int n = 0; n < 8; ++n) {
      s.presented();
      s.sortOne();
    }
    EXPECT_EQ(s.fill(), 1.0f);
    EXPECT_TRUE(s.t.played("complete"));
    EXPECT_EQ(Prefs::getInt("GAME2", -1), c.next);
    EXPECT_FALSE(GameHelper::SHOW_HELP);
    EXPECT_FALSE(s.t.find("/Canvas/WinLayer")->activeSelf());
    // Each bin holds its pictures in its first slots, in order, shrunk.
    int placed = 0;
    for (int b = 1; b <= 3; ++b) {
      int k = 0;
      for (const auto& child : s.bin(b)->children()) {
        if (child->name() != std::to_string(b)) continue;
        ++k;
        EXPECT_NEAR(glm::length(at(*child) - at(*s.bin(b)->find("positions/" + std::to_string(k)))), 0.0f, 0.01f);
        EXPECT_NEAR(child->transform().localScale().x, 0.3f, 1e-4f);
      }
      placed += k;
    }
    EXPECT_EQ(placed, 8);
    s.t.seconds(2.0);
    EXPECT_TRUE(s.t.find("/Canvas/WinLayer")->activeSelf());
    // Touches after the win change nothing.
    clearPlayLog();
    s.t.drag(at(*s.home()), at(*s.bin(1)), 8);
    for (const char* clip : {"touch", "right", "wrong", "in"}) EXPECT_FALSE(s.t.played(clip)) << clip;
  }
}

TEST(SortingTest, EightPicturesOfOneKindFillTheirBinsEightSlots) {
  Sorting s(false);
  for (int i = 0; i < 8; ++i) s.t.find("/Canvas/listTouch")->child(static_cast<size_t>(i))->setName("3");
  for (int n = 0; n < 8; ++n) {
    s.presented();
    SceneObject* piece = s.picture();
    s.sortOne();
    EXPECT_NEAR(glm::length(at(*piece) - at(*s.bin(3)->find("positions/" + std::to_string(n + 1)))), 0.0f, 0.01f);
  }
  EXPECT_EQ(s.fill(), 1.0f);
}

TEST(SortingTest, AStoredSetOutsideZeroToTwoOrNotANumberPlaysTheFirstSetAndIsLogged) {
  struct Case {
    std::function<void()> store;
    std::string logged;
  };
  const Case cases[] = {
      {[] { Prefs::setInt("GAME2", -1); }, "GAME2 = -1"},
      {[] { Prefs::setInt("GAME2", 3); }, "GAME2 = 3"},
      {[] { Prefs::setInt("GAME2", 1000); }, "GAME2 = 1000"},
      {[] { Prefs::setString("GAME2", "casa"); }, "\"GAME2\" holds the text \"casa\", not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    TestApp t(sized(1920, 1080));
    GameHelper::resetForNewRun();
    GameHelper::SHOW_HELP = false;
    game::registerScenes();
    c.store();
    t.app->start("Game2_Clasificar");
    t.frames();
    EXPECT_EQ(t.find("/Canvas")->get<Game2_Clasificar>()->level(), 0);
    EXPECT_EQ(t.find("/Canvas/listOptions/1")->get<Image>()->sprite(), Resources::sprite("animals/1"));
    EXPECT_TRUE(Log::claim(c.logged));
    t.seconds(1.1);
    // and the game runs: the first picture has arrived.
    EXPECT_NEAR(glm::length(at(*t.find("/Canvas/listTouch")->child(0)) - at(*t.find("/Canvas/posIniObject"))), 0.0f, 0.01f);
  }
}

TEST(SortingTest, AChildPlaysAWholeLevelByDraggingAndContinuesOnTheNextSetWithoutHelp) {
  // The main menu is not built in this branch: the road starts at the game.
  Sorting s(true, {}, sized(1024, 768, 77));
  ASSERT_TRUE(s.help()->activeSelf());
  s.t.tap({512, 384});
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(s.waitFor([&] { return s.resting() && !tweens().isRunning("MoveInit"); }));
    s.t.frames();
    // Where the picture is, and which bin it belongs to, as the scene shows them.
    SceneObject* piece = s.picture();
    const glm::vec2 from = piece->get<RectTransform>()->screenRect().center();
    const glm::vec2 to = at(*s.bin(std::stoi(piece->name())));
    s.t.drag(from, to, 15);
    ASSERT_TRUE(s.waitFor([&] { return piece->parent() != s.t.find("/Canvas/listTouch"); }, 1.5));
    EXPECT_NEAR(s.fill(), 0.125f * static_cast<float>(n + 1), 1e-6f);
  }
  ASSERT_TRUE(s.waitFor([&] { return s.t.find("/Canvas/WinLayer")->activeSelf(); }, 2.5));
  EXPECT_EQ(Prefs::getInt("GAME2", -1), 1);

  // Continue reloads the scene: no help, the next set, the first picture on its way.
  Scenes::load("Game2_Clasificar");
  s.t.frames(2);
  EXPECT_FALSE(s.t.find("/Canvas/INIT_HELP")->activeSelf());
  EXPECT_TRUE(tweens().isRunning("MoveInit"));
  EXPECT_EQ(s.t.find("/Canvas/listOptions/1")->get<Image>()->sprite(), Resources::sprite("casa/1"));
  EXPECT_FALSE(s.t.find("/Canvas/WinLayer")->activeSelf());
  EXPECT_EQ(s.t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(), 0.0f);
}

TEST(SortingTest, TheBinUnderADraggedPictureLightsUpAndGoesBackToRestOnTheDrop) {
  Sorting s(false);
  s.presented();
  const int other = s.otherBin();
  const glm::vec2 from = at(*s.picture());
  auto lit = [&](int number) { return s.bin(number)->find("Glow")->activeSelf(); };
  Input::touchDown(0, from);
  s.t.frames();
  EXPECT_EQ(s.game->litBin(), -1);
  for (int i = 1; i <= 8; ++i) {
    Input::touchMove(0, from + (at(*s.bin(other)) - from) * (static_cast<float>(i) / 8.0f));
    s.t.frames();
  }
  EXPECT_EQ(s.game->litBin(), other - 1);
  EXPECT_TRUE(lit(other));
  EXPECT_GT(s.bin(other)->transform().localScale().x, 1.0f);
  for (int b = 1; b <= 3; ++b) {
    EXPECT_TRUE(b == other || !lit(b)) << b;
  }
  Input::touchUp(0, at(*s.bin(other)));
  s.t.frames();
  EXPECT_EQ(s.game->litBin(), -1);
  EXPECT_FALSE(lit(other));
  EXPECT_EQ(s.bin(other)->transform().localScale().x, 1.0f);
}

TEST(SortingTest, TheLightbulbChimes) {
  Sorting s(false);
  s.presented();
  s.t.click("/Canvas/btnHelp");
  EXPECT_TRUE(s.t.played("hint"));
  EXPECT_EQ(s.hiddenBins().size(), 1u);
}

TEST(SortingTest, TheBackButtonWorksAtOnceUnderTheOpeningHelp) {
  Sorting s(true);
  ASSERT_TRUE(s.help()->activeSelf());
  s.t.click("/Canvas/BackButton");
  s.t.frames(2);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(SortingTest, ThePileWaitsAboveTheScreenAtEveryShapeAndAfterATurnInPlay) {
  for (const AppOptions& options : {sized(1080, 1920), sized(1280, 720)}) {
    Sorting s(false, {}, options);
    s.presented();
    s.sortOne();
    // Turned in the middle of play: the waiting pictures stay out of sight.
    s.t.app->resize(options.height, options.width);
    s.t.frames(2);
    for (int turn = 0; turn < 2; ++turn) {
      const SceneObject& pile = *s.t.find("/Canvas/listTouch");
      for (size_t i = 1; i < pile.childCount(); ++i) {
        const Rect r = pile.child(i)->get<RectTransform>()->screenRect();
        EXPECT_GE(r.y, static_cast<float>(Screen::height()))
            << pile.child(i)->path() << " waits in sight at " << Screen::width() << "x" << Screen::height();
      }
      s.t.app->resize(options.width, options.height);
      s.t.frames(2);
    }
  }
}
