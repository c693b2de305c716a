#include "game/sorting/drag_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_pace.h"

namespace game {

using namespace engine;

void DragHint::update() {
  clock_ += Time::delta();
  SceneObject* first = listTouch ? listTouch->child(0) : nullptr;
  // The first picture's bin (its name is its bin's), else the middle one.
  SceneObject* bin = first && listOptions ? listOptions->find(first->name()) : nullptr;
  if (!bin && listOptions) bin = listOptions->child(1);
  if (!bin || !posIniObject || !hand) return;
  if (Image* shown = card.get(); shown && first)
    if (auto* picture = first->require<Image>()) shown->setSprite(picture->sprite());

  const glm::vec3 from = posIniObject->transform().position();
  const glm::vec3 to = bin->transform().position();
  const float period = restTime + moveTime + restTime;
  const float t = std::fmod(clock_, period);
  const float u = applyEase(Ease::CubicInOut, std::clamp((t - restTime) / moveTime, 0.0f, 1.0f));
  hand->transform().setPosition(from + (to - from) * u);
  FramePace::decoration();  // a hint: 30 frames a second show it as well

  if (SceneObject* way = arrow.get(); way && way->childCount() > 0) {
    // From the picture's lower edge to the bin's upper edge, about.
    constexpr float kStart = 0.28f, kEnd = 0.70f;
    const size_t n = way->childCount();
    const glm::vec2 d(to - from);
    // The head's picture points down (−90°); turn it onto the way.
    const float degrees = glm::degrees(std::atan2(d.y, d.x)) + 90.0f;
    for (size_t k = 0; k < n; ++k) {
      const float f = n == 1 ? kEnd : kStart + (kEnd - kStart) * static_cast<float>(k) / static_cast<float>(n - 1);
      SceneObject* part = way->child(k);
      part->transform().setPosition(from + (to - from) * f);
      part->transform().setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
  }
}

}  // namespace game
