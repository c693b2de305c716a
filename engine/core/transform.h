#pragma once
// Position, rotation and scale of a scene object, local to its parent, with
// the world values worked out through the parent chain. On a UI canvas the
// world positions are screen pixels (origin bottom-left, y up).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s);

  glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 lossyScale() const;

  // Turns the object by `degrees` about a world axis (added to its current rotation).
  void rotate(glm::vec3 worldAxis, float degrees);
  // The local rotation's angle about an axis, in degrees from 0 up to 360; exact
  // for rotations about that axis alone.
  float localAngle(glm::vec3 axis) const;
  // Shorthand for the screen axis (z), the one 2D pieces turn about.
  float localAngleZ() const { return localAngle({0, 0, 1}); }
  void setLocalAngleZ(float degrees);

  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::mat4 parentWorldMatrix() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;

  SceneObject& object() const { return *owner_; }

 private:
  friend class SceneObject;
  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
