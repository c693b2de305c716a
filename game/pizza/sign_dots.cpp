/*
 * Draws up to two rows of dots under a sign by reading the sign's own children at each update, so
 * nothing has to tell it about progress. It creates the dots hidden at the start, works out two
 * counts from the text and the fill, and lays the dots out again when either count changes.
 */
#include "game/pizza/sign_dots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

void SignDots::awake() {
  auto* rect = object().get<RectTransform>();
  bottom_ = (rect ? -rect->size().y / 2 : 0.0f) - below;
  for (int i = 0; i < kMaxDots; ++i) {
    Image& dot = ui::image(object(), "Dot" + std::to_string(i + 1), "pizza/dot", {0, bottom_}, {dotSize, dotSize});
    dot.raycastTarget = false;
    dot.object().setActive(false);
    dots_.emplace_back(dot);
  }
}

void SignDots::update() {
  SceneObject* textObject = object().find("Text");
  SceneObject* topObject = object().find("ImageTop");
  const Text* text = textObject ? textObject->get<Text>() : nullptr;
  const Image* top = topObject ? topObject->get<Image>() : nullptr;
  if (!text || !top) return;
  int wanted = 0;
  const std::string& shown = text->text();
  // The whole text must be a number: "7" gives 7, while "7x" or an empty text gives 0, which hides
  // the dots.
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), wanted);
  if (error != std::errc{} || end != shown.data() + shown.size()) wanted = 0;
  wanted = std::clamp(wanted, 0, kMaxDots);
  // Rounding absorbs float error: 2/7 of a fill times 7 may come to 1.9999, which a plain cast
  // would cut to 1.
  const int done = std::clamp(static_cast<int>(std::lround(top->fillAmount() * static_cast<float>(wanted))), 0, wanted);
  if (wanted != wanted_ || done != done_) show(wanted, done);
}

void SignDots::show(int wanted, int done) {
  wanted_ = wanted;
  done_ = done;
  for (int i = 0; i < kMaxDots; ++i) {
    Image* dot = dots_[static_cast<size_t>(i)].get();
    if (!dot) continue;
    dot->object().setActive(i < wanted);
    if (i >= wanted) continue;
    const int row = i / kPerRow;
    // With 7 wanted the second row holds 2, so at the default spacing its dots stand at -17 and
    // 17.
    const int inRow = std::min(kPerRow, wanted - row * kPerRow);
    const float first = -0.5f * spacing * static_cast<float>(inRow - 1);
    if (auto* rect = dot->object().get<RectTransform>())
      rect->setAnchoredPosition({first + spacing * static_cast<float>(i % kPerRow), bottom_ - spacing * static_cast<float>(row)});
    dot->setSprite(Resources::sprite(i < done ? "pizza/dot_done" : "pizza/dot"));
  }
}

}  // namespace game
