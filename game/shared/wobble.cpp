/*
 * Turns a piece back and forth about the screen axis, each finished tween calling wobbleStep again
 * until the turns run out and the caller's callback takes over.
 */
#include "game/shared/wobble.h"

#include <cmath>

namespace game {

using namespace engine;

float screenAngle(const SceneObject& piece) {
  const glm::quat q = piece.transform().rotation();
  float deg = glm::degrees(2.0f * std::atan2(q.z, q.w));
  deg = std::fmod(deg, 360.0f);
  if (deg < 0) deg += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here; −7° comes out
  // as 353.
  return deg >= 360.0f ? deg - 360.0f : deg;
}

void wobbleStep(SceneObject& piece, bool firstTime, int angle, int count, std::function<void()> finished) {
  const float from = screenAngle(piece);
  Ref<SceneObject> ref(piece);
  tweens().start(
      "RotateError" + piece.name(), from, from + static_cast<float>(angle), firstTime ? 0.1f : 0.2f, Ease::Linear,
      [ref](float value) {
        // Reset, then turn about the axis the camera looks along (the screen's).
        if (SceneObject* p = ref.get()) p->transform().setRotation(glm::angleAxis(glm::radians(value), glm::vec3(0, 0, 1)));
      },
      [ref, angle, count, finished = std::move(finished)]() mutable {
        SceneObject* p = ref.get();
        if (!p) return;
        const int next = count + 1;
        if (next <= 4) {
          // Counts 0 to 4 make five turns; each starts from the angle the last one reached.
          wobbleStep(*p, false, angle <= 0 ? 14 : -14, next, std::move(finished));
        } else if (finished) {
          finished();
        }
      },
      &piece);
}

}  // namespace game
