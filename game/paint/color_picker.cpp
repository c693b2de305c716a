#include "game/paint/color_picker.h"

#include <cmath>

namespace game {

using namespace engine;

void ColorPicker::start() {
  canvas_ = PaintCanvas::instance();
  audioSource_ = get<AudioSource>();
}

void ColorPicker::OnClick(glm::vec2 pointer) {
  if (!isDraggable) return;
  const Image* palette = get<Image>();
  if (!palette || !palette->sprite() || !palette->sprite()->texture) return;
  const Texture& texture = *palette->sprite()->texture;
  // Screen pixels to palette pixels: every scale between the palette and the
  // screen (its own, its parents', the canvas's) is in the world matrix.
  const glm::mat4 m = transform().worldMatrix();
  const float sx = glm::length(glm::vec3(m[0])), sy = glm::length(glm::vec3(m[1]));
  if (sx <= 0.0f || sy <= 0.0f) return;
  const glm::vec3 origin = transform().position();
  // Local units are the palette picture's pixels, of which the texture may
  // hold fewer (a smaller copy decoded for a small screen).
  const glm::vec2 k = glm::vec2(texture.width(), texture.height()) / glm::vec2(texture.pictureSize());
  // Halves go to the even neighbour; y runs from 0 at the top down to minus the height.
  const int x = static_cast<int>(std::nearbyint((pointer.x - origin.x) / sx * k.x));
  const int y = static_cast<int>(std::nearbyint((pointer.y - origin.y) / sy * k.y));
  const SDL_Color pixel = texture.pixel(x, y + texture.height());
  if (pixel.a < 255 - alphaTolerancy) return;

  pickedColor = rgba8(pixel.r, pixel.g, pixel.b, pixel.a);
  if (pickerObj) pickerObj->transform().setPosition({pointer.x, pointer.y, 0.0f});
  if (canvas_) canvas_->setPaintColor(pixel);
  if (colorPicked) colorPicked->setColor(pickedColor);
  if (audioSource_) audioSource_->playOneShot(soundPick);
}

}  // namespace game
