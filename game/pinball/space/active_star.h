#pragma once
// ActiveStar: the stars' switch. The ball rolling over it presses it down
// for a second, scores with a pop-up, and brings out the group of stars: all
// six again when the group was gone, or the group as it is when it is out.
//
// Scene contract: on a trigger collider at the ball's height.

#include <vector>

#include "engine/engine.h"

namespace game {

class ActiveStar : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> txtPointsTemplate;
  int points = 125;
  engine::Color pointsColor = engine::kWhite;
  engine::Ref<engine::SceneObject> starsObjects;        // the group that holds the stars
  std::vector<engine::Ref<engine::SceneObject>> stars;  // the stars of the group
  engine::ClipPtr soundClip;
  engine::Ref<engine::AudioSource> audioSource;

  static constexpr float kPressDepth = 1.0f;  // world units down while pressed
  static constexpr float kPressTime = 1.0f;   // seconds

  void start() override;
  void onTriggerEnter3D(engine::Collider3D& other) override;

 private:
  engine::Sequence popUp();
  glm::vec3 initPos{0.0f};
};

}  // namespace game
