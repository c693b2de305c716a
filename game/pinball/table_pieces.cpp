/*
 * Fits the camera to a set of points again whenever the screen size changes, turns bounce speed
 * into volume, and hides the help on a touch.
 */
#include "game/pinball/table_pieces.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

void TableCamera::start() { fit(); }

void TableCamera::lateUpdate() {
  if (Screen::width() != width_ || Screen::height() != height_) fit();
}

float TableCamera::fittingFieldOfView(float aspect) const {
  const glm::mat4 view = glm::inverse(transform().worldMatrix());
  // tan(half the vertical field) needed by each point, against the share of
  // the screen it may use: up to 1 − 2·marginTop above the centre, and so on.
  float needed = 0.01f;
  for (glm::vec3 p : bounds) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    if (v.z <= 0.01f) continue;
    const float up = v.y / v.z, side = std::abs(v.x) / v.z / aspect;
    // With marginTop 0.04 a point above the centre may use 0.92 of the half height, so a slope of
    // 0.46 needs a tangent of 0.5, a field of about 53 degrees.
    needed = std::max(needed, up > 0 ? up / (1.0f - 2.0f * marginTop) : -up / (1.0f - 2.0f * marginBottom));
    needed = std::max(needed, side / (1.0f - 2.0f * marginSides));
  }
  return glm::degrees(2.0f * std::atan(needed));
}

void TableCamera::fit() {
  width_ = Screen::width();
  height_ = Screen::height();
  if (auto* cam = get<Camera>(); cam && height_ > 0) {
    cam->fieldOfView = fittingFieldOfView(static_cast<float>(width_) / static_cast<float>(height_));
    invalidate();
  }
}

void RubberBounce::onCollisionEnter3D(const Collision3D& collision) {
  if (!collision.gameObject || collision.gameObject->tag() != "Ball" || !soundClip || !audioSource) return;
  // Only the speed along the normal counts, so a ball grazing the rubber stays quiet.
  const float speed = std::abs(glm::dot(collision.relativeVelocity, collision.normal));
  const double now = Time::time();
  // A negative lastPlay_ means nothing has played yet, so the first bounce skips the interval
  // test.
  if (speed < minSpeed || (lastPlay_ >= 0 && now - lastPlay_ < minInterval)) return;
  lastPlay_ = now;
  // With fullSpeed 12, a hit at 6 plays at 0.35 + 0.325 = 0.675.
  audioSource->playOneShot(soundClip, std::clamp(0.35f + 0.65f * speed / fullSpeed, 0.35f, 1.0f));
}

void PinballHelp::update() {
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) {
      object().setActive(false);
      return;
    }
  }
}

}  // namespace game
