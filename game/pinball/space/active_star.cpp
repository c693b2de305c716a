#include "game/pinball/space/active_star.h"

#include "game/pinball/ball_tag.h"
#include "game/pinball/out.h"
#include "game/pinball/txt_points_script.h"

namespace game {

using namespace engine;

void ActiveStar::start() { initPos = transform().position(); }

void ActiveStar::onTriggerEnter3D(Collider3D& other) {
  if (!isBall(&other.object())) return;
  const glm::vec3 pressed = initPos - glm::vec3(0, kPressDepth, 0);
  transform().setPosition(pressed);
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (starsObjects) {
    if (!starsObjects->activeSelf()) {
      for (const Ref<SceneObject>& star : stars) {
        if (star) star->setActive(true);
      }
    }
    starsObjects->setActive(true);
  }
  Out::PinballAddPoints(points);
  run(popUp());
  showPointsPopup(txtPointsTemplate.get(), pressed + glm::vec3(0, 2.0f, 0), points, pointsColor, *this);
}

Sequence ActiveStar::popUp() {
  co_await seconds(kPressTime);
  transform().setPosition(initPos);
}

}  // namespace game
