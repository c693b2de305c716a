#pragma once
// LineHighlight: the highlight of a high-score line that has just received a
// new entry. It is switched off (disabled) until then; while it is on, the
// line's background glows between its own colour and gold and the line
// swells a little, about once a second. Switching it off puts both back.

#include "engine/engine.h"

namespace game {

class LineHighlight : public engine::Behaviour {
 public:
  engine::Color glowColor = engine::hex(0xffd23f);
  float period = 0.9f;  // seconds of one pulse
  float swell = 0.06f;  // extra scale at the top of a pulse

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  void apply(float amount);
  engine::Color baseColor_{1.0f};
  glm::vec3 baseScale_{1.0f};
  double startedAt_ = 0;
};

}  // namespace game
