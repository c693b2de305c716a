#pragma once
// BallTrigger: the dot on a path cell of the maze. The ball rolling over it
// eats it: it counts once towards its game's POINTS, plays a soft bite and
// goes.

#include "engine/engine.h"

namespace game {

class Game7_Maze;

class BallTrigger : public engine::Behaviour, public engine::ContactReceiver2D {
 public:
  // ---- settings ----
  engine::Ref<engine::AudioSource> audioSrc;
  engine::ClipPtr soundEat;
  engine::Ref<Game7_Maze> game;  // whose dots it counts towards

  void onTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool eaten_ = false;
};

}  // namespace game
