#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle,
// set by anchors (fractions of the parent), a pivot (fraction of its own
// rectangle), a size delta and an anchored position, in canvas units. The
// object's Transform stays the one source of truth for its position: the
// anchored position is read from and written to the local position.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class RectTransform : public Behaviour {
 public:
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // Each of these keeps the anchored position.
  void setPivot(glm::vec2 pivot);
  void setSizeDelta(glm::vec2 size);

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 p);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // Corners on screen in pixels: bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec2, 4> worldCorners() const;
  // The bounds of the corners on screen.
  Rect screenRect() const;
  bool containsScreenPoint(glm::vec2 p) const;

  // A piece of a canvas anchored at an edge or a corner of it (both anchors
  // on that edge: a back button, a padlock, a counter at the top, a tray
  // along the bottom) is kept clear of what may cover the screen's edges
  // there (a notch, rounded corners, a system bar): its anchor moves in by the
  // canvas's insets, the whole inset on screen. So does a piece at an edge of
  // a layer stretched over the whole canvas. Pieces stretched between two
  // edges (backgrounds) or along the whole of the edge they sit at (the
  // ground), and pieces inside other pieces, do not move. On by
  // default; a picture meant to reach the very edge turns it off. Changing it
  // keeps the anchored position (the piece moves by the insets at once).
  bool clearOfNotches() const { return clearOfNotches_; }
  void setClearOfNotches(bool on);

  // Everything at once, for scene builders.
  void place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

 private:
  Rect parentRect() const;
  const Canvas* canvasAtEdges() const;
  glm::vec2 anchorReference() const;
  glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.0f, 100.0f};
  bool clearOfNotches_ = true;
};

}  // namespace engine
