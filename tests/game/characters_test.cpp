// The character game on its real scene: the deal of a visit, the level's
// start spins and their timing, which row a swipe turns and which way,
// fingers that replace one another, rows still turning (no swipe, no match),
// start spins that never complete a character, a match only after a child's
// turn, a tap's nudge, the opening help, the faces a row rests on, the help's
// colours and the road to the result screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/characters/game11_characters.h"
#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Game11_Characters;
using testing_support::sized;
using testing_support::TestApp;

namespace {

constexpr float kHeight = 1080;
constexpr float kX = 960;
// The middles of the three bands: top, middle and bottom row.
constexpr std::array<float, 3> kRowY{900, 540, 180};

struct Characters {
  TestApp t;
  Game11_Characters* game = nullptr;

  explicit Characters(uint32_t seed = 1234, bool showHelp = true) : t(sized(1920, static_cast<int>(kHeight), seed)) {
    game::GameHelper::resetForNewRun();
    game::GameHelper::SHOW_HELP = showHelp;
    game::installServices();
    game::registerScenes();
    t.app->start("Game11_Characters");
    t.frames();
    game = t.find("/GameController")->get<Game11_Characters>();
    clearPlayLog();
  }

  SceneObject* row(int r) { return t.find("/Drums/Row" + std::to_string(r)); }
  float fill() { return t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(); }
  bool won() { return t.find("/Canvas/WinLayer")->activeSelf(); }
  int plays(const std::string& clip) {
    return static_cast<int>(
        std::count_if(playLog().begin(), playLog().end(), [&](const PlayRecord& p) { return p.clip == clip; }));
  }
  // Every row's start spin of the first level is over.
  void waitForSpins() { t.seconds(5.1); }

  void swipe(float pressY, float dx, float releaseY = -1, int finger = 0) {
    Input::touchDown(finger, {kX, pressY});
    t.frames();
    Input::touchUp(finger, {kX + dx, releaseY < 0 ? pressY : releaseY});
    t.frames();
  }
  // The face of row `r` that holds character `c`.
  int faceOf(int r, int c) {
    for (int f = 0; f < Game11_Characters::kFaces; ++f)
      if (game->characterOn(r, f) == c) return f;
    return -1;
  }
  // Left swipes (each +90°, the next face) until row `r` shows face `f`.
  void turnTo(int r, int f) {
    while (game->restingFace(r) != f) {
      swipe(kRowY[static_cast<size_t>(r)], -80);
      t.seconds(1.1);
    }
  }
  void setAngle(int r, float degrees) {
    row(r)->transform().setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
  }
  // Turns the rows onto the current target, bottom row last.
  void solveLevel() {
    const int level = game->level();
    for (int r = 0; r < Game11_Characters::kRows && game->level() == level && !game->stopped(); ++r)
      turnTo(r, faceOf(r, game->target()));
  }
};

TEST(Characters, AVisitDealsFourCharactersOnEveryRowInItsOwnOrder) {
  Characters c;
  std::set<int> drawn;
  for (int k = 0; k < 4; ++k) drawn.insert(c.game->drawn(k));
  ASSERT_EQ(drawn.size(), 4u);
  for (int r = 0; r < 3; ++r) {
    std::set<int> onRow;
    for (int f = 0; f < 4; ++f) {
      const int ch = c.game->characterOn(r, f);
      onRow.insert(ch);
      // The face shows part r of its character.
      const auto* picture = c.row(r)->child(static_cast<size_t>(f))->child(1)->get<MeshRenderer3D>();
      EXPECT_EQ(picture->texture(), c.game->textureSprites[static_cast<size_t>(3 * ch + r)]->texture);
    }
    EXPECT_EQ(onRow, drawn) << "row " << r;
  }
}

TEST(Characters, TheStartSpinsFollowTheirTimesAndKeepTouchesOut) {
  Characters c;
  EXPECT_FALSE(c.t.find("/Canvas/mostra")->activeSelf());
  c.t.seconds(0.9);
  EXPECT_FALSE(c.game->busy(0));
  c.t.seconds(0.2);  // 1.1 s
  EXPECT_TRUE(c.game->busy(0));
  EXPECT_FALSE(c.game->busy(1));
  EXPECT_GT(c.plays("tick"), 0);
  for (const PlayRecord& p : playLog()) {
    if (p.clip == "tick") {
      EXPECT_FLOAT_EQ(p.volume, 0.05f);
    }
  }
  c.t.seconds(1.5);  // 2.6 s: every row spins and the sample shows the target
  EXPECT_TRUE(c.game->busy(1) && c.game->busy(2));
  ASSERT_TRUE(c.t.find("/Canvas/mostra")->activeSelf());
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(c.t.find("/Canvas/mostra")->child(static_cast<size_t>(p))->get<Image>()->sprite(),
              c.game->textureSprites[static_cast<size_t>(3 * c.game->target() + p)]);
  c.swipe(kRowY[0], 100);
  EXPECT_EQ(c.game->trackedFinger(), -1) << "touches are ignored until the first spin ends";

  c.t.seconds(1.5);  // 4.1 s: the top row rests, the others still spin
  EXPECT_FALSE(c.game->stopped());
  EXPECT_FALSE(c.game->busy(0));
  ASSERT_TRUE(c.game->busy(1));
  clearPlayLog();
  c.swipe(kRowY[1], 100);
  EXPECT_EQ(c.plays("swipe"), 0) << "a row still spinning ignores a swipe";
  c.t.seconds(1.0);  // 5.1 s
  for (int r = 0; r < 3; ++r) {
    EXPECT_FALSE(c.game->busy(r));
    EXPECT_GE(c.game->restingFace(r), 0);
    const float a = Game11_Characters::rowAngle(*c.row(r));
    EXPECT_NEAR(std::remainder(a, 90.0f), 0.0f, 0.01f) << "row " << r << " rests on a face";
  }
  EXPECT_GT(c.plays("stop"), 0);
}

struct SwipeCase {
  float pressY, releaseY, dx;
  int row;    // the row that turns, −1 for none
  int faces;  // how many faces on: +1 left (+90°), −1 right (−90°)
};

TEST(Characters, ThePressChoosesTheRowAndTheSideTheTurn) {
  const SwipeCase cases[] = {
      {540, 900, 120, 1, -1},                          // pressed in the middle, released at the top: the middle row
      {900, 900, -1, 0, +1},                           // one pixel to the left
      {180, 180, 1, 2, -1},                            // one pixel to the right
      {180, 180, 0, -1, 0},                            // the same x: nothing turns (the bottom row only nudges)
      {362, 362, 50, 1, -1},                           // just above 0.335 of the height (361.8): the middle
      {361, 361, 50, 2, -1},  {712, 712, -50, 0, +1},  // just above 0.659 of the height (711.72): the top
      {711, 711, -50, 1, +1},
  };
  for (const SwipeCase& s : cases) {
    SCOPED_TRACE(testing::Message() << "press at " << s.pressY << ", dx " << s.dx);
    Characters c;
    c.waitForSpins();
    std::array<int, 3> before{};
    for (int r = 0; r < 3; ++r) before[static_cast<size_t>(r)] = c.game->restingFace(r);
    c.swipe(s.pressY, s.dx, s.releaseY);
    const int pressed = s.pressY < 362 ? 2 : (s.pressY < 712 ? 1 : 0);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(c.game->busy(r), r == s.row || (s.row < 0 && r == pressed));
    EXPECT_EQ(c.plays("swipe"), s.row >= 0 ? 1 : 0);
    EXPECT_EQ(c.game->trackedFinger(), -1);
    c.t.seconds(1.1);
    if (c.game->level() > 0) continue;  // the turn happened to complete the character
    for (int r = 0; r < 3; ++r) {
      const int expected = (before[static_cast<size_t>(r)] + (r == s.row ? s.faces : 0) + 4) % 4;
      EXPECT_EQ(c.game->restingFace(r), expected) << "row " << r;
    }
  }
}

TEST(Characters, ALaterPressReplacesTheTrackedOne) {
  Characters c;
  c.waitForSpins();
  Input::touchDown(0, {kX, kRowY[2]});
  c.t.frames();
  Input::touchDown(1, {kX, kRowY[0]});
  c.t.frames();
  EXPECT_EQ(c.game->trackedFinger(), 1);
  Input::touchUp(0, {kX + 200, kRowY[2]});
  c.t.frames();
  EXPECT_FALSE(c.game->busy(2)) << "the first finger's release is ignored";
  EXPECT_FALSE(c.game->busy(0));
  Input::touchUp(1, {kX - 200, kRowY[0]});
  c.t.frames();
  EXPECT_TRUE(c.game->busy(0));
  EXPECT_FALSE(c.game->busy(2));
}

TEST(Characters, ARowStillTurningNeverMakesAMatch) {
  // Look for a visit whose bottom row carries the first target on face 0: a
  // turning row reads as face 0, so a check made while it turns would find
  // the character complete.
  for (uint32_t seed = 1; seed < 200; ++seed) {
    Characters c(seed);
    if (c.faceOf(2, c.game->target()) != 0) continue;
    c.waitForSpins();
    if (c.game->level() > 0) continue;
    const int target = c.game->target();
    c.turnTo(1, c.faceOf(1, target));
    c.turnTo(2, 1);
    c.turnTo(0, (c.faceOf(0, target) + 3) % 4);  // one face before the target
    ASSERT_EQ(c.game->level(), 0);

    c.swipe(kRowY[0], -80);  // the top row onto the target
    c.t.seconds(0.5);
    c.swipe(kRowY[2], -80);  // the bottom row from face 1 to face 2, ending after the top row
    c.t.seconds(0.6);        // the top row has ended on the target, the bottom row turns
    EXPECT_EQ(c.game->restingFace(0), c.faceOf(0, target));
    EXPECT_TRUE(c.game->busy(2));
    EXPECT_EQ(c.game->level(), 0);
    EXPECT_FLOAT_EQ(c.fill(), 0.0f);
    c.t.seconds(0.6);
    EXPECT_EQ(c.game->restingFace(2), 2);
    EXPECT_EQ(c.game->level(), 0);

    c.turnTo(2, 0);  // the bottom row's own end of turn completes it
    EXPECT_EQ(c.game->level(), 1);
    EXPECT_NEAR(c.fill(), 0.34f, 1e-4f);
    EXPECT_EQ(c.plays("right"), 1);
    return;
  }
  FAIL() << "no seed dealt the target's legs on face 0";
}

TEST(Characters, AStartSpinNeverCompletesACharacter) {
  Characters c;
  // Before the spins begin, the test draws the spins the level would draw and
  // turns each row so that its spin would end on the target's part.
  c.t.seconds(0.5);
  Random::seed(77);
  std::array<int, 4> quarters{9, 10, 11, 13};
  game::GameHelper::RandomizeArray(quarters);
  Random::seed(77);
  for (int r = 0; r < 3; ++r) {
    const int f = c.faceOf(r, c.game->target());
    c.setAngle(r, static_cast<float>(((f - quarters[static_cast<size_t>(r)]) % 4 + 4) % 4) * 90.0f);
  }
  c.t.seconds(4.6);  // 5.1 s: every spin is over
  EXPECT_EQ(c.game->level(), 0);
  EXPECT_FLOAT_EQ(c.fill(), 0.0f);
  int onTarget = 0;
  for (int r = 0; r < 3; ++r) onTarget += c.game->characterOn(r, c.game->restingFace(r)) == c.game->target();
  EXPECT_LT(onTarget, 3) << "the spins were reordered so as not to end on the target";
  EXPECT_FALSE(c.game->stopped());
}

// Visits by seed, among them the two (46 and 82) whose spins once ended on
// the card's character and filled the star without a touch.
TEST(Characters, NoSeedFillsTheStarBeforeTheChildsFirstTurn) {
  for (uint32_t seed : {46u, 82u, 1u, 7u, 19u, 33u, 58u, 64u, 77u, 99u}) {
    SCOPED_TRACE(seed);
    Characters c(seed);
    c.t.seconds(8.0);
    EXPECT_FLOAT_EQ(c.fill(), 0.0f);
    EXPECT_EQ(c.game->level(), 0);
    EXPECT_FALSE(c.game->childTurned());
  }
}

// A character counts only once the child has turned a drum in the level: rows
// put on the target by other means do not complete it, a child's turn does.
TEST(Characters, AMatchCountsOnlyAfterAChildsTurn) {
  Characters c;
  c.waitForSpins();
  const int target = c.game->target();
  for (int r = 0; r < 3; ++r) c.setAngle(r, 90.0f * static_cast<float>(c.faceOf(r, target)));
  c.game->checkCombination();
  EXPECT_EQ(c.game->level(), 0);
  EXPECT_FLOAT_EQ(c.fill(), 0.0f);
  // The child turns the top row away and back: the character is complete.
  c.swipe(kRowY[0], -80);
  c.t.seconds(1.1);
  EXPECT_EQ(c.game->level(), 0);
  c.swipe(kRowY[0], 80);
  c.t.seconds(1.1);
  EXPECT_EQ(c.game->level(), 1);
  EXPECT_NEAR(c.fill(), 0.34f, 1e-4f);
  EXPECT_FALSE(c.game->childTurned()) << "the next level waits for a turn of its own";
}

TEST(Characters, ATapOnADrumNudgesItWithItsSoundAndTurnsNothing) {
  Characters c;
  c.waitForSpins();
  const int face = c.game->restingFace(1);
  const float before = Game11_Characters::rowAngle(*c.row(1));
  clearPlayLog();
  c.swipe(kRowY[1], 0);  // press and release at the same place
  EXPECT_TRUE(c.game->busy(1)) << "a nudging drum takes no swipe";
  c.t.seconds(0.15);
  const float leaning = Game11_Characters::rowAngle(*c.row(1));
  EXPECT_GT(std::abs(std::remainder(leaning - before, 360.0f)), 5.0f);
  EXPECT_EQ(c.plays("tick"), 1);
  EXPECT_EQ(c.plays("swipe"), 0);
  c.t.seconds(0.3);
  EXPECT_FALSE(c.game->busy(1));
  EXPECT_EQ(c.game->restingFace(1), face);
  EXPECT_NEAR(std::remainder(Game11_Characters::rowAngle(*c.row(1)) - before, 360.0f), 0.0f, 0.01f);
  EXPECT_EQ(c.plays("stop"), 1);
  EXPECT_FALSE(c.game->childTurned());
}

// The opening help: on a first visit a hand swipes across the middle drum
// until the first touch; the help button brings it back, with its sentence.
TEST(Characters, TheOpeningHelpSwipesTheMiddleDrumUntilTheFirstTouchAndTheHelpButtonBringsItBack) {
  Characters c;
  SceneObject* help = c.t.find("/Canvas/INIT_HELP");
  SceneObject* hand = c.t.find("/Canvas/INIT_HELP/Hand");
  ASSERT_TRUE(help && hand);
  EXPECT_TRUE(help->activeInHierarchy());
  // The fingertip runs across the middle drum's face, left to right.
  const glm::vec2 left = c.game->faceOnScreen(1, -1), right = c.game->faceOnScreen(1, 1);
  c.t.seconds(0.3);
  const glm::vec3 pressed = hand->transform().position();
  c.t.seconds(0.9);
  const glm::vec3 swiped = hand->transform().position();
  EXPECT_LT(pressed.x, swiped.x);
  for (const glm::vec3& p : {pressed, swiped}) {
    EXPECT_GT(p.x, left.x);
    EXPECT_LT(p.x, right.x);
    EXPECT_NEAR(p.y, left.y, 1.0f);
  }
  EXPECT_NEAR(left.y, kRowY[1], 60.0f);
  EXPECT_EQ(c.plays("characters_en"), 1);

  c.t.tap({kX, kRowY[2]});
  EXPECT_FALSE(help->activeInHierarchy());
  c.waitForSpins();
  clearPlayLog();
  c.t.click("/Canvas/Help");
  EXPECT_TRUE(help->activeInHierarchy());
  c.t.seconds(0.7);
  EXPECT_EQ(c.plays("characters_en"), 1) << "said again when asked for";
}

TEST(Characters, PlayedAgainWithoutTheHelpFlagTheGameStartsWithoutItsHelp) {
  Characters again(1234, /*showHelp=*/false);
  EXPECT_FALSE(again.t.find("/Canvas/INIT_HELP")->activeInHierarchy());
}

TEST(Characters, ARowRestsOnTheFaceWithinOneDegree) {
  Characters c;
  c.waitForSpins();
  const std::pair<float, int> cases[] = {
      {0.0f, 0},     {0.999f, 0},   {89.001f, 1}, {90.999f, 1}, {180.5f, 2},
      {269.001f, 3}, {270.999f, 3}, {88.9f, 0},   {91.1f, 0},  // just outside: no face, so face 0
      {359.5f, 0},                                             // stands at no face: counts as face 0
      {45.0f, 0},                                              // between faces: the same
  };
  for (const auto& [degrees, face] : cases) {
    c.setAngle(1, degrees);
    EXPECT_EQ(c.game->restingFace(1), face) << degrees << "°";
  }
  c.swipe(kRowY[1], 60);
  EXPECT_EQ(c.game->restingFace(1), -1) << "a turning row rests on no face";
}

TEST(Characters, HelpColoursEachCharacterOnAllItsParts) {
  Characters c;
  c.waitForSpins();
  c.t.click("/Canvas/Help");
  EXPECT_EQ(c.plays("colours"), 1);
  for (int pass = 0; pass < 2; ++pass) {  // a second press changes nothing
    std::set<uint32_t> colours;
    std::set<std::string> shapes;
    for (int r = 0; r < 3; ++r) {
      for (int f = 0; f < 4; ++f) {
        int k = 0;
        while (c.game->drawn(k) != c.game->characterOn(r, f)) ++k;
        const Color colour = c.row(r)->child(static_cast<size_t>(f))->child(0)->get<MeshRenderer3D>()->color();
        EXPECT_EQ(colour, c.game->listColors[static_cast<size_t>(k)]);
        // The colour's shape goes with it, in the frame's corner.
        SceneObject* cue = c.row(r)->child(static_cast<size_t>(f))->find("Cue");
        EXPECT_TRUE(cue->activeSelf());
        EXPECT_EQ(cue->get<MeshRenderer3D>()->texture(), Resources::texture(c.game->listCues[static_cast<size_t>(k)]));
        shapes.insert(c.game->listCues[static_cast<size_t>(k)]);
        colours.insert(static_cast<uint32_t>(colour.r * 255) << 16 | static_cast<uint32_t>(colour.g * 255) << 8 |
                       static_cast<uint32_t>(colour.b * 255));
      }
    }
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(shapes.size(), 4u);
    c.game->ClickHelp();
  }
}

// The sample's frame is plain until the help is asked for; then it wears the
// colour (and its shape) of the character to build, and the next level's after a match.
TEST(Characters, HelpColoursTheSampleFrameWithTheTargetsColour) {
  Characters c;
  c.waitForSpins();
  SceneObject* frame = c.t.find("/Canvas/mostra/Frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->activeSelf());
  c.t.click("/Canvas/Help");
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_EQ(frame->get<Image>()->color(), c.game->listColors[0]);
  EXPECT_EQ(frame->find("Cue")->get<Image>()->sprite(), Resources::sprite(c.game->listCues[0]));
  c.solveLevel();
  c.waitForSpins();
  ASSERT_EQ(c.game->level(), 1);
  EXPECT_TRUE(frame->activeInHierarchy());
  EXPECT_EQ(frame->get<Image>()->color(), c.game->listColors[1]);
  EXPECT_EQ(frame->find("Cue")->get<Image>()->sprite(), Resources::sprite(c.game->listCues[1]));
}

TEST(Characters, ThreeCharactersOpenTheResultScreenAndTheFourthIsNeverATarget) {
  Characters c;
  std::set<int> targets;
  for (int level = 0; level < 3; ++level) {
    c.waitForSpins();
    ASSERT_EQ(c.game->level(), level);
    targets.insert(c.game->target());
    c.solveLevel();
    EXPECT_NEAR(c.fill(), std::min(1.0f, 0.34f * static_cast<float>(level + 1)), 1e-4f);
  }
  EXPECT_EQ(targets, (std::set<int>{c.game->drawn(0), c.game->drawn(1), c.game->drawn(2)}));
  EXPECT_EQ(targets.count(c.game->drawn(3)), 0u);
  EXPECT_TRUE(c.game->stopped());
  EXPECT_EQ(c.plays("complete"), 1);
  EXPECT_FLOAT_EQ(c.fill(), 1.0f);

  clearPlayLog();
  c.swipe(kRowY[1], 100);
  EXPECT_EQ(c.plays("swipe"), 0) << "after the third character nothing responds";
  c.t.seconds(2.8);
  EXPECT_FALSE(c.won());
  c.t.seconds(0.3);
  EXPECT_TRUE(c.won());
}

}  // namespace
