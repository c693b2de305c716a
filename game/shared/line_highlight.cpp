/*
 * Pulses a row's colour and scale, always computed from the values captured on enabling, so frames
 * never accumulate drift.
 */
#include "game/shared/line_highlight.h"

#include <cmath>

namespace game {

using namespace engine;

void LineHighlight::onEnable() {
  if (const Image* row = require<Image>()) baseColor_ = row->color();
  baseScale_ = transform().localScale();
  startedAt_ = Time::time();
}

void LineHighlight::update() {
  const double phase = (Time::time() - startedAt_) / static_cast<double>(period > 0.0f ? period : 1.0f);
  // Starts at 0; with period 0.9, 0.45 s in gives cosine -1 and amount 1, the peak.
  apply(static_cast<float>(0.5 - 0.5 * std::cos(phase * 6.283185307179586)));
}

void LineHighlight::onDisable() { apply(0.0f); }

void LineHighlight::apply(float amount) {
  if (Image* row = require<Image>()) row->setColor(baseColor_ + (glowColor - baseColor_) * amount);
  transform().setLocalScale(baseScale_ * (1.0f + swell * amount));
}

}  // namespace game
