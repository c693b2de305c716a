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
    if (y > 0)
      n.up = std::max(n.up, y / share(m.top));
    else
      n.down = std::max(n.down, -y / share(m.bottom));
    n.side = std::max(n.side, (x > 0 ? x / share(m.right) : -x / share(m.left)) / aspect);
  }
  return n;
}

float CameraFit::needed(float aspect, bool depthless) const {
  const Needs n = needs(aspect, depthless, glm::inverse(transform().worldMatrix()));
  return std::max({0.01f, n.up, n.down, n.side});
}

void CameraFit::centre(float aspect, bool depthless) {
  // The turn or slide, from the camera's own place, at which the field's top
  // and bottom need the same share of the screen, found by halving: turning
  // the camera down raises every point on the screen, sliding it up lowers
  // every point, so each moves the balance one way only.
  if (!centred_) {
    baseRotation_ = transform().localRotation();
    basePosition_ = transform().localPosition();
    centred_ = true;
  }
  const glm::mat4 parent = transform().worldMatrix() * glm::inverse(transform().localMatrix());
  const glm::vec3 scale = transform().localScale();
  const glm::vec3 up = baseRotation_ * glm::vec3(0, 1, 0);
  float reach = 1.0f;  // the slide's range: the field's size
  for (const glm::vec3& p : bounds) reach = std::max(reach, glm::length(p - glm::vec3(parent * glm::vec4(basePosition_, 1.0f))));
  auto local = [&](float t) {
    const glm::quat turned = aim ? baseRotation_ * glm::angleAxis(glm::radians(t), glm::vec3(1, 0, 0)) : baseRotation_;
    const glm::vec3 at = slide ? basePosition_ + up * t : basePosition_;
    return std::pair{at, turned};
  };
  auto balance = [&](float t) {
    const auto [at, turned] = local(t);
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(turned) * glm::scale(glm::mat4(1.0f), scale);
    const Needs n = needs(aspect, depthless, glm::inverse(parent * m));
    return n.up - n.down;
  };
  float lo = aim ? -30.0f : -reach, hi = aim ? 30.0f : reach;
  for (int i = 0; i < 30; ++i) {
    const float mid = (lo + hi) / 2.0f;
    if ((balance(mid) > 0.0f) == aim)
      hi = mid;
    else
      lo = mid;
  }
  const auto [at, turned] = local((lo + hi) / 2.0f);
  transform().setLocalPosition(at);
  transform().setLocalRotation(turned);
}

float CameraFit::fittedFieldOfView(float aspect) const { return glm::degrees(2.0f * std::atan(needed(aspect, false))); }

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
  if (aim || slide) centre(aspect, cam->orthographic);
  if (cam->orthographic) {
    cam->orthographicSize = fittedOrthographicSize(aspect);
  } else {
    cam->fieldOfView = fittedFieldOfView(aspect);
  }
  invalidate();
}

}  // namespace engine
