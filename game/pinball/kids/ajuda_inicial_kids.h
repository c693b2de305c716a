#pragma once
// AjudaInicialKids: a helping kicker for small children near the drain. For
// the first minute after it is switched on, the ball falling onto it is
// knocked back into play with a random sideways part; then it goes away for
// the rest of the game.
//
// Scene contract: on a solid collider in the ball's way to the drain.

#include "engine/engine.h"

namespace game {

class AjudaInicialKids : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;
  float impulseXmin = 0.0f, impulseXmax = 0.0f, impulseY = 0.0f, impulseZ = 0.0f;

  static constexpr float kLifetime = 60.0f;  // seconds from switch-on

  void onEnable() override;
  void onCollisionEnter3D(const engine::Collision3D& collision) override;

 private:
  engine::Sequence goAway();
};

}  // namespace game
