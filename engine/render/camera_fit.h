#pragma once
// CameraFit: keeps a field of the world whole on screen at every shape.
//
// A game names the field by the world points that must be seen (`bounds`, or
// the corners of a box with `setBox`) and the shares of the screen kept clear
// on each side for its overlays: `wide` when the screen is wider than tall,
// `tall` otherwise, so a bar can sit beside the field on the longer side. On
// start, and whenever the screen changes size, the camera on the same object
// gets the smallest view that holds every point inside the screen less those
// margins: the vertical field of view of a perspective camera, the
// orthographic size of an orthographic one. The camera keeps its place and
// direction (but see `aim`); whatever the field leaves of the screen shows the scene's own
// backdrop (the camera's background, or what the scene draws around it).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class Camera;

class CameraFit : public Behaviour {
 public:
  // Shares of the screen's height (top, bottom) and width (left, right).
  struct Margins {
    float top = 0.02f, bottom = 0.02f, left = 0.02f, right = 0.02f;
  };

  std::vector<glm::vec3> bounds;  // world points that must be seen
  Margins wide, tall;
  // A perspective camera also turns about its own horizontal axis (from the
  // rotation it was given) until the field is centred between its margins,
  // so a field seen at a slant uses the whole height rather than leaving a
  // band at its far end.
  bool aim = false;
  // Or the camera slides along its own up axis (from the place it was given)
  // until the field needs the same share of its margins above and below: a field seen face on,
  // with a band for overlays on one side only.
  bool slide = false;

  // The eight corners of the box from `min` to `max` become the bounds.
  void setBox(glm::vec3 min, glm::vec3 max);
  const Margins& marginsFor(float aspect) const { return aspect > 1.0f ? wide : tall; }

  // The view that fits the bounds on a screen of that shape (width / height):
  // degrees of vertical field for a perspective camera, world units from the
  // centre to the top for an orthographic one.
  float fittedFieldOfView(float aspect) const;
  float fittedOrthographicSize(float aspect) const;

  void start() override { fit(); }
  void lateUpdate() override;
  // Fits the camera to the screen now.
  void fit();

 private:
  struct Needs {
    float up = 0, down = 0, side = 0;
  };
  Needs needs(float aspect, bool depthless, const glm::mat4& view) const;
  void centre(float aspect, bool depthless);
  // The largest share of half the screen's height any point needs, per unit
  // of view (the tangent of half the field for perspective, the height for
  // orthographic, where `depthless` ignores the distance).
  float needed(float aspect, bool depthless) const;
  int width_ = 0, height_ = 0;
  bool centred_ = false;
  glm::quat baseRotation_{1, 0, 0, 0};
  glm::vec3 basePosition_{0.0f};
};

}  // namespace engine
