#include "game/pinball/txt_points_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

using namespace engine;

Color32 Color32::from(Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void TxtPointsScript::start() {
  if (auto* text = get<Text3D>()) {
    text->setColor(initColor.color());
    char shown[16];
    std::snprintf(shown, sizeof shown, "+%d", points);
    text->setText(shown);
  }
  run(fade());
}

Sequence TxtPointsScript::fade() {
  for (int k = 0; k < 10; ++k) {
    Color32 step = initColor;
    step.a = static_cast<uint8_t>(255 - 25 * k);
    if (auto* text = get<Text3D>()) text->setColor(step.color());
    co_await seconds(0.1f);
  }
  co_await seconds(0.1f);
  destroy(&object());
}

SceneObject* showPointsPopup(const SceneObject* popupTemplate, glm::vec3 worldPosition, int points, Color color,
                             const char* askedBy) {
  if (!popupTemplate) {
    Log::error(askedBy, ": a points pop-up was asked for without a pop-up template; none shown");
    return nullptr;
  }
  SceneObject& copy = clone(*popupTemplate);
  copy.transform().setLocalPosition(worldPosition);
  copy.transform().setLocalRotation(popupTemplate->transform().rotation());
  if (auto* script = copy.get<TxtPointsScript>()) {
    script->points = points;
    script->initColor = Color32::from(color);
  }
  copy.setActive(true);
  return &copy;
}

}  // namespace game
