/*
 * Works out the screen rectangle an object covers. screenRectOf takes a RectTransform's own
 * rectangle first and needs no camera for it; otherwise it projects the first sprite, mesh or 3D
 * text it finds through the main camera. Sprites and meshes gather their projected points in a
 * Bounds, while text is estimated from its height.
 */
#include "engine/app/screen_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render3d/mesh_renderer3d.h"

namespace engine {

namespace {

// The bounds of points added one by one.
class Bounds {
 public:
  void add(glm::vec2 p) {
    lo_ = glm::min(lo_, p);
    hi_ = glm::max(hi_, p);
    any_ = true;
  }
  std::optional<Rect> rect() const {
    if (!any_) return std::nullopt;
    return Rect{lo_.x, lo_.y, hi_.x - lo_.x, hi_.y - lo_.y};
  }

 private:
  // The limits start inside out so that the first point replaces both. It has to be lowest(), as
  // min() of a float is the smallest positive value.
  glm::vec2 lo_{std::numeric_limits<float>::max()}, hi_{std::numeric_limits<float>::lowest()};
  bool any_ = false;
};

bool inFront(const Camera& camera, glm::vec3 screen) { return camera.orthographic || screen.z >= camera.nearClip; }

std::optional<Rect> spriteRect(const SpriteRenderer& s, const Camera& camera) {
  if (!s.sprite()) return std::nullopt;
  const glm::vec2 half = s.sprite()->size() / s.pixelsPerUnit * 0.5f;
  const glm::mat4 m = s.transform().worldMatrix();
  Bounds b;
  for (const glm::vec2 corner : {glm::vec2{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}}) {
    const glm::vec3 p = camera.worldToScreenPoint(glm::vec3(m * glm::vec4(corner, 0.0f, 1.0f)));
    // One corner behind the near plane drops the whole sprite, whereas meshRect skips only the
    // vertices that are behind.
    if (!inFront(camera, p)) return std::nullopt;
    b.add({p.x, p.y});
  }
  return b.rect();
}

std::optional<Rect> meshRect(const MeshRenderer3D& r, const Camera& camera) {
  if (!r.mesh()) return std::nullopt;
  const glm::mat4 m = r.transform().worldMatrix();
  Bounds b;
  for (const MeshVertex& v : r.mesh()->vertices) {
    const glm::vec3 p = camera.worldToScreenPoint(glm::vec3(m * glm::vec4(v.position, 1.0f)));
    if (inFront(camera, p)) b.add({p.x, p.y});
  }
  return b.rect();
}

// A line of 3D text: its letters' height on screen, and a width from the
// number of letters (Comic Neue's letters average about 0.55 of the height).
std::optional<Rect> textRect(const Text3D& t, const Camera& camera) {
  if (t.text().empty()) return std::nullopt;
  const glm::vec3 at = t.transform().position();
  const glm::vec3 p = camera.worldToScreenPoint(at);
  if (!inFront(camera, p)) return std::nullopt;
  const float worldHeight = t.height * t.transform().lossyScale().y;
  const glm::vec3 top = camera.worldToScreenPoint(at + camera.up() * worldHeight);
  const float pixels = std::abs(top.y - p.y) + std::abs(top.x - p.x);
  // Five letters 40 pixels high give 40 * 0.55 * 5 = 110 pixels of width, centred on the projected
  // position.
  const float width = pixels * 0.55f * static_cast<float>(t.text().size());
  return Rect{p.x - width / 2, p.y - pixels / 2, width, pixels};
}

}  // namespace

std::optional<Rect> screenRectOf(const SceneObject& object) {
  // Tested first, so an object with a UI rectangle never depends on a camera.
  if (const auto* rt = object.get<RectTransform>()) return rt->screenRect();
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  if (const auto* s = object.get<SpriteRenderer>()) return spriteRect(*s, *camera);
  if (const auto* m = object.get<MeshRenderer3D>()) return meshRect(*m, *camera);
  if (const auto* t = object.get<Text3D>()) return textRect(*t, *camera);
  return std::nullopt;
}

}  // namespace engine
