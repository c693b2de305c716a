#pragma once
// Game6_Breakout: brick breaking. A paddle at the bottom follows the child's
// finger; the ball bounces off the paddle, the walls and the bricks, and every
// brick it touches bursts into sparks of its colour. Clearing all the bricks
// wins and stores the next of 23 layouts; letting the ball reach the floor
// loses, and the same layout comes again. Two modes, picked on the help
// panel: easy (a big ball that flies through bricks, a wide paddle) and hard
// (a small ball that bounces off each brick, a narrow paddle).
//
// Scene contract: the controller's object ("GameController") is the floor, a
// BoxCollider2D below the paddle, in the world of the field's PhysicsWorld2D
// (marked wholeScene; world units are metres), seen by the main camera. Settings name the help
// panel INIT (with the two mode buttons), the lose layer, the brick template
// (a SpriteRenderer, a BoxCollider2D, BrickParticles, tag "Brick"), the
// parent of the bricks, and the paddle and ball (switched off until a layout
// is built). The layout is kept under "GAME6".

#include <array>

#include "engine/engine.h"

namespace game {

class Game6_Breakout : public engine::Behaviour, public engine::ContactReceiver2D {
 public:
  // ---- settings ----
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> INIT;
  engine::Ref<engine::SceneObject> LoseLayer;
  engine::Ref<engine::SceneObject> brickTemplate;
  engine::Ref<engine::SceneObject> zoneBricks;
  // Entry k is the colour of brick code k (1 to 4); entry 0 is not used.
  std::array<engine::Color, 5> arrayColors{};
  engine::Ref<engine::SceneObject> paddle, ball;

  // ---- the game's state, shared with the ball ----
  int TOTAL_BRICKS = 0;     // bricks of the current layout
  int BREAK_BRICKS = 0;     // bricks cleared so far
  bool _STOP_GAME = false;  // the last brick is cleared: the floor no longer loses
  static constexpr const char* kLevelKey = "GAME6";

  void start() override;

  // Starts a game in a mode: 0 easy, 1 hard.
  void PlayMode(int mode);
  // Builds the current layout and switches paddle and ball on.
  void Init();
  // Stores the layout after the current one (after the last comes the first).
  void NextLevel();
  // Shows the lose layer `time` seconds from now, help on again.
  void OpenLoseLayer(float time);
  // The floor: a ball that reaches it is switched off.
  void onCollisionEnter2D(const engine::Collision2D& collision) override;

  int level() const { return LEVEL; }
  int totalLevels() const { return TOTAL_LEVELS; }

 private:
  engine::Sequence loseSequence(float time);

  int TOTAL_LEVELS = 23;
  int LEVEL = 0;
};

}  // namespace game
