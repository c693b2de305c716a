#include "engine/render/camera_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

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

CameraFit::Needs CameraFit::needs(float aspect, bool depthless, const glm::mat4& view) const {
  const Margins& m = marginsFor(aspect);
  // Each point's distance from the centre, against the share of half the
  // screen it may use on its side: 1 − 2·top above the centre, and so on.
  auto share = [](float margin) { return std::max(0.05f, 1.0f - 2.0f * margin); };
  Needs n;
  for (glm::vec3 p : bounds) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
    float x = v.x, y = v.y;
    if (!depthless) {
      if (v.z <= 0.01f) continue;
      x /= v.z;
      y /= v.z;
    }
    if (y > 0) n.up = std::max(n.up, y / share(m.top));
    else n.down = std::max(n.down, -y / share(m.bottom));
    n.side = std::max(n.side, (x > 0 ? x / share(m.right) : -x / share(m.left)) / aspect);
  }
  return n;
}

float CameraFit::needed(float aspect, bool depthless) const {
  const Needs n = needs(aspect, depthless, glm::inverse(transform().worldMatrix()));
  return std::max({0.01f, n.up, n.down, n.side});
}

void CameraFit::aimAtField(float aspect) {
  // The pitch, from the camera's own, at which the field's top and bottom
  // need the same share of the screen: found by halving, since turning the
  // camera down only ever raises what the top needs against the bottom.
  if (!aimed_) {
    baseRotation_ = transform().localRotation();
    aimed_ = true;
  }
  const glm::mat4 parent = transform().worldMatrix() * glm::inverse(transform().localMatrix());
  auto balance = [&](float degrees) {
    const glm::quat turned = baseRotation_ * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), transform().localPosition()) * glm::mat4_cast(turned) *
                            glm::scale(glm::mat4(1.0f), transform().localScale());
    const Needs n = needs(aspect, false, glm::inverse(parent * local));
    return n.up - n.down;
  };
  float lo = -30.0f, hi = 30.0f;
  for (int i = 0; i < 24; ++i) {
    const float mid = (lo + hi) / 2.0f;
    // Turning down (a positive angle about x) raises every point on the screen.
    if (balance(mid) > 0.0f) hi = mid;
    else lo = mid;
  }
  transform().setLocalRotation(baseRotation_ * glm::angleAxis(glm::radians((lo + hi) / 2.0f), glm::vec3(1, 0, 0)));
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
    if (aim) aimAtField(aspect);
    cam->fieldOfView = fittedFieldOfView(aspect);
  }
  invalidate();
}

}  // namespace engine
