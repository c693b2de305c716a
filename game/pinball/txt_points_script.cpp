/*
 * Shows a score as short-lived text that fades and then destroys its own object. A caller asks for
 * a copy of the template; the copy gets its points and colour before it is switched on, so that
 * start() finds them when it writes the text and runs the fade.
 */
#include "game/pinball/txt_points_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace game {

using namespace engine;

void TxtPointsScript::start() {
  if (auto* text = get<Text3D>()) {
    text->setColor(initColor);
    // Sixteen bytes hold the plus sign, the eleven characters of the longest 32-bit int and the
    // closing zero.
    char shown[16];
    std::snprintf(shown, sizeof shown, "+%d", points);
    text->setText(shown);
  }
  run(fade());
}

Sequence TxtPointsScript::fade() {
  for (int k = 0; k < 10; ++k) {
    Color step = initColor;
    step.a = static_cast<float>(255 - 25 * k) / 255.0f;
    if (auto* text = get<Text3D>()) text->setColor(step);
    co_await seconds(0.1f);
  }
  co_await seconds(0.1f);
  destroy(&object());
}

SceneObject* showPointsPopup(const SceneObject* popupTemplate, glm::vec3 worldPosition, int points, Color color,
                             const Behaviour& askedBy) {
  if (!popupTemplate) {
    // Each element says so once (while it lives).
    static std::vector<std::weak_ptr<Lifetime>> told;
    // Forgets askers that are gone, so the static list does not keep growing as tables come and
    // go.
    std::erase_if(told, [](const std::weak_ptr<Lifetime>& w) { return w.expired(); });
    const std::shared_ptr<Lifetime> asker = askedBy.lifetime().lock();
    const bool already = std::any_of(told.begin(), told.end(), [&](const auto& w) { return w.lock() == asker; });
    if (!already) {
      told.push_back(asker);
      Log::error("\"", askedBy.object().path(), "\" asked for a points pop-up (+", points,
                 ") without a pop-up template; it scores without pop-ups");
    }
    return nullptr;
  }
  SceneObject& copy = clone(*popupTemplate);
  copy.transform().setLocalPosition(worldPosition);
  copy.transform().setLocalRotation(popupTemplate->transform().rotation());
  if (auto* script = copy.get<TxtPointsScript>()) {
    script->points = points;
    script->initColor = rounded8(color);
  }
  copy.setActive(true);
  return &copy;
}

}  // namespace game
