#pragma once
// The dots under a step's sign: one for each drop the step asks for, filled as
// the drops are made, so a child who cannot read the number still sees how many
// are left. They mirror what the sign already shows — its "Text" (the drops
// wanted) and its "ImageTop" fill (the part done) — so the game's rules stay
// the only place that decides a sign's progress.

#include <vector>

#include "engine/engine.h"

namespace game {

class SignDots : public engine::Behaviour {
 public:
  static constexpr int kMaxDots = 9;  // the most drops any step asks for
  static constexpr int kPerRow = 5;   // a second row takes the rest, so the dots stay under their sign
  float dotSize = 30.0f;              // canvas units
  float spacing = 34.0f;              // canvas units between dot centres, along and between rows
  float below = 26.0f;                // canvas units from the card's bottom edge to the first row's centres

  void awake() override;
  void update() override;

 private:
  void show(int wanted, int done);
  std::vector<engine::Ref<engine::Image>> dots_;
  float bottom_ = 0.0f;  // the first row's height in the sign's units
  int wanted_ = -1;
  int done_ = -1;
};

}  // namespace game
