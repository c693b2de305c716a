#pragma once
// BallTriggerColors: on each ball of the colours game. When its ball reaches
// a figure's area at the end of a lane, it judges: the figure whose area
// bears the ball's own name eats it (the bar grows), any other panics (the
// bar shrinks, never below empty). Then the ball goes away to come out again
// later at the near end of a random lane.

#include <array>

#include "engine/engine.h"

namespace game {

class Game12_Colors;

class BallTriggerColors : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::AudioSource> audioSrc;
  engine::ClipPtr soundEat;                           // the right figure
  engine::ClipPtr soundFallo;                         // a wrong figure
  std::array<engine::Ref<engine::Animator>, 3> anim;  // the figures of lanes 0, 1, 2
  engine::Ref<Game12_Colors> game;                    // whose lane and bar the ball is judged by

  void onTriggerEnter3D(engine::Collider3D& other) override;
};

}  // namespace game
