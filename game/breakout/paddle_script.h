#pragma once
// Paddle_script: the breakout's paddle follows the finger along a strip of
// the screen. The strip is as wide as the reference rectangle on the canvas
// and centred; its left end puts the paddle at −boundarySize, its right end
// at totalSize − boundarySize (±4 in easy mode, ±5.5 in hard mode), at height
// −4. The paddle is placed directly (a teleport); the finger that moves it
// does not matter, and lifting it leaves the paddle where it is.

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

class Paddle_script : public TouchListener {
 public:
  // ---- settings ----
  engine::Ref<engine::RectTransform> referenciaAncho;  // the strip's width, on a canvas

  static constexpr float kHeight = -4.0f;

  void start() override;

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // The paddle's x for a touch at screen x (pixels).
  float paddleX(float x);
  float stripLeft() const { return limitInferior; }
  float stripRight() const { return limitSuperior; }

 private:
  void measure();
  void follow(const TouchPayload& sendObject);

  float sizeZonaPaddle = 0.0f;
  float limitInferior = 0.0f;
  float limitSuperior = 0.0f;
  float boundarySize = 4.0f;
  float totalSize = 8.0f;
  int measuredWidth_ = 0;  // the screen width the strip was measured for
  engine::Ref<engine::RigidBody2D> body_;
};

}  // namespace game
