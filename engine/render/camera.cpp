/*
 * Walks the active object trees to find cameras and sprites, maps points between world and screen,
 * and paints the sprites as quads. drawWorld() picks the main camera, clears to its background,
 * then has the sprites project their four corners through worldToScreenPoint() and hand them to
 * the renderer. Screen points have y up throughout, as in the draw commands.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Depth first, a parent before its children, which fixes the tree order used for ties. An object
// that is not active hides its whole subtree; a null sprites gathers cameras only.
void collect(const SceneObject& o, std::vector<Camera*>& cams, std::vector<SpriteRenderer*>* sprites) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* cam = dynamic_cast<Camera*>(c.get())) cams.push_back(cam);
    if (sprites) {
      if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) sprites->push_back(s);
    }
  }
  for (const auto& ch : o.children()) collect(*ch, cams, sprites);
}
}  // namespace

Camera* Camera::main() {
  std::vector<Camera*> cams;
  collect(world().scene().top(), cams, nullptr);
  collect(world().persistent(), cams, nullptr);
  for (Camera* c : cams) {
    if (c->object().tag() == "MainCamera") return c;
  }
  return cams.empty() ? nullptr : cams.front();
}

glm::vec3 Camera::forward() const { return transform().rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Camera::up() const { return transform().rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Camera::worldToScreenPoint(glm::vec3 p) const {
  const glm::vec3 v = glm::vec3(glm::inverse(transform().worldMatrix()) * glm::vec4(p, 1.0f));
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float aspect = w / h;
  float halfH = orthographicSize;
  // A perspective view widens with depth: at z = 10 and 60 degrees halfH is about 5.77. The floor
  // on z avoids dividing by zero, while the returned z stays as it was, so draw() can still reject
  // points behind the camera.
  if (!orthographic) halfH = std::max(v.z, 1e-4f) * std::tan(glm::radians(fieldOfView) / 2.0f);
  const float nx = v.x / (halfH * aspect), ny = v.y / halfH;
  return {(nx + 1.0f) * 0.5f * w, (ny + 1.0f) * 0.5f * h, v.z};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 s) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float aspect = w / h;
  float halfH = orthographicSize;
  // At z = 0 a perspective view has no extent, so any screen point gives the camera's own
  // position.
  if (!orthographic) halfH = s.z * std::tan(glm::radians(fieldOfView) / 2.0f);
  const glm::vec3 v{(s.x / w * 2.0f - 1.0f) * halfH * aspect, (s.y / h * 2.0f - 1.0f) * halfH, s.z};
  return glm::vec3(transform().worldMatrix() * glm::vec4(v, 1.0f));
}

void SpriteRenderer::setSprite(SpritePtr s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  invalidate();
}

void SpriteRenderer::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate();
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) const {
  if (!sprite_ || !sprite_->texture || color_.a <= 0.0f) return;
  const glm::vec2 half = sprite_->size() / pixelsPerUnit * 0.5f;
  const glm::mat4 m = transform().worldMatrix();
  glm::vec2 corners[4];
  const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 world = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
    const glm::vec3 s = camera.worldToScreenPoint(world);
    // One corner too near drops the whole sprite, as nothing here clips a quad against the near
    // plane.
    if (!camera.orthographic && s.z < camera.nearClip) return;  // behind the camera
    corners[i] = {s.x, s.y};
  }
  const glm::vec2 uvMin{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
  const glm::vec2 uvMax{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
  renderer.drawQuad(corners, uvMin, uvMax, sprite_->texture.get(), color_);
}

void drawWorld(Renderer& renderer) {
  Camera* camera = Camera::main();
  if (!camera) return;
  renderer.clear(camera->background);
  // collect() needs a camera list, but the camera is already chosen, so this one goes unread.
  std::vector<Camera*> cams;
  std::vector<SpriteRenderer*> sprites;
  collect(world().scene().top(), cams, &sprites);
  collect(world().persistent(), cams, &sprites);
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* s : sprites) s->draw(renderer, *camera);
}

}  // namespace engine
