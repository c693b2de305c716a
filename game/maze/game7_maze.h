#pragma once
// Game7_Maze: a garden maze made anew at every visit. The child picks how to
// steer (a finger, or tilting the tablet), then rolls the ball along the
// hedges, eating the dot on every path cell while the bar fills. When the last
// dot is eaten the fence before the star blows away (the help button blows it
// away at once); rolling the ball out through the gap to the star wins.
//
// Scene contract: the controller sits on the game's canvas object, which also
// carries the scene's PhysicsWorld2D, the controller's AudioSource and the
// goal's trigger (a BoxCollider2D, placed on the goal by the layout). Below
// the canvas: `board` and `boardSombra` (each with a GridLayout) get the
// cells; `field2d` is the switched-off cell template with the children
// "Bloque" (wall block with a BoxCollider2D), "Sombra" (its shadow) and
// "center" (the dot: a trigger BoxCollider2D and a BallTrigger); `META` has
// the children "barrera" (the fence, a solid BoxCollider2D) and "Explosion"
// and the walls "Pocket*" of the nook around the star; `ball` (switched off,
// a dynamic RigidBody2D, a CircleCollider2D and a TargetJoint2D).
//
// The board fills the screen's height; the layout is made when the scene
// starts and again when the screen changes size.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game7_Maze : public TouchListener, public engine::ContactReceiver2D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> WinLayer;
  engine::Ref<engine::Image> marcador;  // the progress bar, filled as dots are eaten
  // Velocity added to the ball each physics step at full tilt (1 g) or a held
  // arrow key, in maze cells a second.
  float moveSpeedModifierX = 0.5f;
  float moveSpeedModifierY = 0.5f;
  engine::Ref<engine::SceneObject> field2d;      // the cell template
  engine::Ref<engine::SceneObject> board;        // the maze cells
  engine::Ref<engine::SceneObject> boardSombra;  // their shadows, a little offset
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> META;  // the goal
  engine::Ref<engine::SceneObject> ball;
  // The pull of the finger's spring on the ball, in maze cells a second² for
  // the ball's mass: high enough to follow a quick finger.
  float fingerPull = 120.0f;
  engine::ClipPtr soundTouch, soundExplosion, soundComplete;

  // Dots eaten so far; the dots raise it.
  int POINTS = 0;
  static constexpr int kRows = 11;
  static constexpr int kColumns = 13;
  // The opening in the left wall, towards the goal.
  static constexpr int kOpeningRow = 9;
  static constexpr int kOpeningColumn = 0;

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  // The two control buttons: 0 a finger, 1 tilting.
  void Init(int mode);
  // The help button: opens the goal at once.
  void OnClickHelp();
  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;
  // The ball reached the goal's trigger.
  void onTriggerEnter2D(engine::Collider2D& other) override;

  // Carves a new maze of the given size: 1 wall, 0 path.
  const std::vector<std::vector<int>>& GenerateMaze(int height, int width);
  // Switches the win layer on after `time` seconds.
  engine::Sequence openWinLayer(float time);

  // Read-outs of the working state, for tests and tools.
  const std::vector<std::vector<int>>& mazeTable() const { return maze; }
  int totalPoints() const { return TOTAL_POINTS; }
  bool stopped() const { return _STOP_GAME; }
  bool goalOpen() const { return _META_VISIBLE; }
  int finger() const { return fingerID; }
  float cellSize() const { return sizeCell; }
  glm::vec2 direction() const { return {dirX, dirY}; }
  // The centre of maze cell (row, column) on screen, pixels.
  glm::vec2 cellCentre(int row, int column) const;

 private:
  void recursion(int r, int c);
  template <class Array>
  void Shuffle(Array& array);
  void CreateMazeField(int i, int j, int tipo);
  void openGoal();
  // Sizes and places the board, its cells, the ball and the goal for the screen.
  void layout();
  void relayoutIfResized();
  float pixelsPerCanvasUnit() const;

  engine::Ref<engine::AudioSource> audioSrc;
  engine::Ref<engine::RigidBody2D> rigidBall;
  engine::Ref<engine::TargetJoint2D> ballTarget;
  engine::Ref<engine::BoxCollider2D> goalTrigger_;
  bool _STOP_GAME = true;
  bool _META_VISIBLE = false;
  float dirX = 0.0f, dirY = 0.0f;
  int width = 7, height = 7;
  int mazeWidth = 0, mazeHeight = 0;
  int TOTAL_POINTS = 0;
  float sizeCell = 0.0f;
  int fingerID = -1;
  std::vector<std::vector<int>> maze;
  glm::ivec2 laidScreen_{0, 0};  // the screen size of the last layout
};

}  // namespace game
