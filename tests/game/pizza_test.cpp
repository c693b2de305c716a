// The pizza builder: the shuffles at the start, the base in order, toppings
// counted aloud, the cutter and the mouth sliding in, the cut, the bites and
// the win; touches while blocked, two fingers and two pieces under one; the
// layout on every landscape screen and after a resize.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/shared/game_helper.h"
#include "game/pizza/game10_pizza.h"
#include "game/pizza/game10_pizza_scene.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Game10_Pizza;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

const std::set<std::string> kBaseNames = {"plat", "base", "tomaca", "formatge"};
const std::set<std::string> kToppingNames = {"mushroom", "olive", "pepperoni", "pepper", "tomato", "corn", "ham", "basil"};

struct Pizza {
  TestApp t;
  Game10_Pizza* game = nullptr;
  // Kept as a copy because the game's own list changes later: once the cutter and mouth have slid
  // in, startingPlace(0) gives what was places[1] here.
  std::array<glm::vec3, 4> places{};  // the starting places as the scene dealt them

  explicit Pizza(uint32_t seed = 1234, int w = 1280, int h = 720, int language = 0, bool help = false) : t(sized(w, h, seed)) {
    GameHelper::resetForNewRun();
    GameHelper::IDIOMA = language;
    GameHelper::SHOW_HELP = help;
    game::installServices();
    Scenes::add("Game10_Pizza", game::buildGame10Pizza);
    t.app->start("Game10_Pizza");
    t.frames(1);
    game = t.find("/Canvas")->get<Game10_Pizza>();
    for (int k = 0; k < 4; ++k) places[static_cast<size_t>(k)] = game->startingPlace(k);
  }
  ~Pizza() { GameHelper::resetForNewRun(); }

  SceneObject* piece(int k) { return t.find("/Canvas/listTouch")->child(static_cast<size_t>(k)); }
  SceneObject* sign(int i) { return t.find("/Canvas/Signs/Sign" + std::to_string(i)); }
  SceneObject* cover(int i) { return t.find("/Canvas/Signs/Cover" + std::to_string(i)); }
  SceneObject* layer(const std::string& name) { return t.find("/Canvas/Pizza/" + name); }
  // Both numbers count from 1, so the topping asked for at step 4, shown on sign 0, has its
  // objects under kind 1.
  SceneObject* topping(int kind, int number) {
    return t.find("/Canvas/Pizza/zonaObjectes/" + std::to_string(kind) + "/" + std::to_string(number));
  }
  // The share of the step's drops already made: with 5 wanted, 2 drops give 0.4.
  float signFill(int i) { return sign(i)->find("ImageTop")->get<Image>()->fillAmount(); }
  static std::string picture(SceneObject* o) { return o->get<Image>()->spriteName(); }
  std::string name(int k) { return picture(piece(k)); }
  // World positions serve directly as touch points on the screen, while localAt gives the local
  // ones that compare with places.
  static glm::vec2 at(SceneObject* o) { return glm::vec2(o->transform().position()); }
  glm::vec2 pizza() { return at(t.find("/Canvas/Pizza/zonaContacte")); }
  glm::vec3 localAt(int k) { return piece(k)->transform().localPosition(); }

  // The first switched-on piece showing the picture.
  int pieceNamed(const std::string& wanted) {
    // Pieces already used are switched off, so they are skipped. When nothing matches, the failure
    // is recorded and index 0 returned, so the test runs on with the wrong piece instead of
    // stopping.
    for (int k = 0; k < Game10_Pizza::kPieces; ++k)
      if (piece(k)->activeSelf() && name(k) == wanted) return k;
    ADD_FAILURE() << "no piece shows " << wanted;
    return 0;
  }
  // Drags piece k from where it lies to a screen point, as a finger would.
  void dragTo(int k, glm::vec2 to, int finger = 0) { t.drag(at(piece(k)), to, 6, finger); }
  // The start point is read at the moment of the call, so this also hits a piece that is still
  // sliding.
  void dropOnPizza(int k) { dragTo(k, pizza()); }
  void dropWanted() { dropOnPizza(pieceNamed(game->wantedName(game->step()))); }
  // Makes every drop of the steps before `step`, and waits for the slides and the cut.
  void playUntil(int step) {
    // A topping step needs several rounds, one for each drop asked for, and the step number moves
    // only at the last. Nothing happens if the step is already reached, as the game cannot be
    // played backwards.
    while (game->step() < step) {
      // Remembered because the wait depends on the step just finished. Leaving step 3 starts the
      // toppings' slide and leaving step 7 that of the cutter and mouth; 2.05 seconds outlasts
      // either, and without it the next touch would be ignored.
      const int before = game->step();
      dropWanted();
      if (game->step() != before && (before == 3 || before == 7)) t.seconds(2.05);
      if (before == 8) t.frames(100);  // the cut
    }
  }
  // Counts since the log was last cleared, so a test clears it just before the action whose sounds
  // it checks.
  int plays(const std::string& clip) {
    return static_cast<int>(
        std::count_if(playLog().begin(), playLog().end(), [&](const PlayRecord& p) { return p.clip == clip; }));
  }
  // Searches from the newest entry back. The result points into the log itself and is null when
  // the clip was not played, so callers assert on it before reading.
  const PlayRecord* lastPlay(const std::string& clip) {
    for (auto it = playLog().rbegin(); it != playLog().rend(); ++it)
      if (it->clip == clip) return &*it;
    return nullptr;
  }
};

// Compares x and y only, to a thousandth, since positions pass through float transforms. A
// difference in z goes unnoticed.
void expectAt(glm::vec3 got, glm::vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

}  // namespace

TEST(PizzaTest, TheStartShufflesThePiecesTheToppingsAndTheirNumbers) {
  // Two seeds may well deal the same order, so the orders are gathered over all six and only have
  // to differ somewhere.
  std::set<std::string> baseOrders, toppingOrders;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Pizza p(seed);
    std::set<std::string> base, wanted, shown, quantities;
    std::string baseOrder, toppingOrder;
    for (int k = 0; k < 4; ++k) {
      base.insert(p.name(k));
      baseOrder += p.name(k) + " ";
      // The pieces' own order may differ from the order in which the toppings are asked for, so
      // the two are compared as sets and not index by index.
      shown.insert(p.name(k + 4));
      wanted.insert(p.game->wantedName(k + 4));
      toppingOrder += p.game->wantedName(k + 4) + " ";
      const int q = p.game->wantedDrops(k + 4);
      EXPECT_TRUE(q >= 3 && q <= 9) << q;
      // Equal numbers would collapse in the set, so a size of four proves that all four differ.
      quantities.insert(std::to_string(q));
      expectAt(p.game->startingPlace(k), p.localAt(k), "place " + std::to_string(k));
    }
    EXPECT_EQ(base, kBaseNames);
    EXPECT_EQ(wanted.size(), 4u);
    // std::includes needs both ranges sorted, which std::set guarantees.
    EXPECT_TRUE(std::includes(kToppingNames.begin(), kToppingNames.end(), wanted.begin(), wanted.end()));
    EXPECT_EQ(shown, wanted) << "the topping pieces show the four toppings asked for";
    EXPECT_EQ(quantities.size(), 4u) << "four different numbers";
    // The base steps, the cut and the eating take a single drop each; only steps 4 to 7 have a
    // count.
    for (int s : {0, 1, 2, 3, 8, 9}) EXPECT_EQ(p.game->wantedDrops(s), 1);
    EXPECT_EQ(p.game->wantedName(0), "plat");
    EXPECT_EQ(p.game->wantedName(9), "menjar");
    EXPECT_EQ(p.name(8), "tallar");
    EXPECT_EQ(p.name(9), "menjar");
    baseOrders.insert(baseOrder);
    toppingOrders.insert(toppingOrder);

    // Phase one: the plate's sign shown, the other three covered; the pizza not begun.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p.sign(i)->activeSelf(), i == 0);
      EXPECT_EQ(p.cover(i)->activeSelf(), i != 0);
    }
    for (const char* l : {"Plate", "Dough", "Tomato", "Cheese", "Cut"}) EXPECT_FALSE(p.layer(l)->activeSelf()) << l;
    EXPECT_FALSE(p.t.find("/Canvas/INIT_HELP")->activeSelf());
    EXPECT_EQ(p.game->step(), 0);
  }
  EXPECT_GT(baseOrders.size(), 1u);
  EXPECT_GT(toppingOrders.size(), 1u);
}

TEST(PizzaTest, BasePiecesInTheWrongOrderAreWrongDropsThatWobble) {
  Pizza p;
  struct Case {
    int step;
    const char* dropped;
  };
  // The steps must not go down from case to case: one game serves them all, and playUntil can only
  // move it forward.
  for (const Case c : {Case{0, "base"}, Case{0, "tomaca"}, Case{1, "formatge"}, Case{2, "formatge"}}) {
    SCOPED_TRACE(std::string(c.dropped) + " at step " + std::to_string(c.step));
    p.playUntil(c.step);
    const int k = p.pieceNamed(c.dropped);
    const glm::vec3 home = p.localAt(k);
    // Cleared after playUntil, whose own drops also make sounds.
    clearPlayLog();
    p.dropOnPizza(k);
    EXPECT_EQ(p.plays("error"), 1);
    EXPECT_EQ(p.plays("in"), 1) << "back at its place at once";
    expectAt(p.localAt(k), home, "at its place while it wobbles");
    // The tween is named after the piece's object, so this shows that the dropped piece is the one
    // wobbling.
    EXPECT_TRUE(tweens().isRunning("RotateError" + p.piece(k)->name()));
    EXPECT_TRUE(p.game->stopped());
    // No piece can be taken while it wobbles.
    p.dropWanted();
    // The piece just tried was the right one, so the step would have gone up had the touch been
    // accepted.
    EXPECT_EQ(p.game->step(), c.step);
    p.t.seconds(0.7);  // with the two drags: 0.83 s since the drop, of the wobble's 0.9
    EXPECT_TRUE(p.game->stopped());
    // Brings the time since the drop to about 0.93 s, just past the wobble's 0.9.
    p.t.seconds(0.1);
    EXPECT_FALSE(p.game->stopped());
    EXPECT_EQ(p.piece(k)->transform().rotation(), glm::quat(1, 0, 0, 0));
    expectAt(p.localAt(k), home, "upright at its place");
    // The first sound came with the jump back at the drop, the second with the end of the wobble.
    EXPECT_EQ(p.plays("in"), 2);
    EXPECT_TRUE(p.piece(k)->activeSelf());
    EXPECT_EQ(p.game->drops(c.step), 0);
  }
}

TEST(PizzaTest, EachRightBasePieceLaysItsLayerAndUncoversTheNextSign) {
  Pizza p;
  const char* layers[] = {"Plate", "Dough", "Tomato", "Cheese"};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    const int k = p.pieceNamed(p.game->wantedName(s));
    clearPlayLog();
    p.dropOnPizza(k);
    EXPECT_TRUE(p.layer(layers[s])->activeSelf());
    EXPECT_FALSE(p.piece(k)->activeSelf());
    expectAt(p.localAt(k), p.places[static_cast<size_t>(k)], "put back unseen");
    // Asserted and not merely expected, because the next line reads through the pointer.
    ASSERT_NE(p.lastPlay("right"), nullptr);
    EXPECT_FLOAT_EQ(p.lastPlay("right")->volume, 0.5f);
    EXPECT_EQ(p.game->step(), s + 1);
    // The fourth drop is left out: it ends the base, and the signs are emptied and given the
    // toppings' pictures at once, so sign 3 is not left full. That state is checked after the
    // loop.
    if (s < 3) {
      EXPECT_FLOAT_EQ(p.signFill(s), 1.0f);
      EXPECT_TRUE(p.sign(s)->activeSelf()) << "a completed sign stays, full";
      EXPECT_TRUE(p.sign(s + 1)->activeSelf());
      EXPECT_FALSE(p.cover(s + 1)->activeSelf());
      EXPECT_EQ(p.plays("phase"), 0);
    }
  }
  // The base is done: the signs show the toppings and their numbers, the first uncovered.
  EXPECT_EQ(p.plays("phase"), 1);
  for (int i = 0; i < 4; ++i) {
    const std::string topping = p.game->wantedName(4 + i);
    const std::string count = std::to_string(p.game->wantedDrops(4 + i));
    EXPECT_EQ(p.sign(i)->activeSelf(), i == 0);
    EXPECT_EQ(p.cover(i)->activeSelf(), i != 0);
    EXPECT_EQ(Pizza::picture(p.sign(i)->find("Image")), topping);
    EXPECT_EQ(Pizza::picture(p.sign(i)->find("ImageTop")), topping);
    EXPECT_EQ(Pizza::picture(p.cover(i)->find("Image")), topping);
    EXPECT_FLOAT_EQ(p.signFill(i), 0.0f);
    EXPECT_EQ(p.sign(i)->find("Text")->get<Text>()->text(), count);
    EXPECT_EQ(p.cover(i)->find("Text")->get<Text>()->text(), count);
    // Its toppings lie ready on the pizza, unseen, the animation not started.
    for (int j = 1; j <= 9; ++j) {
      SceneObject* t = p.topping(i + 1, j);
      // Nine objects exist for each kind and only the number asked for is switched on: with 5
      // wanted, 1 to 5 are on and 6 to 9 off.
      EXPECT_EQ(t->activeSelf(), j <= p.game->wantedDrops(4 + i)) << "topping " << i + 1 << "/" << j;
      EXPECT_FALSE(t->get<Animator>()->enabled());
      if (t->activeSelf()) {
        EXPECT_EQ(Pizza::picture(t), topping);
      }
    }
  }
}

TEST(PizzaTest, TheToppingPiecesSlideInWhileTouchesWait) {
  Pizza p;
  p.playUntil(3);
  p.dropWanted();
  EXPECT_TRUE(p.game->stopped());
  p.t.seconds(1.0);
  // By now the piece is partway along its slide, and the drag starts from wherever it has got to.
  // It is the topping wanted next, so only the block can keep the drop from counting.
  const int k = p.pieceNamed(p.game->wantedName(4));
  p.dropOnPizza(k);
  EXPECT_EQ(p.game->drops(4), 0) << "ignored during the slide";
  EXPECT_EQ(p.game->draggedPiece(), -1);
  // With the first second and the 8 frames of the ignored drag, about 2.13 s have passed since the
  // last base drop, which is enough for the slide to end.
  p.t.seconds(1.0);
  EXPECT_FALSE(p.game->stopped());
  for (int i = 0; i < 4; ++i) expectAt(p.localAt(4 + i), p.places[static_cast<size_t>(i)], "topping piece at its place");
}

TEST(PizzaTest, ALaterToppingWhileAnEarlierIsWantedIsWrong) {
  Pizza p;
  p.playUntil(4);
  for (int later : {5, 6, 7}) {
    clearPlayLog();
    p.dropOnPizza(p.pieceNamed(p.game->wantedName(later)));
    EXPECT_EQ(p.plays("error"), 1);
    EXPECT_EQ(p.game->drops(4), 0);
    // Outlasts the 0.9 s wobble; otherwise the next drop would be ignored and make no error sound.
    p.t.seconds(0.95);
  }
}

TEST(PizzaTest, ARightToppingComesBackAtOnceAndTheVoiceCountsInEachLanguage) {
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    Pizza p(1234, 1280, 720, language);
    p.playUntil(4);
    const int k = p.pieceNamed(p.game->wantedName(4));
    const int wanted = p.game->wantedDrops(4);
    const std::string folder = "sounds/1_numbers/" + std::to_string(language + 1) + "/";
    for (int n = 1; n <= wanted; ++n) {
      clearPlayLog();
      p.dropOnPizza(k);
      // Back at once, ready for the next drop.
      expectAt(p.localAt(k), p.places[static_cast<size_t>(k - 4)], "back at its place");
      EXPECT_FALSE(p.game->stopped());
      EXPECT_EQ(p.plays("in"), 1);
      EXPECT_NEAR(p.signFill(0), static_cast<float>(n) / static_cast<float>(wanted), 1e-5);
      SceneObject* t = p.topping(1, n);
      EXPECT_TRUE(t->get<Animator>()->enabled());
      EXPECT_EQ(t->get<Animator>()->currentState(), "Appear");
      if (n < wanted) {
        EXPECT_FALSE(p.topping(1, n + 1)->get<Animator>()->enabled());
      }
      // The voice says the new count a quarter of a second after the drop.
      p.t.seconds(0.2);
      EXPECT_EQ(p.plays(std::to_string(n)), 0);
      p.t.seconds(0.1);
      ASSERT_NE(p.lastPlay(std::to_string(n)), nullptr);
      EXPECT_NE(p.lastPlay(std::to_string(n))->file.generic_string().find(folder + std::to_string(n) + ".wav"), std::string::npos)
          << p.lastPlay(std::to_string(n))->file;
      // The last drop of the kind uncovers the next sign at that drop.
      EXPECT_EQ(p.sign(1)->activeSelf(), n == wanted);
      EXPECT_EQ(p.cover(1)->activeSelf(), n < wanted);
    }
    EXPECT_EQ(p.game->step(), 5);
    EXPECT_FLOAT_EQ(p.signFill(0), 1.0f);
    EXPECT_TRUE(p.sign(0)->activeSelf());
  }
}

// Under each sign a dot for every drop wanted, filled as the drops are made: a
// child who cannot read the number sees how many are left. The cutting sign has one.
TEST(PizzaTest, TheDotsUnderASignCountTheDropsLeft) {
  Pizza p;
  auto dots = [&](int sign, const std::string& picture) {
    int n = 0;
    for (int i = 1; i <= 9; ++i) {
      SceneObject* dot = p.sign(sign)->find("Dot" + std::to_string(i));
      if (dot && dot->activeInHierarchy() && Pizza::picture(dot) == picture) ++n;
    }
    return n;
  };
  p.t.frames(1);
  EXPECT_EQ(dots(0, "dot"), 1);
  p.playUntil(4);
  p.t.frames(1);
  const int wanted = p.game->wantedDrops(4);
  EXPECT_EQ(dots(0, "dot"), wanted);
  EXPECT_EQ(dots(0, "dot_done"), 0);
  const int k = p.pieceNamed(p.game->wantedName(4));
  for (int n = 1; n <= wanted; ++n) {
    p.dropOnPizza(k);
    p.t.frames(1);
    EXPECT_EQ(dots(0, "dot_done"), n);
    EXPECT_EQ(dots(0, "dot"), wanted - n);
  }
  // Each dot whole under its own sign, never over the next one.
  const Rect signRect = p.sign(0)->get<RectTransform>()->screenRect();
  for (int i = 1; i <= wanted; ++i) {
    const Rect dot = p.sign(0)->find("Dot" + std::to_string(i))->get<RectTransform>()->screenRect();
    EXPECT_GE(dot.x, signRect.x);
    EXPECT_LE(dot.x + dot.width, signRect.x + signRect.width);
    EXPECT_LT(dot.y + dot.height, signRect.y);
    EXPECT_GT(dot.y, 0);
  }
  p.playUntil(8);
  p.t.frames(1);
  EXPECT_EQ(dots(1, "dot"), 1);
}

// The phone turned while pieces slide in (the toppings, then the cutter and
// the mouth): each goes on to its place in the upright layout and is taken.
TEST(PizzaTest, ATurnWhilePiecesSlideInSendsThemToTheNewPlaces) {
  for (const int until : {3, 7}) {
    Pizza p(1234, 2400, 1080);
    p.playUntil(until);
    while (p.game->step() == until) p.dropWanted();  // its last drop starts the slide
    EXPECT_TRUE(p.game->stopped());
    p.t.seconds(0.7);
    p.t.app->resize(1080, 2400);
    p.t.seconds(1.6);
    EXPECT_FALSE(p.game->stopped()) << "after step " << until;
    // The toppings slide to places 0 to 3, the cutter and the mouth to places 1 and 2.
    const std::array<std::pair<int, int>, 4> batch = until == 3
                                                         ? std::array<std::pair<int, int>, 4>{{{4, 0}, {5, 1}, {6, 2}, {7, 3}}}
                                                         : std::array<std::pair<int, int>, 4>{{{8, 1}, {9, 2}, {-1, 0}, {-1, 0}}};
    for (const auto& [k, place] : batch) {
      if (k < 0) continue;
      expectAt(p.localAt(k), p.game->startingPlace(place), "piece " + std::to_string(k) + " at its upright place");
      const Rect r = p.piece(k)->get<RectTransform>()->screenRect();
      EXPECT_TRUE(r.x >= 0 && r.max().x <= 1080 && r.y >= 0 && r.max().y <= 2400) << "piece " << k << " on screen";
    }
    const int before = p.game->step();
    p.dropWanted();
    EXPECT_TRUE(p.game->step() > before || p.game->drops(p.game->step()) > 0) << "the first drop after the turn is taken";
  }
}

TEST(PizzaTest, AfterTheFourthKindTheCutterAndMouthSlideToPlacesOneAndTwo) {
  Pizza p;
  p.playUntil(8);
  for (int i = 4; i < 8; ++i) EXPECT_FALSE(p.piece(i)->activeSelf());
  for (int i : {0, 3}) {
    EXPECT_FALSE(p.sign(i)->activeSelf());
    EXPECT_FALSE(p.cover(i)->activeSelf());
  }
  EXPECT_TRUE(p.sign(1)->activeSelf());
  EXPECT_FALSE(p.cover(1)->activeSelf());
  EXPECT_FALSE(p.sign(2)->activeSelf());
  EXPECT_TRUE(p.cover(2)->activeSelf());
  EXPECT_EQ(Pizza::picture(p.sign(1)->find("ImageTop")), "tallar");
  EXPECT_EQ(Pizza::picture(p.cover(2)->find("Image")), "menjar");
  EXPECT_EQ(p.cover(2)->find("Text")->get<Text>()->text(), "1");
  EXPECT_FLOAT_EQ(p.signFill(1), 0.0f);
  expectAt(p.localAt(8), p.places[1], "the cutter in the second place");
  expectAt(p.localAt(9), p.places[2], "the mouth in the third place");

  // Dropped away from the pizza, or wrongly, each goes back to the place it slid into.
  p.dragTo(8, p.pizza() + glm::vec2(0, 300));
  expectAt(p.localAt(8), p.places[1], "the cutter back");
  p.dropOnPizza(9);
  EXPECT_TRUE(p.game->stopped()) << "the mouth before the cut wobbles";
  expectAt(p.localAt(9), p.places[2], "the mouth back");
  p.t.seconds(0.95);
  expectAt(p.localAt(9), p.places[2], "the mouth after its wobble");
  EXPECT_EQ(p.game->step(), 8);
}

TEST(PizzaTest, TheCutGrowsOverAHundredFramesWhileTouchesWait) {
  Pizza p;
  p.playUntil(8);
  clearPlayLog();
  p.dropOnPizza(8);
  SceneObject* cut = p.layer("Cut");
  EXPECT_TRUE(cut->activeSelf());
  EXPECT_TRUE(cut->get<Animator>()->enabled());
  EXPECT_EQ(cut->get<Animator>()->currentState(), "Cut");
  EXPECT_FALSE(p.piece(8)->activeSelf());
  EXPECT_TRUE(p.game->stopped());
  EXPECT_FLOAT_EQ(p.signFill(1), 1.0f);
  EXPECT_TRUE(p.sign(2)->activeSelf()) << "the eating sign uncovered at the cut's drop";
  EXPECT_FALSE(p.cover(2)->activeSelf());
  EXPECT_EQ(p.game->step(), 9);

  // The step is already 9, so the mouth is the piece wanted, and only the block during the cut
  // keeps it from being eaten with.
  p.dropOnPizza(9);
  EXPECT_TRUE(p.piece(9)->activeSelf()) << "the mouth waits for the cut";
  p.t.frames(90);  // 8 frames of that drag, then these: 98 steps of the cut
  // The fill trails the frame count by one step of a hundredth: 0.97 after 98 steps and 0.99 after
  // 100, where the cut ends and touches open again.
  EXPECT_NEAR(cut->get<Image>()->fillAmount(), 0.97f, 1e-5);
  EXPECT_TRUE(p.game->stopped());
  EXPECT_EQ(p.plays("phase"), 0);
  p.t.frames(2);
  EXPECT_NEAR(cut->get<Image>()->fillAmount(), 0.99f, 1e-5);
  EXPECT_EQ(p.plays("phase"), 1);
  EXPECT_FALSE(p.game->stopped());
}

TEST(PizzaTest, AfterTheEatingDropNothingIsTakenAndTheWinLayerOpensEightSecondsLater) {
  // Help is switched on so that the win can be seen to switch it off; the assertion below shows
  // that the earlier steps left it on.
  Pizza p(1234, 1280, 720, 0, true);
  p.playUntil(9);
  ASSERT_TRUE(GameHelper::SHOW_HELP);
  clearPlayLog();
  p.dropOnPizza(9);
  EXPECT_TRUE(Log::contains("  WIN "));
  EXPECT_FALSE(p.piece(9)->activeSelf());
  EXPECT_TRUE(p.game->stopped());
  EXPECT_FALSE(GameHelper::SHOW_HELP);
  EXPECT_EQ(p.plays("eat"), 1);
  Image* bites = p.layer("Bites")->get<Image>();
  const float fills[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int bite = 0; bite < 4; ++bite) {
    // Read before the wait, so it shows the state left by the previous bite: nothing at first,
    // then 0.25, 0.5 and 0.75.
    EXPECT_FLOAT_EQ(bites->fillAmount(), bite == 0 ? 0.0f : fills[bite - 1]);
    p.t.tap(p.pizza());
    p.t.tap(Pizza::at(p.piece(0)));
    EXPECT_EQ(p.game->draggedPiece(), -1);
    // The two taps take two frames each, and taking those four off keeps every round at 1.5 s, in
    // step with the bites.
    p.t.seconds(1.5 - 4.0 / 60.0);
    EXPECT_FLOAT_EQ(bites->fillAmount(), fills[bite]);
    // One sound comes with the drop and one with each bite except the last, so the count runs 2,
    // 3, 4, 4.
    EXPECT_EQ(p.plays("eat"), std::min(bite + 2, 4));
  }
  EXPECT_EQ(p.plays("complete"), 1);
  EXPECT_FALSE(p.t.find("/Canvas/WinLayer")->activeSelf());
  // Four rounds of 1.5 s and these two seconds make the eight since the eating drop.
  p.t.seconds(2.0);
  EXPECT_TRUE(p.t.find("/Canvas/WinLayer")->activeSelf());
}

TEST(PizzaTest, OneFingerIsFollowedAndTheLowerIndexWinsUnderIt) {
  Pizza p;
  const int plate = p.pieceNamed("plat");
  // Any base piece but the plate will do; the remainder wraps, so plate 3 gives piece 0.
  const int other = (plate + 1) % 4;
  const glm::vec2 from = Pizza::at(p.piece(plate));
  Input::touchDown(0, from);
  p.t.frames();
  EXPECT_EQ(p.game->draggedPiece(), plate);
  // A second finger: its touch is refused, its moves and its release do nothing.
  const glm::vec3 otherHome = p.localAt(other);
  Input::touchDown(1, Pizza::at(p.piece(other)));
  p.t.frames();
  // Had the second finger taken its piece, this would carry it to the pizza as a wrong drop and
  // the first finger's drag would be disturbed.
  Input::touchMove(1, p.pizza());
  p.t.frames();
  Input::touchUp(1, p.pizza());
  p.t.frames();
  EXPECT_EQ(p.game->draggedPiece(), plate);
  expectAt(p.localAt(other), otherHome, "the second finger moved nothing");
  expectAt(glm::vec3(Pizza::at(p.piece(plate)), 0), glm::vec3(from, 0), "still where the first finger holds it");
  Input::touchMove(0, p.pizza());
  p.t.frames();
  Input::touchUp(0, p.pizza());
  p.t.frames();
  EXPECT_EQ(p.game->step(), 1);

  // Two pieces under the finger: the lower index is picked.
  std::vector<int> left;
  for (int k = 0; k < 4; ++k)
    if (p.piece(k)->activeSelf()) left.push_back(k);
  // The list is filled in rising order, so its ends are the lowest and highest index still in
  // play.
  const int lo = left.front(), hi = left.back();
  p.piece(hi)->transform().setLocalPosition(p.localAt(lo));
  Input::touchDown(0, Pizza::at(p.piece(lo)));
  p.t.frames();
  EXPECT_EQ(p.game->draggedPiece(), lo);
  Input::touchUp(0, Pizza::at(p.piece(lo)));
  p.t.frames();
  // The test moved this piece itself and the game never held it, so the test must also put it back
  // before tapping it below.
  p.piece(hi)->transform().setLocalPosition(p.places[static_cast<size_t>(hi)]);

  // A touch on no piece picks nothing; a tap without moving puts the piece back with a tock.
  p.t.tap({5, 5});
  EXPECT_EQ(p.game->draggedPiece(), -1);
  clearPlayLog();
  p.t.tap(Pizza::at(p.piece(hi)));
  EXPECT_EQ(p.plays("touch"), 1);
  EXPECT_EQ(p.plays("in"), 1);
  EXPECT_EQ(p.plays("error"), 0);
  EXPECT_EQ(p.game->draggedPiece(), -1);
}

TEST(PizzaTest, TheHelpCarriesThePlateUntilTheFirstTouch) {
  Pizza p(1234, 1280, 720, 0, true);
  SceneObject* help = p.t.find("/Canvas/INIT_HELP");
  ASSERT_TRUE(help->activeSelf());
  // Taken before time runs, as the point the hand is compared with.
  const glm::vec2 plate = Pizza::at(p.piece(p.pieceNamed("plat")));
  SceneObject* hand = help->find("Hand");
  p.t.seconds(0.3);
  EXPECT_LT(glm::distance(Pizza::at(hand), plate), 1.0f) << "pressing on the plate";
  EXPECT_EQ(Pizza::picture(help->find("Ghost")), "plat");
  // Now 2.2 s in, when the hand has finished carrying the picture across.
  p.t.seconds(1.9);
  EXPECT_LT(glm::distance(Pizza::at(hand), p.pizza()), 1.0f) << "over the pizza";
  // One drag does both jobs: its touch closes the help and its release lays the plate.
  p.dropOnPizza(p.pieceNamed("plat"));
  EXPECT_FALSE(help->activeSelf());
  EXPECT_EQ(p.game->step(), 1) << "the first touch plays too";
}

// The pizza, the pieces at their places, the signs and the back button lie
// whole on the screen and apart, on every landscape screen and after the
// window is resized; drops are judged right at the new size.
TEST(PizzaTest, FitsEveryLandscapeScreenAndAResize) {
  Pizza p;
  // Works on the one game shared by all sizes, and each call moves it on by one base step, so the
  // wanted piece differs from size to size.
  auto check = [&](int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "×" + std::to_string(h));
    std::vector<std::string> parts = {"/Canvas/Pizza/Plate", "/Canvas/Signs", "/Canvas/BackButton"};
    // The boards stand in for the pieces' places, because the pieces themselves are switched off
    // as they are used.
    for (int k = 0; k < 4; ++k) parts.push_back("/Canvas/Boards/Board" + std::to_string(k));
    std::vector<Rect> rects;
    for (const std::string& path : parts) {
      const Rect r = p.t.find(path)->get<RectTransform>()->screenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << path << " is off the screen";
      rects.push_back(r);
    }
    for (size_t a = 0; a < rects.size(); ++a) {
      for (size_t b = a + 1; b < rects.size(); ++b) {
        const Rect &r = rects[a], &q = rects[b];
        // Two rectangles are apart when a gap, even of zero width, separates them along either
        // axis; touching edges pass.
        const bool apart = r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y || q.y + q.height <= r.y;
        EXPECT_TRUE(apart) << parts[a] << " overlaps " << parts[b];
      }
    }
    // A piece at its place is outside the drop zone, and a drop there is right.
    const int k = p.pieceNamed(p.game->wantedName(p.game->step()));
    const int before = p.game->step();
    p.dragTo(k, Pizza::at(p.piece(k)) + glm::vec2(5, 5));
    EXPECT_EQ(p.game->step(), before);
    // Near the zone's edge (0.9 of the plate's side, scaled to the screen) still counts.
    const float half = 0.9f * 270.0f * p.t.find("/Canvas")->get<Canvas>()->scaleFactor();
    // Close to the limit on both axes at once, which only a square zone accepts. At a scale of 0.5
    // the drop is 119.5 pixels off each way, about 169 from the centre, so a circle of radius
    // 121.5 would refuse it.
    p.dragTo(k, p.pizza() + glm::vec2(half - 2, -half + 2));
    EXPECT_EQ(p.game->step(), before + 1);
  };
  // Four sizes use up the four base steps exactly. A fifth would meet the toppings' slide, when
  // touches are ignored.
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2400, 1080}, {1280, 420}}) {
    p.t.app->resize(w, h);
    // Lets a frame pass after the resize before positions are read.
    p.t.frames();
    check(w, h);
  }
}

TEST(PizzaTest, TurnedUprightInPlayThePlacesMoveUnderTheGrownPizzaAndItsEdgeStillTakesADrop) {
  Pizza p;
  p.dropWanted();
  ASSERT_EQ(p.game->step(), 1);
  p.t.app->resize(1080, 1920);
  p.t.frames(2);
  const Rect plate = p.t.find("/Canvas/Pizza")->get<RectTransform>()->screenRect();
  for (int k = 0; k < 4; ++k) {
    // Every base piece still to play rests at one of the moved homes, under the pizza and on screen.
    if (!p.piece(k)->activeSelf()) continue;
    bool home = false;
    for (int place = 0; place < 4; ++place)
      home = home || glm::length(glm::vec2(p.localAt(k)) - glm::vec2(p.game->startingPlace(place))) < 1.0f;
    EXPECT_TRUE(home) << "piece " << k << " at its home";
    const glm::vec2 at = Pizza::at(p.piece(k));
    EXPECT_LT(at.y, plate.y) << "piece " << k << " under the pizza";
    EXPECT_GT(at.y, 0.0f);
  }
  // Near the grown plate's edge, inside the drop zone's share of it.
  const std::string wanted = p.game->wantedName(1);
  p.dragTo(p.pieceNamed(wanted), {plate.center().x + plate.width * 0.4f, plate.center().y});
  EXPECT_EQ(p.game->step(), 2) << "the drop at the grown pizza's edge counted";
}
