#pragma once
// Small helpers that world rooms' builders use to put drawn things on the
// stage a camera sees (2D sprites, 3D meshes, the sun), as ui_build.h does
// for the canvas.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"

namespace game::stage {

// A sprite: a child of `parent` at `at`, its picture drawn at `pixelsPerUnit`
// pixels a world unit, in `order` among the sprites (higher in front).
engine::SpriteRenderer& sprite(engine::SceneObject& parent, const std::string& name, const std::string& picture, glm::vec3 at,
                               float pixelsPerUnit, int order = 0);

// A drawn mesh: a child of `parent` at `at` in one colour, in `layer` of the
// 3D view (lower layers drawn first).
engine::MeshRenderer3D& mesh(engine::SceneObject& parent, const std::string& name, engine::MeshPtr shape, engine::Color colour,
                             glm::vec3 at, int layer = 0);

// The scene's one light, "Light", shining along `direction` (world units;
// need not be of length 1).
engine::Light3D& sun(engine::Scene& scene, glm::vec3 direction);

}  // namespace game::stage
