/*
 * Works out a piece's rectangle and position from its parent's rectangle on each call, caching
 * nothing. Size comes from the anchors' span plus the size delta; position is the local position
 * measured from a reference point that depends on the anchors, the pivot and the canvas insets.
 * Setters that could move that point therefore read the anchored position first, change the field,
 * then write the position back.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// With no parent rectangle the result is empty at the origin, so anchors have no effect on the
// size, which is then the size delta alone.
Rect RectTransform::parentRect() const {
  SceneObject* p = object().parent();
  if (!p) return {};
  if (const auto* rt = p->get<RectTransform>()) return rt->rect();
  return {};
}

// The canvas whose edges the parent's edges are: the parent itself, or a
// layer stretched over the whole of it (and so on up), such as a screen of
// tools or a dialog's backdrop. Null for any other parent.
const Canvas* RectTransform::canvasAtEdges() const {
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (const auto* canvas = p->get<Canvas>()) return canvas;
    const auto* layer = p->get<RectTransform>();
    // The comparisons are exact, so a layer inset by even one unit stops the search. Asking a
    // layer for its anchored position can start this same search from that layer, but it only ever
    // climbs, so it ends at the root.
    const bool stretched = layer && layer->anchorMin_ == glm::vec2(0.0f) && layer->anchorMax_ == glm::vec2(1.0f) &&
                           layer->sizeDelta_ == glm::vec2(0.0f) && layer->anchoredPosition() == glm::vec2(0.0f);
    if (!stretched) return nullptr;
  }
  return nullptr;
}

glm::vec2 RectTransform::anchorReference() const {
  const Rect pr = parentRect();
  // In a parent 800 wide with a centred pivot, x runs from -400 to 400: anchors 0.25 to 0.75 with
  // pivot 0 give -200, and with pivot 0.5 give 0.
  glm::vec2 reference = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  const Canvas* canvas = clearOfNotches_ ? canvasAtEdges() : nullptr;
  if (canvas) {
    // Canvas units in from each edge its anchors sit on, but for a piece stretched along
    // the whole of that edge (the ground, a strip of sky): it stays at the very edge.
    const Screen::Insets in = canvas->insets();
    // Insets are divided by the scale to become canvas units: 60 at a scale of 2 moves the anchor
    // by 30. A scale of zero or less counts as 1, which avoids dividing by zero.
    const float s = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    const bool alongWidth = anchorMin_.x <= 0.0f && anchorMax_.x >= 1.0f;
    const bool alongHeight = anchorMin_.y <= 0.0f && anchorMax_.y >= 1.0f;
    // The two axes are tested apart, so a piece in the top right corner moves both left and down.
    if (!alongHeight && anchorMax_.x <= 0.0f) reference.x += in.left / s;
    if (!alongHeight && anchorMin_.x >= 1.0f) reference.x -= in.right / s;
    if (!alongWidth && anchorMax_.y <= 0.0f) reference.y += in.bottom / s;
    if (!alongWidth && anchorMin_.y >= 1.0f) reference.y -= in.top / s;
  }
  return reference;
}

Rect RectTransform::rect() const {
  // Parent width 800, anchors 0 to 1 and a delta of -40 give 760; with pivot 0.5 that spans -380
  // to 380.
  const glm::vec2 s = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()) - anchorReference(); }

void RectTransform::setAnchoredPosition(glm::vec2 p) {
  const glm::vec2 local = p + anchorReference();
  transform().setLocalPosition({local.x, local.y, transform().localPosition().z});
}

void RectTransform::setClearOfNotches(bool on) {
  const glm::vec2 ap = anchoredPosition();
  clearOfNotches_ = on;
  setAnchoredPosition(ap);
}

void RectTransform::setPivot(glm::vec2 pivot) {
  const glm::vec2 ap = anchoredPosition();
  // With both anchors at one point the pivot's place stays put and the rectangle shifts around it:
  // going from 0.5 to 0 on a width of 100 moves the piece 50 to the right.
  pivot_ = pivot;
  setAnchoredPosition(ap);
}

void RectTransform::setSizeDelta(glm::vec2 size) {
  const glm::vec2 ap = anchoredPosition();
  sizeDelta_ = size;
  setAnchoredPosition(ap);
}

void RectTransform::place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                          glm::vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  // Comes last, since the reference point is computed from the anchors and pivot just stored.
  setAnchoredPosition(anchoredPosition);
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const glm::mat4 m = transform().worldMatrix();
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x + r.width, r.y), at(r.x + r.width, r.y + r.height), at(r.x, r.y + r.height)};
}

Rect RectTransform::screenRect() const {
  const auto c = worldCorners();
  // For a turned piece this box is larger than the piece: a 10 by 10 square at 45 degrees gives
  // about 14.1 each way.
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::containsScreenPoint(glm::vec2 p) const {
  // Taking the point into local space makes the test exact for turned pieces, where screenRect()
  // would also take in empty corners. All four edges count as inside, unlike in Rect::contains().
  const glm::mat4 inv = glm::inverse(transform().worldMatrix());
  const glm::vec2 local(inv * glm::vec4(p, 0.0f, 1.0f));
  const Rect r = rect();
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
