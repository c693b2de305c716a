// The maze: the carving (200 mazes), the two boards of named cells, the
// controls (nothing before a choice, tilt ignores touches, one finger at a
// time), help, the dots and the goal, a whole maze played by dragging the
// ball as a child would, and the layout on other screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>

#include "game/shared/game_helper.h"
#include "game/maze/game7_maze.h"
#include "game/maze/game7_maze_scene.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::Game7_Maze;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

using Cell = std::pair<int, int>;  // row, column
using Table = std::vector<std::vector<int>>;

// Path cells hold 0. The four sides are tried in the order up, right, down, left, which fixes the
// order in which tour() and way() explore. The table must have at least one row, because its width
// is read from the first.
std::vector<Cell> neighbours(const Table& maze, Cell c) {
  std::vector<Cell> out;
  const int rows = static_cast<int>(maze.size()), columns = static_cast<int>(maze[0].size());
  for (auto [dr, dc] : {std::pair{-1, 0}, {0, 1}, {1, 0}, {0, -1}}) {
    const int r = c.first + dr, col = c.second + dc;
    if (r >= 0 && r < rows && col >= 0 && col < columns && maze[static_cast<size_t>(r)][static_cast<size_t>(col)] == 0)
      out.push_back({r, col});
  }
  return out;
}

// The way between two path cells (both ends included).
std::vector<Cell> way(const Table& maze, Cell from, Cell to) {
  // A breadth-first search that notes for each cell where it was reached from. The start is its
  // own origin, so it counts as visited from the outset.
  std::map<Cell, Cell> came{{from, from}};
  std::queue<Cell> open;
  open.push(from);
  while (!open.empty()) {
    const Cell c = open.front();
    open.pop();
    for (Cell n : neighbours(maze, c)) {
      if (came.count(n)) continue;
      came[n] = c;
      open.push(n);
    }
  }
  // Follows the notes back from the goal and then reverses them. at() throws when the goal was
  // never reached, so a broken maze does not yield a false way; equal ends give a single cell.
  std::vector<Cell> out{to};
  while (out.back() != from) out.push_back(came.at(out.back()));
  return {out.rbegin(), out.rend()};
}

// A walk from `from` through every path cell and back, as a child clearing the maze would.
void tour(const Table& maze, Cell c, std::set<Cell>& seen, std::vector<Cell>& out) {
  // Depth first. The current cell is written again after each branch, so neighbours in the list
  // always touch and the ball can be dragged along it: a corridor A, B, C gives A, B, C, B, A.
  // Cells already seen are skipped, which ends the recursion.
  seen.insert(c);
  out.push_back(c);
  for (Cell n : neighbours(maze, c)) {
    if (seen.count(n)) continue;
    tour(maze, n, seen, out);
    out.push_back(c);
  }
}

struct Maze {
  TestApp t;
  Game7_Maze* game = nullptr;

  explicit Maze(int w = 1280, int h = 720, uint32_t seed = 1234, int control = 0) : t(sized(w, h, seed)) {
    GameHelper::resetForNewRun();
    game::installServices();
    GameHelper::GAME_CONTROL = control;
    Scenes::add("Game7_Maze", game::buildGame7Maze);
    t.app->start("Game7_Maze");
    t.frames(1);
    game = t.find("/Canvas")->get<Game7_Maze>();
  }
  SceneObject* ball() { return t.find("/Canvas/ball"); }
  glm::vec2 ballAt() { return glm::vec2(ball()->transform().position()); }
  glm::vec2 centre(Cell c) { return game->cellCentre(c.first, c.second); }
  Cell cellUnder(glm::vec2 p) {
    const glm::vec2 topLeft = centre({0, 0});
    const float s = centre({0, 1}).x - topLeft.x;
    return {static_cast<int>(std::floor((topLeft.y + s / 2 - p.y) / s)),
            static_cast<int>(std::floor((p.x - topLeft.x + s / 2) / s))};
  }
  bool fenceUp() { return t.find("/Canvas/META/barrera")->activeSelf(); }
  static int plays(const std::string& clip) {
    return static_cast<int>(
        std::count_if(playLog().begin(), playLog().end(), [&](const PlayRecord& p) { return p.clip == clip; }));
  }
  void pick(int mode) { t.click(mode == 0 ? "/Canvas/INIT_HELP/TouchButton" : "/Canvas/INIT_HELP/TiltButton"); }

  // Drags the finger from the ball through the centres of `cells`, letting
  // the ball follow each step, and checks that it is never in a wall.
  void dragThrough(const std::vector<Cell>& cells, int framesPerCell = 8) {
    // The frame after the touch lets the game take hold of the finger before it starts to move.
    Input::touchDown(0, ballAt());
    t.frames(1);
    for (Cell c : cells) {
      Input::touchMove(0, centre(c));
      for (int f = 0; f < framesPerCell; ++f) {
        t.frames(1);
        const Cell under = cellUnder(ballAt());
        // Two places are passed over: left of the board there is no table entry to read, and 9,0
        // is the way out, which the table still marks as wall although no block stands there.
        if (under.second >= 0 && under != Cell{9, 0}) {
          // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
          ASSERT_EQ(game->mazeTable()[static_cast<size_t>(under.first)][static_cast<size_t>(under.second)], 0)
              << "ball in the wall cell " << under.first << "," << under.second;
        }
      }
    }
    Input::touchUp(0, centre(cells.back()));
    t.frames(1);
  }
};

}  // namespace

TEST(MazeTest, EveryCarvedMazeIsATreeOfTheOddCellsWithAWallAround) {
  Game7_Maze carver;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // Seeding before each carving makes a failing maze repeatable from the seed in its message.
    Random::seed(seed);
    const Table maze = carver.GenerateMaze(11, 13);
    ASSERT_EQ(maze.size(), 11u);
    int paths = 0;
    for (int r = 0; r < 11; ++r) {
      for (int c = 0; c < 13; ++c) {
        const int v = maze[static_cast<size_t>(r)][static_cast<size_t>(c)];
        paths += v == 0;
        // Rows 1, 3, 5, 7, 9 and columns 1, 3, 5, 7, 9, 11 give the 30 rooms, which are open in
        // every maze. The cells between two rooms may be either; the corner cells and the rim
        // checked below are always wall.
        if (r % 2 == 1 && c % 2 == 1) {
          ASSERT_EQ(v, 0) << "odd cell " << r << "," << c << " seed " << seed;
        }
        if ((r % 2 == 0 && c % 2 == 0) || r == 0 || r == 10 || c == 0 || c == 12) {
          ASSERT_EQ(v, 1) << "cell " << r << "," << c << " seed " << seed;
        }
      }
    }
    ASSERT_EQ(paths, 59) << "seed " << seed;
    // 59 path cells, all reached from one: 30 rooms joined by 29 openings, no loop.
    std::set<Cell> seen;
    std::vector<Cell> walk;
    tour(maze, {1, 1}, seen, walk);
    ASSERT_EQ(seen.size(), 59u) << "seed " << seed;
  }
}

TEST(MazeTest, TheSceneBuildsTwoBoardsOfNamedCellsWithTheOpeningAtNineZero) {
  Maze m;
  const Table& maze = m.game->mazeTable();
  EXPECT_EQ(m.game->totalPoints(), 59);
  SceneObject* board = m.t.find("/Canvas/board");
  SceneObject* shadows = m.t.find("/Canvas/boardSombra");
  ASSERT_EQ(board->childCount(), 143u);
  ASSERT_EQ(shadows->childCount(), 143u);
  int dots = 0;
  for (int i = 0; i < 11; ++i) {
    for (int j = 0; j < 13; ++j) {
      const std::string name = std::to_string(i) + "," + std::to_string(j);
      // Children are found by position, row times 13 plus column, so 9,0 is child 117. The name
      // check below then proves that the order of creation is row by row.
      SceneObject* cell = board->child(static_cast<size_t>(i * 13 + j));
      SceneObject* shade = shadows->child(static_cast<size_t>(i * 13 + j));
      ASSERT_EQ(cell->name(), name);
      ASSERT_EQ(shade->name(), name);
      const bool wall = maze[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0;
      const bool opening = i == 9 && j == 0;
      // The opening stays a wall in the table, so it has no dot and does not count among the 59,
      // but its block is hidden to let the ball out.
      EXPECT_EQ(cell->find("Bloque")->activeSelf(), wall && !opening) << name;
      EXPECT_EQ(cell->find("center")->activeSelf(), !wall) << name;
      EXPECT_EQ(shade->find("Sombra")->activeSelf(), wall && j >= 1 && i < 10) << name;
      dots += cell->find("center")->activeSelf();
      // Cells in creation order, row by row from the top left.
      const glm::vec2 at = glm::vec2(cell->transform().position());
      EXPECT_NEAR(at.x, m.centre({i, j}).x, 0.5f);
      EXPECT_NEAR(at.y, m.centre({i, j}).y, 0.5f);
    }
  }
  EXPECT_EQ(dots, 59);
  // The cell inside the opening is always path, since both its numbers are odd, so the way out is
  // never blocked from within.
  EXPECT_EQ(maze[9][1], 0);
  // The board fills the screen's height.
  EXPECT_NEAR(board->get<RectTransform>()->screenRect().height, 720.0f, 0.5f);
}

TEST(MazeTest, NothingMovesTheBallBeforeAControlButHelpAlreadyOpensTheGoal) {
  Maze m;
  EXPECT_TRUE(m.game->stopped());
  EXPECT_FALSE(m.ball()->activeSelf());
  m.t.tap({200, 200});
  EXPECT_EQ(m.plays("touch"), 0);
  // -1 means that no finger is steering.
  EXPECT_EQ(m.game->finger(), -1);

  m.t.click("/Canvas/HelpButton");
  EXPECT_TRUE(m.game->goalOpen());
  EXPECT_FALSE(m.fenceUp());
  EXPECT_TRUE(m.t.find("/Canvas/META/Explosion")->activeSelf());
  EXPECT_EQ(m.plays("explosion"), 1);
  m.t.click("/Canvas/HelpButton");  // again: the blast sounds again
  EXPECT_EQ(m.plays("explosion"), 2);
  EXPECT_TRUE(m.game->stopped());
}

TEST(MazeTest, InTiltModeTouchesAreIgnoredAndTheSpringIsOff) {
  Maze m;
  m.pick(1);
  EXPECT_EQ(GameHelper::GAME_CONTROL, 1);
  EXPECT_FALSE(m.t.find("/Canvas/INIT_HELP")->activeSelf());
  EXPECT_FALSE(m.ball()->get<TargetJoint2D>()->pulling());
  m.t.drag(m.ballAt(), m.centre({1, 1}), 10);
  EXPECT_EQ(m.plays("touch"), 0);
  // The frame reads the tilt; on a desktop the arrow keys drive the step.
  Input::setAcceleration({0.4f, -0.2f, 0.0f});
  m.t.frames(1);
  EXPECT_NEAR(m.game->direction().x, 0.2f, 1e-5f);
  EXPECT_NEAR(m.game->direction().y, -0.1f, 1e-5f);
  Input::setAcceleration({0, 0, 0});
  const glm::vec2 before = m.ballAt();
  Input::setAxisOverride("Horizontal", -1.0f);
  m.t.seconds(0.5);
  Input::setAxisOverride("Horizontal", 0.0f);
  EXPECT_LT(m.ballAt().x, before.x - 10.0f);  // the ball rolls left along the top row
}

// The second way to steer shows what steers on this device: the arrow keys
// where there is no tilt sensor, a tilted tablet once one reports; with a
// sensor, tilting rolls the ball and the keys no longer override it.
TEST(MazeTest, TheTiltChoiceShowsTheKeysWithoutASensorAndTiltSteersWithOne) {
  Maze m;
  Image* choice = m.t.find("/Canvas/INIT_HELP/TiltButton")->get<Image>();
  m.t.frames(1);
  EXPECT_EQ(choice->spriteName(), "mode_keys");
  Input::setTiltSensor(true);
  m.t.frames(1);
  EXPECT_EQ(choice->spriteName(), "mode_tilt");
  m.pick(1);
  const glm::vec2 before = m.ballAt();
  Input::setAcceleration({-0.8f, 0.0f, -0.6f});  // the left edge down
  m.t.seconds(0.5);
  EXPECT_LT(m.ballAt().x, before.x - 10.0f);
  EXPECT_NEAR(m.game->direction().x, -0.4f, 1e-5f) << "the keys, untouched, leave the tilt alone";
  Input::setAcceleration({0, 0, 0});
}

TEST(MazeTest, InTouchModeOneFingerSteersAndASecondIsIgnored) {
  Maze m;
  m.pick(0);
  ASSERT_TRUE(m.ball()->activeSelf());
  EXPECT_TRUE(m.ball()->get<TargetJoint2D>()->pulling());
  Input::touchDown(0, m.centre({1, 9}));
  m.t.frames(1);
  EXPECT_EQ(m.game->finger(), 0);
  EXPECT_EQ(m.plays("touch"), 1);
  Input::touchDown(1, {100, 100});
  Input::touchMove(0, m.centre({1, 10}));
  m.t.frames(1);
  Input::touchMove(1, {120, 100});
  m.t.frames(1);
  EXPECT_EQ(m.plays("touch"), 1);
  // The target is still where the first finger went, even though the second has moved since, and
  // the sound count above has not grown either.
  EXPECT_EQ(m.ball()->get<TargetJoint2D>()->target(), m.centre({1, 10}));
  Input::touchUp(1, {120, 100});
  m.t.frames(1);
  EXPECT_EQ(m.game->finger(), 0);
  Input::touchUp(0, m.centre({1, 10}));
  m.t.frames(1);
  EXPECT_EQ(m.game->finger(), -1);
  // Touch mode after tilt mode steers again.
  m.game->Init(1);
  // Tilt lets go of the spring, so returning to touch has to switch it on again.
  m.game->Init(0);
  EXPECT_TRUE(m.ball()->get<TargetJoint2D>()->pulling());
}

TEST(MazeTest, AFingerFlungAcrossTheMazeNeverTakesTheBallThroughAHedge) {
  Maze m;
  m.pick(0);
  const glm::vec2 corners[4] = {m.centre({9, 1}), m.centre({1, 1}), m.centre({9, 11}), {0, 0}};
  Input::touchDown(0, m.ballAt());
  m.t.frames(1);
  for (int f = 0; f < 240; ++f) {
    // The target changes every seven frames and comes round after 28, too fast for the ball to
    // follow the paths. The spring therefore pulls straight across the hedges, the last time
    // towards the corner of the screen.
    Input::touchMove(0, corners[(f / 7) % 4]);
    m.t.frames(1);
    const Cell under = m.cellUnder(m.ballAt());
    // There is no exception for the opening here, so the ball must not have entered it either.
    ASSERT_EQ(m.game->mazeTable()[static_cast<size_t>(under.first)][static_cast<size_t>(under.second)], 0)
        << "frame " << f << ": the ball is in the hedge " << under.first << "," << under.second;
  }
  Input::touchUp(0, {0, 0});
  m.t.frames(1);
}

TEST(MazeTest, AChildClearsTheMazeByDraggingTheBall) {
  Maze m(1280, 720, 77);
  m.pick(0);
  const Table& maze = m.game->mazeTable();
  const Cell start = m.cellUnder(m.ballAt());
  std::set<Cell> seen;
  std::vector<Cell> walk;
  tour(maze, start, seen, walk);
  // Every dot but the last one found (a dead end): the goal stays shut.
  std::vector<Cell> firstVisits;
  for (Cell c : walk)
    if (std::find(firstVisits.begin(), firstVisits.end(), c) == firstVisits.end()) firstVisits.push_back(c);
  const Cell last = firstVisits.back();
  const std::vector<Cell> most(walk.begin(), std::find(walk.begin(), walk.end(), last));
  m.dragThrough(most);
  m.t.seconds(0.5);
  EXPECT_FALSE(m.game->goalOpen());
  EXPECT_TRUE(m.fenceUp());
  EXPECT_EQ(m.game->POINTS, 58);
  EXPECT_NEAR(m.t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(), 58.0f / 59.0f, 1e-4f);
  // The fence holds the ball back from the star.
  const Cell here = m.cellUnder(m.ballAt());
  std::vector<Cell> toOpening = way(maze, here, {9, 1});
  toOpening.push_back({9, 0});
  m.dragThrough(toOpening);
  Input::touchDown(0, m.ballAt());
  Input::touchMove(0, glm::vec2(m.t.find("/Canvas/META/Star")->transform().position()));
  m.t.seconds(1.0);
  Input::touchUp(0, m.ballAt());
  m.t.frames(1);
  EXPECT_FALSE(m.game->stopped());
  EXPECT_GT(m.ballAt().x, m.centre({9, 0}).x - 0.6f * (m.centre({0, 1}).x - m.centre({0, 0}).x));

  // The last dot: the fence blows away once, with the bar full.
  std::vector<Cell> back = way(maze, {9, 1}, last);
  m.dragThrough(back);
  m.t.frames(2);
  EXPECT_EQ(m.game->POINTS, 59);
  EXPECT_TRUE(m.game->goalOpen());
  EXPECT_EQ(m.plays("explosion"), 1);
  EXPECT_FLOAT_EQ(m.t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(), 1.0f);
  EXPECT_EQ(m.plays("eat"), 59);

  // Out through the opening to the star: the win layer 1.5 s later.
  std::vector<Cell> out = way(maze, last, {9, 1});
  out.push_back({9, 0});
  m.dragThrough(out);
  Input::touchDown(0, m.ballAt());
  Input::touchMove(0, glm::vec2(m.t.find("/Canvas/META/Star")->transform().position()));
  m.t.seconds(0.6);
  EXPECT_TRUE(m.game->stopped());
  EXPECT_EQ(m.plays("complete"), 1);
  EXPECT_EQ(m.plays("explosion"), 1);
  EXPECT_FALSE(m.t.find("/Canvas/WinLayer")->activeSelf());
  m.t.seconds(1.6);
  EXPECT_TRUE(m.t.find("/Canvas/WinLayer")->activeSelf());
}

TEST(MazeTest, TheBoardFillsTheHeightOfEveryScreenAndKeepsTheBallInItsCellOnAResize) {
  for (auto [w, h] : {std::pair{1024, 768}, {2400, 1080}, {1280, 420}}) {
    Maze m(w, h);
    const Rect board = m.t.find("/Canvas/board")->get<RectTransform>()->screenRect();
    EXPECT_NEAR(board.height, static_cast<float>(h), 0.5f) << w << "x" << h;
    EXPECT_GE(board.x, 0.0f);
    // The width has half a pixel to spare for rounding, as the height has.
    EXPECT_LE(board.x + board.width, static_cast<float>(w) + 0.5f);
    // The star's nook stays on the screen, left of the opening.
    const Rect star = m.t.find("/Canvas/META/Star")->get<RectTransform>()->screenRect();
    EXPECT_GE(star.x, 0.0f) << w << "x" << h;
    EXPECT_LT(star.x + star.width, board.x);
  }
  Maze m(1280, 720);
  m.pick(0);
  m.t.frames(5);
  const Cell before = m.cellUnder(m.ballAt());
  // The ball's distance from the centre of its cell, measured in cells and not pixels. With eleven
  // rows filling the height, a cell grows from about 65 to 70 pixels on the resize, so only this
  // measure can be compared before and after.
  auto inCell = [&] { return (m.ballAt() - m.centre(before)) / (m.centre({0, 1}).x - m.centre({0, 0}).x); };
  const glm::vec2 offset = inCell();
  m.t.app->resize(1024, 768);
  m.t.frames(3);
  EXPECT_EQ(m.cellUnder(m.ballAt()), before);
  EXPECT_NEAR(m.t.find("/Canvas/board")->get<RectTransform>()->screenRect().height, 768.0f, 0.5f);
  // 0.02 of a cell is under one and a half pixels at the new size.
  EXPECT_NEAR(inCell().x, offset.x, 0.02f);
  EXPECT_NEAR(inCell().y, offset.y, 0.02f);
}
