#include "game/shared/stage_build.h"

namespace game::stage {

using namespace engine;

SpriteRenderer& sprite(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec3 at,
                       float pixelsPerUnit, int order) {
  SceneObject& o = parent.createChild(name);
  o.transform().setLocalPosition(at);
  auto& s = o.add<SpriteRenderer>(Resources::sprite(picture));
  s.pixelsPerUnit = pixelsPerUnit;
  s.sortingOrder = order;
  return s;
}

MeshRenderer3D& mesh(SceneObject& parent, const std::string& name, MeshPtr shape, Color colour, glm::vec3 at, int layer) {
  SceneObject& o = parent.createChild(name);
  o.transform().setLocalPosition(at);
  auto& r = o.add<MeshRenderer3D>(std::move(shape), colour);
  r.layer = layer;
  return r;
}

Light3D& sun(Scene& scene, glm::vec3 direction) {
  SceneObject& o = scene.create("Light");
  // A light shines along its object's forward axis, +z; quatLookAt turns -z
  // to the direction, so the half turn about y brings +z onto it.
  o.transform().setLocalRotation(glm::quatLookAt(glm::normalize(direction), glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  return o.add<Light3D>();
}

}  // namespace game::stage
