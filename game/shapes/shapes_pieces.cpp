#include "game/shapes/shapes_pieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_pace.h"

namespace game {

using namespace engine;

void SlotMask::draw(Renderer& renderer) const {
  // The quad takes its corners from the parent, so without a parent slot nothing is drawn.
  const SceneObject* slot = object().parent();
  const auto* rt = slot ? slot->require<RectTransform>() : nullptr;
  const Color c = drawnColor();
  if (!rt || c.a <= 0.0f) return;
  const auto corners = rt->worldCorners();
  renderer.drawQuad(corners.data(), {0, 0}, {1, 1}, cover ? cover->texture.get() : nullptr, c);
}

void ShapesHelp::OnTouchBegin(const TouchPayload&) { object().setActive(false); }

bool ShapesHelp::prepare() {
  SceneObject* first = listTouch ? listTouch->child(0) : nullptr;
  const auto* raw = first ? first->require<RawImage>() : nullptr;
  if (!raw || !raw->texture() || !listOptions) return false;
  for (const auto& s : listOptions->children()) {
    const auto* slotPicture = s->require<RawImage>();
    // The same texture name marks the slot of the same object. The pair is kept, so update() need
    // not search again.
    if (slotPicture && slotPicture->textureName() == raw->textureName()) {
      from_ = first;
      to_ = s.get();
      if (ghost) ghost->setTexture(raw->texture());
      return true;
    }
  }
  return false;
}

void ShapesHelp::update() {
  if (!hand || !ghost) return;
  if (!from_ || !to_) {
    if (!prepare()) return;
  }
  // One round of 2.8 s: press on the piece, carry it to its slot, hold it there, pause.
  constexpr float kPress = 0.5f, kCarry = 1.3f, kHold = 0.6f, kPause = 0.4f;
  clock_ = std::fmod(clock_ + Time::delta(), kPress + kCarry + kHold + kPause);
  const glm::vec3 a = from_->transform().position(), b = to_->transform().position();
  // Clamping keeps t at 0 during the press and at 1 during the hold. The next line eases it: at
  // 0.825 s t is 0.25 and becomes about 0.16.
  float t = std::clamp((clock_ - kPress) / kCarry, 0.0f, 1.0f);
  t = t * t * (3.0f - 2.0f * t);
  const glm::vec3 at = a + (b - a) * t;
  const bool shown = clock_ < kPress + kCarry + kHold;
  FramePace::decoration();  // a hint: 30 frames a second show it as well
  hand->setActive(shown);
  ghost->object().setActive(shown);
  hand->transform().setPosition(at);
  ghost->transform().setPosition(at);
  // The ghost fades in as it is picked up, at the pieces' scale.
  ghost->setColor({1, 1, 1, 0.8f * std::clamp(clock_ / kPress, 0.0f, 1.0f)});
  ghost->object().transform().setLocalScale(listTouch->transform().localScale());
}

}  // namespace game
