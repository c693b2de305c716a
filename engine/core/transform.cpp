/*
 * Stores a local position, rotation and scale and works out world values on demand by walking up
 * the parents. Nothing is cached, so a world read costs more the deeper the object sits. World
 * setters convert to local values and go through the local setters, which mark the picture out of
 * date only on a real change.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {

// Setting what is already there changes no picture: nothing to draw again.
void Transform::setLocalPosition(glm::vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  invalidate();
}

void Transform::setLocalRotation(glm::quat q) {
  // mat4_cast gives a pure rotation only for a unit quaternion, so the length is restored here.
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  invalidate();
}

void Transform::setLocalScale(glm::vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  invalidate();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

glm::mat4 Transform::parentWorldMatrix() const {
  SceneObject* p = owner_->parent();
  if (!p || p->isSceneRoot()) return glm::mat4(1.0f);
  return p->transform().worldMatrix();
}

glm::mat4 Transform::worldMatrix() const { return parentWorldMatrix() * localMatrix(); }

glm::vec3 Transform::position() const { return glm::vec3(parentWorldMatrix() * glm::vec4(localPosition_, 1.0f)); }

void Transform::setPosition(glm::vec3 world) {
  setLocalPosition(glm::vec3(glm::inverse(parentWorldMatrix()) * glm::vec4(world, 1.0f)));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (SceneObject* p = owner_->parent(); p && !p->isSceneRoot(); p = p->parent()) {
    q = p->transform().localRotation_ * q;
  }
  return q;
}

void Transform::setRotation(glm::quat world) {
  glm::quat parentRot{1, 0, 0, 0};
  SceneObject* p = owner_->parent();
  if (p && !p->isSceneRoot()) parentRot = p->transform().rotation();
  setLocalRotation(glm::inverse(parentRot) * world);
}

// Plain product of the scales along the chain; the skew that a rotated child gets under an
// unevenly scaled parent does not show in it.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (SceneObject* p = owner_->parent(); p && !p->isSceneRoot(); p = p->parent()) s *= p->transform().localScale_;
  return s;
}

void Transform::rotate(glm::vec3 worldAxis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis));
  // The turn multiplies from the left, so its axis is read in world space.
  setRotation(turn * rotation());
}

float Transform::localAngle(glm::vec3 axis) const {
  axis = glm::normalize(axis);
  glm::vec3 v(localRotation_.x, localRotation_.y, localRotation_.z);
  // A quaternion holds half the angle: a quarter turn about z has z = w = 0.707, so atan2 gives 45
  // degrees and doubling gives 90. A turn of -90 comes out as 270 below.
  float deg = glm::degrees(2.0f * std::atan2(glm::dot(v, axis), localRotation_.w));
  deg = std::fmod(deg, 360.0f);
  if (deg < 0) deg += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360 in a float, outside the promised
  // range.
  if (deg >= 360.0f) deg -= 360.0f;
  return deg;
}

void Transform::setLocalAngleZ(float degrees) { setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1))); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const { return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace engine
