#pragma once
// Cameras and world-space sprites, for the games that play in a world rather
// than on a canvas. A camera looks along its local +z with +y up (x right);
// orthographic cameras show orthographicSize world units from the centre to
// the top of the screen, perspective ones a vertical field of view. World
// sprites are drawn first, canvases over them.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer;

class Camera : public Behaviour {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.3f;
  Color background = hex(0x000000);

  // The camera tagged "MainCamera", else the first active one; null when none.
  static Camera* main();

  // A world point on the screen: x, y in pixels (origin bottom-left), z the
  // distance in front of the camera.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  // The world point under a screen point at a distance z in front of the camera.
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 forward() const;
  glm::vec3 up() const;
};

class SpriteRenderer : public Behaviour {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr s) : sprite_(std::move(s)) {}

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s);
  Color color() const { return color_; }
  void setColor(Color c);
  // Drawn in increasing order; equal orders keep the tree's order.
  int sortingOrder = 0;
  // Pixels of the picture per world unit.
  float pixelsPerUnit = 100.0f;
  bool flipX = false;
  bool flipY = false;

  void draw(Renderer& renderer, const Camera& camera) const;

 private:
  SpritePtr sprite_;
  Color color_ = kWhite;
};

// Draws every active sprite of the world through the main camera.
void drawWorld(Renderer& renderer);

}  // namespace engine
