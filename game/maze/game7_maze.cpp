#include "game/maze/game7_maze.h"

#include <algorithm>
#include <array>

#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {

// Sizes in cells.
constexpr float kBallRadius = 0.36f;
constexpr float kDotSize = 0.4f;
constexpr float kShadowOffset = 0.1f;
// The goal's nook left of the opening: this deep, in the room the board
// leaves on its left (the board is centred when there is room for it).
constexpr float kNookDepth = 1.5f;
constexpr float kLeftRoom = 1.9f;
constexpr float kLeastLeftRoom = 1.5f;  // the narrowest nook that still shows the star, in cells
constexpr float kFenceWidth = 0.3f;
constexpr float kNookWall = 0.2f;
constexpr float kEdgeRoom = 0.3f;  // upright, cells between the nook's back hedge and the screen's edge
// The ball starts in the top-right path cell, as far from the goal as it gets.
constexpr glm::vec2 kBallStart{Game7_Maze::kColumns - 1.5f, 1.5f};

// Picture and collider are sized together, so that what the ball hits matches what is seen; an
// object without a collider just gets the picture's size.
void setSize(SceneObject* o, glm::vec2 size) {
  if (!o) return;
  if (auto* rt = o->get<RectTransform>()) rt->setSizeDelta(size);
  if (auto* box = o->get<BoxCollider2D>()) box->setSize(size);
}

void place(SceneObject* o, glm::vec2 at, glm::vec2 size) {
  if (!o) return;
  if (auto* rt = o->get<RectTransform>()) rt->setAnchoredPosition(at);
  setSize(o, size);
}

void show(SceneObject* cell, const char* child, bool on) {
  if (SceneObject* c = cell->find(child)) c->setActive(on);
}

}  // namespace

// ---- lifecycle ----

void Game7_Maze::awake() {
  audioSrc = get<AudioSource>();
  goalTrigger_ = get<BoxCollider2D>();
}

void Game7_Maze::start() {
  if (ball) {
    ballTarget = ball->get<TargetJoint2D>();
    rigidBall = ball->get<RigidBody2D>();
  }
  // Must be zero before the cells are made: CreateMazeField() adds one for each path cell.
  TOTAL_POINTS = 0;
  width = kColumns;
  height = kRows;
  // Static, so it outlives the scene; a count left from an earlier visit would open the goal too
  // soon.
  POINTS = 0;
  const float scale = pixelsPerCanvasUnit();
  sizeCell = static_cast<float>(Screen::height()) / scale / static_cast<float>(height);
  for (SceneObject* container : {board.get(), boardSombra.get()}) {
    if (!container) continue;
    if (auto* grid = container->get<GridLayout>()) {
      grid->rowCount = height;
      grid->cellSize = {sizeCell, sizeCell};
    }
    setSize(container, {sizeCell * static_cast<float>(width), sizeCell * static_cast<float>(height)});
  }
  // The whole table has to be carved before the loop below reads it.
  GenerateMaze(height, width);
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) CreateMazeField(i, j, maze[static_cast<size_t>(i)][static_cast<size_t>(j)]);
  }
  _META_VISIBLE = false;
  layout();
}

void Game7_Maze::update() {
  if (GameHelper::GAME_CONTROL != 0) {
    const glm::vec3 a = Input::acceleration();
    dirX = a.x * moveSpeedModifierX;
    dirY = a.y * moveSpeedModifierY;
  }
  relayoutIfResized();
}

void Game7_Maze::relayoutIfResized() {
  if (laidScreen_ != glm::ivec2(Screen::width(), Screen::height())) layout();
}

void Game7_Maze::fixedUpdate() {
  relayoutIfResized();  // before the step, so no body moves on the old layout
  // A device that reports no tilt (a computer) steers with the arrow keys.
  if (!Input::tiltSensor()) {
    dirX = Input::axis("Horizontal") * moveSpeedModifierX;
    dirY = Input::axis("Vertical") * moveSpeedModifierY;
  }
  if (RigidBody2D* rb = rigidBall.get(); rb && (dirX != 0.0f || dirY != 0.0f)) {
    const float cellPixels = sizeCell * pixelsPerCanvasUnit();
    rb->setVelocity(rb->velocity() + glm::vec2(dirX, dirY) * cellPixels);
  }
  if (!_META_VISIBLE && POINTS >= TOTAL_POINTS) openGoal();
  if (marcador && TOTAL_POINTS > 0) marcador->setFillAmount(static_cast<float>(POINTS) / static_cast<float>(TOTAL_POINTS));
}

// ---- controls ----

void Game7_Maze::Init(int mode) {
  GameHelper::GAME_CONTROL = mode;
  // A finger steers through the spring: on in touch mode, off in tilt mode.
  if (ballTarget) ballTarget->setEnabled(mode != 1);
  // True until a control is picked, which keeps touches and the goal's trigger without effect
  // before play.
  _STOP_GAME = false;
  if (ball) ball->setActive(true);
}

void Game7_Maze::OnClickHelp() { openGoal(); }

void Game7_Maze::openGoal() {
  if (audioSrc) audioSrc->playOneShot(soundExplosion);
  if (META) {
    if (SceneObject* fence = META->find("barrera")) fence->setActive(false);
    if (SceneObject* blast = META->find("Explosion")) blast->setActive(true);
  }
  _META_VISIBLE = true;
}

void Game7_Maze::OnTouchBegin(const TouchPayload& sendObject) {
  if (_STOP_GAME || GameHelper::GAME_CONTROL == 1) return;
  // The first finger down owns the ball until it lifts; -1 means that no finger does.
  if (fingerID != -1 && fingerID != sendObject.fingerId) return;
  if (audioSrc) audioSrc->playOneShot(soundTouch);
  if (ballTarget) ballTarget->setTarget(sendObject.position);
  fingerID = sendObject.fingerId;
}

void Game7_Maze::OnTouchMove(const TouchPayload& sendObject) {
  if (_STOP_GAME || GameHelper::GAME_CONTROL == 1) return;
  if (sendObject.fingerId != fingerID) return;
  if (ballTarget) ballTarget->setTarget(sendObject.position);
}

// Gives up the finger but not the spring's target, so the ball still rolls to the point last
// touched.
void Game7_Maze::OnTouchEnd(const TouchPayload& sendObject) {
  if (_STOP_GAME || GameHelper::GAME_CONTROL == 1) return;
  if (sendObject.fingerId == fingerID) fingerID = -1;
}

void Game7_Maze::onTriggerEnter2D(Collider2D&) {
  if (_STOP_GAME) return;
  if (audioSrc) audioSrc->playOneShot(soundComplete);
  // Set before the wait, so that another contact can't start a second win and touches no longer
  // steer.
  _STOP_GAME = true;
  run("openWinLayer", openWinLayer(1.5f));
}

Sequence Game7_Maze::openWinLayer(float time) {
  co_await seconds(time);
  if (WinLayer) WinLayer->setActive(true);
}

// ---- the maze ----

const std::vector<std::vector<int>>& Game7_Maze::GenerateMaze(int h, int w) {
  maze.assign(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w), 1));
  // Rooms lie on odd rows and columns, with walls on the even ones between them. An even draw is
  // repeated: 11 rows leave 1, 3, 5, 7 or 9.
  int r = Random::range(0, h);
  while (r % 2 == 0) r = Random::range(0, h);
  int c = Random::range(0, w);
  while (c % 2 == 0) c = Random::range(0, w);
  maze[static_cast<size_t>(r)][static_cast<size_t>(c)] = 0;
  mazeHeight = h;
  mazeWidth = w;
  recursion(r, c);
  return maze;
}

// Fisher-Yates: each round swaps a random one of the first n entries into place n - 1, so every
// order can come up.
template <class Array>
void Game7_Maze::Shuffle(Array& array) {
  for (int n = static_cast<int>(array.size()); n > 1; --n) {
    const int k = Random::range(0, n);
    std::swap(array[static_cast<size_t>(k)], array[static_cast<size_t>(n - 1)]);
  }
}

void Game7_Maze::recursion(int r, int c) {
  std::array<int, 4> directions{1, 2, 3, 4};
  Shuffle(directions);
  auto at = [this](int row, int column) -> int& { return maze[static_cast<size_t>(row)][static_cast<size_t>(column)]; };
  for (int direction : directions) {
    switch (direction) {
      case 1:  // towards row 0
        if (r - 2 <= 0 || at(r - 2, c) == 0) continue;
        at(r - 2, c) = 0;
        at(r - 1, c) = 0;
        recursion(r - 2, c);
        break;
      case 2:  // towards the last column
        if (c + 2 >= mazeWidth - 1 || at(r, c + 2) == 0) continue;
        at(r, c + 2) = 0;
        at(r, c + 1) = 0;
        recursion(r, c + 2);
        break;
      case 3:  // towards the last row
        if (r + 2 >= mazeHeight - 1 || at(r + 2, c) == 0) continue;
        at(r + 2, c) = 0;
        at(r + 1, c) = 0;
        recursion(r + 2, c);
        break;
      case 4:  // towards column 0
        if (c - 2 <= 0 || at(r, c - 2) == 0) continue;
        at(r, c - 2) = 0;
        at(r, c - 1) = 0;
        recursion(r, c - 2);
        break;
      default: break;
    }
  }
}

void Game7_Maze::CreateMazeField(int i, int j, int tipo) {
  if (!field2d || !board || !boardSombra) return;
  const std::string name = std::to_string(i) + "," + std::to_string(j);
  SceneObject& cell = clone(*field2d, board.get());
  // The shadows are clones in a container of their own, so the layout can shift them all at once.
  SceneObject& shade = clone(*field2d, boardSombra.get());
  for (SceneObject* o : {&cell, &shade}) {
    o->setName(name);
    o->transform().setLocalPosition({0, 0, 0});
    o->transform().setLocalScale({1, 1, 1});
  }
  if (tipo != 0) {
    // The opening stays 1 in the table: it loses its hedge but gets no dot and isn't counted. Its
    // neighbour at row 9, column 1 is a room, so the way out always joins the maze.
    const bool opening = i == kOpeningRow && j == kOpeningColumn;
    show(&cell, "Bloque", !opening);
    show(&cell, "Sombra", false);
    show(&cell, "center", false);
    if (SceneObject* block = cell.find("Bloque"); block && block->get<BoxCollider2D>())
      block->get<BoxCollider2D>()->setSize({sizeCell, sizeCell});
    // Shadows fall right and down. The bottom row's would stick out below the board, and column
    // 0's would show in the opening.
    show(&shade, "Sombra", j >= 1 && i < height - 1);
    show(&shade, "Bloque", false);
  } else {
    ++TOTAL_POINTS;
    show(&cell, "Bloque", false);
    show(&cell, "Sombra", false);
    show(&cell, "center", true);
    show(&shade, "Sombra", false);
    show(&shade, "Bloque", false);
  }
  show(&shade, "center", false);
  cell.setActive(true);
  shade.setActive(true);
}

// ---- layout ----

float Game7_Maze::pixelsPerCanvasUnit() const {
  const auto* canvas = object().get<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

// Rows count down from the top while screen y grows upwards: on a board 1080 pixels high with its
// foot at 0, row 9 is centred at about 147.
glm::vec2 Game7_Maze::cellCentre(int row, int column) const {
  const auto* rt = board ? board->get<RectTransform>() : nullptr;
  if (!rt) return {0, 0};
  const Rect r = rt->screenRect();
  const float cell = r.height / static_cast<float>(height);
  return {r.x + (static_cast<float>(column) + 0.5f) * cell, r.y + r.height - (static_cast<float>(row) + 0.5f) * cell};
}

void Game7_Maze::layout() {
  const auto* canvasRect = object().get<RectTransform>();
  if (!canvasRect || !board || !boardSombra) return;
  // Where the ball is, in cells from the board's top-left corner, to keep it there.
  glm::vec2 ballCell = kBallStart;
  auto* boardRect = board->get<RectTransform>();
  auto* ballRect = ball ? ball->get<RectTransform>() : nullptr;
  if (laidScreen_.x > 0 && ballRect && sizeCell > 0.0f) {
    const glm::vec2 corner = boardRect->anchoredPosition() + glm::vec2(-0.5f, 0.5f) * boardRect->sizeDelta();
    const glm::vec2 d = (ballRect->anchoredPosition() - corner) / sizeCell;
    ballCell = {d.x, -d.y};
  }
  laidScreen_ = {Screen::width(), Screen::height()};

  const glm::vec2 canvas = canvasRect->size();
  // Cells as big as the screen's height allows, unless the board, the goal's nook on its left
  // and the board's shadow would then run off the sides (4:3, portrait).
  const float byHeight = static_cast<float>(Screen::height()) / pixelsPerCanvasUnit() / static_cast<float>(height);
  // Upright, where the width sets the cells, the nook's back hedge keeps clear of the edge.
  const float edge = canvas.y > canvas.x ? kNookWall + kEdgeRoom : 0.0f;
  const float byWidth = canvas.x / (static_cast<float>(width) + kLeastLeftRoom + kShadowOffset + edge);
  sizeCell = std::min(byHeight, byWidth);
  const float s = sizeCell;
  const glm::vec2 boardSize{s * static_cast<float>(width), s * static_cast<float>(height)};
  const float spare = canvas.x - boardSize.x;
  const float left = std::max(spare / 2.0f, std::min(spare - kShadowOffset * s, kLeftRoom * s));
  const float boardLeft = -canvas.x / 2.0f + left;
  const glm::vec2 boardCentre{boardLeft + boardSize.x / 2.0f, 0.0f};
  place(board.get(), boardCentre, boardSize);
  place(boardSombra.get(), boardCentre + glm::vec2(kShadowOffset, -kShadowOffset) * s, boardSize);
  for (SceneObject* container : {board.get(), boardSombra.get()}) {
    auto* grid = container->get<GridLayout>();
    if (!grid) continue;
    grid->rowCount = height;
    grid->cellSize = {s, s};
    grid->layout();
  }
  for (const auto& cell : board->children()) {
    if (SceneObject* block = cell->find("Bloque"); block && block->get<BoxCollider2D>())
      block->get<BoxCollider2D>()->setSize({s, s});
    if (SceneObject* dot = cell->find("center")) setSize(dot, glm::vec2(kDotSize * s));
  }

  if (ballRect) {
    const glm::vec2 corner{boardLeft, boardSize.y / 2.0f};
    ballRect->setAnchoredPosition(corner + glm::vec2(ballCell.x, -ballCell.y) * s);
    ballRect->setSizeDelta(glm::vec2(2.0f * kBallRadius * s));
    if (auto* circle = ball->get<CircleCollider2D>()) circle->setRadius(kBallRadius * s);
  }
  if (TargetJoint2D* joint = ballTarget.get()) {
    const float mass = rigidBall ? rigidBall->mass() : 1.0f;
    joint->maxForce = fingerPull * s * pixelsPerCanvasUnit() * mass;
    // A point touched on the old screen means nothing on this one: the spring rests on the ball.
    if (ball) joint->setTarget(glm::vec2(ball->transform().position()));
  }

  // The goal's nook, left of the opening: a star behind a fence, walled in.
  const float depth = std::min(kNookDepth * s, left - kNookWall * s);
  const glm::vec2 nook{boardLeft - depth / 2.0f, boardSize.y / 2.0f - (static_cast<float>(kOpeningRow) + 0.5f) * s};
  if (META) {
    place(META.get(), nook, {depth, s});
    place(META->find("barrera"), {depth / 2.0f - kFenceWidth * s / 2.0f, 0}, {kFenceWidth * s, s});
    place(META->find("Explosion"), {depth / 2.0f - kFenceWidth * s / 2.0f, 0}, {s, s});
    place(META->find("Star"), {-kFenceWidth * s / 2.0f, 0}, glm::vec2(0.85f * s));
    const float wall = kNookWall * s;
    place(META->find("PocketTop"), {0, (s + wall) / 2.0f}, {depth + wall, wall});
    place(META->find("PocketBottom"), {0, -(s + wall) / 2.0f}, {depth + wall, wall});
    place(META->find("PocketBack"), {-(depth + wall) / 2.0f, 0}, {wall, s + 2.0f * wall});
  }
  if (BoxCollider2D* goal = goalTrigger_.get()) {
    // Behind the fence, so the ball reaches it only once the fence is gone.
    const float reach = depth - kFenceWidth * s - 0.15f * s;
    goal->setOffset(nook + glm::vec2(-depth / 2.0f + reach / 2.0f, 0.0f));
    goal->setSize({std::max(reach, 0.2f * s), 0.8f * s});
  }
}

}  // namespace game
