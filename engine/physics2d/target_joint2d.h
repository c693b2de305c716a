#pragma once
// TargetJoint2D: a spring that pulls its object's RigidBody2D towards a target
// point (the maze's ball follows the finger with it). It pulls the body's
// centre with at most `maxForce`, as a spring of `frequency` oscillations a
// second damped by `dampingRatio` (1: no overshoot). Switching the component
// off lets the body go; switching it on pulls again towards the last target.
// The target starts at the body's place, so a new joint pulls nowhere.
//
// It needs a RigidBody2D on the same object: without one it logs one line
// and does nothing.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class b2MouseJoint;

namespace engine {

class RigidBody2D;

class TargetJoint2D : public Behaviour {
 public:
  TargetJoint2D() = default;
  // A copy (from cloning) keeps the settings and has no joint yet.
  TargetJoint2D(const TargetJoint2D& other);

  float maxForce = 1000.0f;  // mass × world units / s²
  float frequency = 5.0f;    // oscillations a second
  float dampingRatio = 1.0f;

  // World units (screen pixels on a canvas).
  glm::vec2 target() const { return target_; }
  void setTarget(glm::vec2 worldPoint);
  bool pulling() const { return joint_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RigidBody2D;
  friend class PhysicsWorld2D;
  void make();
  void release();
  void applySettings();

  glm::vec2 target_{0.0f};
  bool targetSet_ = false;
  b2MouseJoint* joint_ = nullptr;
  RigidBody2D* body_ = nullptr;
};

}  // namespace engine
