#pragma once
// BrickParticles: the burst of sparks a cleared brick leaves, in the world
// (drawn by the world camera like any sprite). Play() throws `count` small
// squares of startColor from the object's centre; they fly out, fall, shrink
// and fade, and are gone after their life. The sparks are child objects, so
// they go with the brick.

#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class BrickParticles : public engine::Behaviour {
 public:
  engine::Color startColor = engine::kWhite;
  engine::SpritePtr spark;
  int count = 14;
  glm::vec2 speed{1.5f, 4.0f};       // metres a second
  float gravity = 9.0f;              // metres a second², downwards
  glm::vec2 lifetime{0.45f, 0.85f};  // seconds
  glm::vec2 size{0.08f, 0.16f};      // metres

  void awake() override;
  void Play();
  void lateUpdate() override;
  size_t alive() const { return sparks_.size(); }

 private:
  struct Spark {
    engine::Ref<engine::SceneObject> object;
    glm::vec2 velocity{0.0f};
    float age = 0.0f, life = 1.0f, scale = 1.0f;
  };
  float between(glm::vec2 range);
  std::vector<Spark> sparks_;
  std::mt19937 rng_;
};

}  // namespace game
