/*
 * Turns a touch's horizontal pixel position into a position for the paddle's body. measure() works
 * out the strip's pixel limits and the travel for the difficulty, paddleX() maps one onto the
 * other, and follow() applies the result for press and drag alike.
 */
#include "game/breakout/paddle_script.h"

#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

void Paddle_script::start() {
  body_ = get<RigidBody2D>();
  measure();
}

void Paddle_script::measure() {
  const RectTransform* rect = referenciaAncho.get();
  const SceneObject* holder = rect ? rect->object().parent() : nullptr;
  const Canvas* canvas = holder ? holder->getInParents<Canvas>() : nullptr;
  const float width = static_cast<float>(Screen::width());
  sizeZonaPaddle = rect ? rect->size().x * (canvas ? canvas->scaleFactor() : 1.0f) : width;
  // paddleX() divides by this width, so an empty rectangle falls back to the screen's width.
  if (sizeZonaPaddle <= 0.0f) sizeZonaPaddle = width;
  limitInferior = (width - sizeZonaPaddle) * 0.5f;
  limitSuperior = width - limitInferior;
  const bool hard = GameHelper::DIFICULTAD != 0;
  boundarySize = hard ? 5.5f : 4.0f;
  totalSize = hard ? 11.0f : 8.0f;
  measuredWidth_ = Screen::width();
}

// Touches beyond the strip stick to its ends. On a 1000 px screen with an 800 px strip in easy
// mode, x = 300 gives 200 * 8 / 800 - 4 = -2.
float Paddle_script::paddleX(float x) {
  if (measuredWidth_ != Screen::width()) measure();  // the strip follows a resized screen
  float u = x - limitInferior;
  if (x < limitInferior) u = 0.0f;
  if (x > limitSuperior) u = sizeZonaPaddle;
  return u * totalSize / sizeZonaPaddle - boundarySize;
}

void Paddle_script::follow(const TouchPayload& sendObject) {
  if (RigidBody2D* b = body_.get()) b->setPosition({paddleX(sendObject.position.x), kHeight});
}

void Paddle_script::OnTouchBegin(const TouchPayload& sendObject) { follow(sendObject); }
void Paddle_script::OnTouchMove(const TouchPayload& sendObject) { follow(sendObject); }
void Paddle_script::OnTouchEnd(const TouchPayload&) {}

}  // namespace game
