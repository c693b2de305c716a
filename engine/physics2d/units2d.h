#pragma once
// Small conversions shared by the 2D physics pieces (not part of the API).

#include <box2d/box2d.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace engine::physics2d {

inline b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 toGlm(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The object's world turn about the screen axis, radians.
inline float angleZ(const Transform& t) {
  const glm::quat q = t.rotation();
  return 2.0f * std::atan2(q.z, q.w);
}

// The difference of two angles, radians, between −π and π.
inline float angleBetween(float a, float b) { return std::remainder(a - b, 2.0f * static_cast<float>(M_PI)); }

}  // namespace engine::physics2d
