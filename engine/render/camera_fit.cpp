#include "engine/render/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"

namespace engine {

void CameraFit::setBox(glm::vec3 min, glm::vec3 max) {
  bounds.clear();
  for (int i = 0; i < 8; ++i) {
    bounds.push_back({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
  }
}

float CameraFit::needed(float aspect, bool depthless) const {
  const Margins& m = marginsFor(aspect);
  const glm::mat4 view = glm::inverse(transform().worldMatrix());
  // Each point's distance from the centre, against the share of half the
  // screen it may use on its side: 1 − 2·top above the centre, and so on.
  auto share = [](float margin) { return std::max(0.05f, 1.0f - 2.0f * margin); };
  float most = 0.01f;
  for (glm::vec3 p : bounds) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    float x = v.x, y = v.y;
    if (!depthless) {
      if (v.z <= 0.01f) continue;
      x /= v.z;
      y /= v.z;
    }
    most = std::max(most, y > 0 ? y / share(m.top) : -y / share(m.bottom));
    most = std::max(most, (x > 0 ? x / share(m.right) : -x / share(m.left)) / aspect);
  }
  return most;
}

float CameraFit::fittedFieldOfView(float aspect) const {
  return glm::degrees(2.0f * std::atan(needed(aspect, false)));
}

float CameraFit::fittedOrthographicSize(float aspect) const { return needed(aspect, true); }

void CameraFit::lateUpdate() {
  if (Screen::width() != width_ || Screen::height() != height_) fit();
}

void CameraFit::fit() {
  width_ = Screen::width();
  height_ = Screen::height();
  auto* cam = get<Camera>();
  if (!cam || width_ <= 0 || height_ <= 0) return;
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  if (cam->orthographic) {
    cam->orthographicSize = fittedOrthographicSize(aspect);
  } else {
    cam->fieldOfView = fittedFieldOfView(aspect);
  }
  invalidate();
}

}  // namespace engine
