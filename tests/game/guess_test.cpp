// The guess game on its real scene: the star's road to the win over rights
// and wrongs, the tiles' pace and ticks, the quick uncovering after a right
// answer, the cards' colours, taps that must change nothing, the screen sizes
// it has to fit, and a scene that lacks pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/shared/game_helper.h"
#include "game/guess/game8_guess.h"
#include "game/guess/game8_guess_scene.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Game8_Guess;
using testing_support::sized;
using testing_support::TestApp;

namespace {

constexpr int kOptions = 4;
constexpr int kTiles = 25;

struct Guess {
  TestApp t;
  Game8_Guess* game = nullptr;

  explicit Guess(AppOptions options = sized(1920, 1080)) : t(options) {
    game::GameHelper::resetForNewRun();
    game::installServices();
    game::registerScenes();
    t.app->start("Game8_Guess");
    t.frames();
    game = t.find("/Canvas")->get<Game8_Guess>();
    clearPlayLog();
  }

  std::string optionPath(int n) { return "/Canvas/Options/Option" + std::to_string(n); }
  TexturePtr hidden() { return t.find("/Canvas/Picture/panelImagen")->get<RawImage>()->texture(); }
  TexturePtr option(int n) { return t.find(optionPath(n) + "/Picture")->get<RawImage>()->texture(); }
  Color card(int n) { return t.find(optionPath(n))->get<RawImage>()->color(); }
  float fill() { return t.find("/Canvas/Progress/progress_brain")->get<Image>()->fillAmount(); }
  bool won() { return t.find("/Canvas/WinLayer")->activeSelf(); }
  int rightOption() {
    for (int n = 0; n < kOptions; ++n)
      if (option(n) == hidden()) return n;
    return -1;
  }
  int wrongOption() { return (rightOption() + 1) % kOptions; }
  int covered() {
    int n = 0;
    for (int i = 0; i < kTiles; ++i)
      if (t.find("/Canvas/Picture/Tiles/Tile" + std::to_string(i))->get<RawImage>()->enabled()) ++n;
    return n;
  }
  int ticks() {
    return static_cast<int>(
        std::count_if(playLog().begin(), playLog().end(), [](const PlayRecord& p) { return p.clip == "tick"; }));
  }
  // The options are four different pictures, and the hidden one is among them.
  void expectFairDeal() {
    std::set<const Texture*> shown;
    for (int n = 0; n < kOptions; ++n) shown.insert(option(n).get());
    EXPECT_EQ(shown.size(), static_cast<size_t>(kOptions));
    EXPECT_NE(rightOption(), -1);
  }
};

// Rights (R) and wrongs (W) in turn, with the star's fill after each; the
// last answer fills the star.
struct Road {
  const char* answers;
  std::vector<float> fills;
};
void PrintTo(const Road& road, std::ostream* out) { *out << road.answers; }

class StarRoad : public ::testing::TestWithParam<Road> {};

TEST_P(StarRoad, FillsTheStarToTheWinAndNoFurther) {
  const Road& road = GetParam();
  Guess g;
  const std::string answers = road.answers;
  for (size_t k = 0; k < answers.size(); ++k) {
    SCOPED_TRACE("answer " + std::to_string(k + 1) + " of " + answers);
    g.expectFairDeal();
    ASSERT_FALSE(g.won());
    const bool right = answers[k] == 'R';
    g.t.click(g.optionPath(right ? g.rightOption() : g.wrongOption()));
    EXPECT_FLOAT_EQ(g.fill(), road.fills[k]);
    EXPECT_TRUE(g.t.played(right ? "right" : "wrong"));
    if (right && k + 1 < answers.size()) g.t.seconds(3.5);
  }
  // The last answer filled the star: the win sound now, the result screen 3 s later.
  EXPECT_TRUE(g.t.played("win"));
  EXPECT_TRUE(g.game->stopped());
  g.t.seconds(2.9);
  EXPECT_FALSE(g.won());
  g.t.seconds(0.15);
  EXPECT_TRUE(g.won());
}

INSTANTIATE_TEST_SUITE_P(Answers, StarRoad,
                         ::testing::Values(
                             // Five rights.
                             Road{"RRRRR", {0.22f, 0.44f, 0.66f, 0.88f, 1.0f}},
                             // A wrong after four rights: 0.88 − 0.1 + 0.22 reaches 1.
                             Road{"RRRRWR", {0.22f, 0.44f, 0.66f, 0.88f, 0.78f, 1.0f}},
                             // Two wrongs after four rights need two more rights.
                             Road{"RRRRWWRR", {0.22f, 0.44f, 0.66f, 0.88f, 0.78f, 0.68f, 0.90f, 1.0f}},
                             // A wrong on an empty star leaves it empty.
                             Road{"WWRRRRR", {0.0f, 0.0f, 0.22f, 0.44f, 0.66f, 0.88f, 1.0f}},
                             // Two wrongs and a right gain 0.02 a picture: six such pictures after
                             // 0.88 reach exactly 1, where float sums would stop just short of it.
                             Road{"RRRRWWRWWRWWRWWRWWRWWR",
                                  {0.22f, 0.44f, 0.66f, 0.88f, 0.78f, 0.68f, 0.90f, 0.80f, 0.70f, 0.92f, 0.82f,
                                   0.72f, 0.94f, 0.84f, 0.74f, 0.96f, 0.86f, 0.76f, 0.98f, 0.88f, 0.78f, 1.0f}}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.answers); });

TEST(Guess, TilesVanishSlowlyThenFasterEachWithASoftTick) {
  Guess g;
  // The frame in which the k-th tile vanished.
  std::vector<int> vanished;
  for (int frame = 1; frame <= 6 * 60 && g.covered() > 0; ++frame) {
    const int before = g.covered();
    g.t.frames();
    for (int k = g.covered(); k < before; ++k) vanished.push_back(frame);
  }
  ASSERT_EQ(vanished.size(), static_cast<size_t>(kTiles));
  // 0.3 s is 18 frames, 0.15 s 9 and 0.05 s 3.
  EXPECT_EQ(vanished[10] - vanished[9], 18);
  EXPECT_EQ(vanished[11] - vanished[10], 9);
  EXPECT_EQ(vanished[20] - vanished[19], 9);
  EXPECT_EQ(vanished[21] - vanished[20], 3);
  EXPECT_EQ(vanished[24] - vanished[23], 3);
  // One tick a tile (the first was played at the start), each at 0.05.
  EXPECT_EQ(g.ticks(), kTiles - 1);
  for (const PlayRecord& p : playLog()) {
    if (p.clip == "tick") {
      EXPECT_FLOAT_EQ(p.volume, 0.05f);
    }
  }
  // Nobody answered: the picture stays uncovered, the answer still open.
  g.t.seconds(2);
  EXPECT_EQ(g.covered(), 0);
  EXPECT_FALSE(g.game->stopped());
}

TEST(Guess, ARightAnswerUncoversOneTileAFrameAndTheNextPictureComesCovered) {
  Guess g;
  g.t.seconds(1.0);
  const int before = g.covered();
  ASSERT_GT(before, 15);
  g.t.click(g.optionPath(g.rightOption()));
  int since = 0;  // frames since the answer
  // The tile being waited for keeps its pace; from it on, one a frame.
  for (; since < 18 && g.covered() == before; ++since) g.t.frames();
  ASSERT_EQ(g.covered(), before - 1);
  for (int left = g.covered(); left > 0; --left, ++since) {
    g.t.frames();
    ASSERT_EQ(g.covered(), left - 1);
  }
  // The next picture comes 3.5 s (210 frames) after the answer, covered.
  g.t.frames(209 - since);
  EXPECT_EQ(g.covered(), 0);
  EXPECT_TRUE(g.game->stopped());
  g.t.frames();
  EXPECT_EQ(g.covered(), kTiles);
  EXPECT_FALSE(g.game->stopped());
  EXPECT_FALSE(g.game->animationStopped());
}

TEST(Guess, AWrongThenARightAnswerColourBothCardsUntilTheNextPicture) {
  Guess g;
  const int wrong = g.wrongOption(), right = g.rightOption();
  g.t.click(g.optionPath(wrong));
  EXPECT_EQ(g.card(wrong), g.game->colorFallo);
  EXPECT_FALSE(g.game->stopped());
  g.t.click(g.optionPath(right));
  EXPECT_EQ(g.card(wrong), g.game->colorFallo);
  EXPECT_EQ(g.card(right), g.game->colorAcierto);
  g.t.seconds(3.5);
  for (int n = 0; n < kOptions; ++n) EXPECT_EQ(g.card(n), kWhite) << "card " << n;
}

TEST(Guess, TapsAfterARightAnswerChangeNothing) {
  Guess g;
  const int right = g.rightOption();
  g.t.click(g.optionPath(right));
  clearPlayLog();
  for (int n = 0; n < kOptions; ++n) g.t.click(g.optionPath(n));
  EXPECT_FLOAT_EQ(g.fill(), 0.22f);
  for (int n = 0; n < kOptions; ++n) EXPECT_EQ(g.card(n), n == right ? g.game->colorAcierto : kWhite) << "card " << n;
  EXPECT_FALSE(g.t.played("right"));
  EXPECT_FALSE(g.t.played("wrong"));
}

// The picture, the four cards, the star and the back button are whole on the
// screen and apart from one another, on every landscape screen and after the
// window is resized.
TEST(Guess, FitsEveryLandscapeScreen) {
  Guess g(sized(1280, 720));
  auto check = [&](int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "×" + std::to_string(h));
    std::vector<std::string> parts = {"/Canvas/Picture", "/Canvas/Progress", "/Canvas/BackButton"};
    for (int n = 0; n < kOptions; ++n) parts.push_back(g.optionPath(n));
    std::vector<Rect> rects;
    for (const std::string& path : parts) {
      const Rect r = g.t.find(path)->get<RectTransform>()->screenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << path << " is off the screen";
      rects.push_back(r);
    }
    for (size_t a = 0; a < rects.size(); ++a) {
      for (size_t b = a + 1; b < rects.size(); ++b) {
        const Rect &p = rects[a], &q = rects[b];
        const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
        EXPECT_TRUE(apart) << parts[a] << " overlaps " << parts[b];
      }
    }
  };
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2400, 1080}, {1280, 420}}) {
    g.t.app->resize(w, h);
    g.t.frames();
    check(w, h);
  }
}

TEST(Guess, TooFewPicturesForTheOptionsIsLoggedAndNothingIsDealt) {
  TestApp t(sized(1280, 720));
  game::installServices();
  t.loadBuilt("Game8_Guess_few", [](Scene& scene) {
    game::buildGame8Guess(scene);
    scene.find("/Canvas")->get<Game8_Guess>()->arrayImages.resize(3);
  });
  t.frames();
  EXPECT_TRUE(Log::claim("3 pictures for 4 options"));
  t.seconds(1);
  EXPECT_EQ(t.find("/Canvas/Options/Option0/Picture")->get<RawImage>()->texture(), nullptr);
  t.click("/Canvas/Options/Option0");
  EXPECT_FLOAT_EQ(t.find("/Canvas/Progress/progress_brain")->get<Image>()->fillAmount(), 0.0f);
}

}  // namespace
