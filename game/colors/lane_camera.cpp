#include "game/colors/lane_camera.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

void LaneCamera::start() { fit(); }

void LaneCamera::lateUpdate() {
  if (Screen::width() != width_ || Screen::height() != height_) fit();
}

float LaneCamera::fittingFieldOfView(float aspect) const {
  const glm::mat4 view = glm::inverse(transform().worldMatrix());
  // tan(half the field) each point needs, against the share of the screen it
  // may use on its side of the centre.
  float needed = 0.01f;
  for (glm::vec3 p : bounds) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    if (v.z <= 0.01f) continue;
    const float up = v.y / v.z, side = std::abs(v.x) / v.z / aspect;
    needed = std::max(needed, up > 0 ? up / (1.0f - 2.0f * marginTop) : -up / (1.0f - 2.0f * marginBottom));
    needed = std::max(needed, side / (1.0f - 2.0f * marginSides));
  }
  return glm::degrees(2.0f * std::atan(needed));
}

void LaneCamera::fit() {
  width_ = Screen::width();
  height_ = Screen::height();
  if (auto* cam = get<Camera>(); cam && height_ > 0) {
    cam->fieldOfView = fittingFieldOfView(static_cast<float>(width_) / static_cast<float>(height_));
    invalidate();
  }
}

}  // namespace game
