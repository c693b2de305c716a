#pragma once
// PaintCanvas: finger painting on a picture, for the painting game. It sits
// on a UI object with a RawImage, which shows the painting, inside a parent
// whose rectangle it fills as far as the picture's shape allows (centred); a
// painting wider than tall in a parent taller than wide (the screen turned
// after it was made), or the other way, is turned a quarter to stay as large.
//
// A touch that begins on the canvas, with no other UI target above it,
// paints a stroke until it ends: a round brush of the brush size, smoothed
// through the touch points and joined between them, so no speed of finger
// leaves a gap. Several fingers paint at once. The brush lays the paint
// colour; the eraser brings back the canvas picture under it. With the fill
// tool, a touch that begins on the canvas lays the paint colour over the
// area under it (see flood_fill.h), bounded by the lines of the picture and
// the paint already on it. Every stroke or fill that starts while no finger
// paints opens an undo step, which holds what the strokes until the last
// finger lifts covered; undo() puts it back.
// Switched off (setEnabled(false)), touches do not paint.
//
// Invariant: the painting is always the canvas picture's size, and the
// picture itself is never painted on.

#include <map>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/texture.h"

namespace engine {

class RawImage;
class RectTransform;

class PaintCanvas : public Behaviour {
 public:
  enum class Mode { Brush, Eraser, Fill };

  PaintCanvas() = default;
  // A copy (a cloned object) has the same picture, tool, size and colour, and
  // none of the strokes.
  PaintCanvas(const PaintCanvas& other);
  PaintCanvas& operator=(const PaintCanvas&) = delete;

  // The canvas of the running scene (the one woken last), or null.
  static PaintCanvas* instance();

  // The canvas picture: shown and painted on from now, the painting cleared,
  // and fills free to run over the whole of it.
  void setPicture(TexturePtr picture);
  // The part of the picture (rows top down) a fill stays inside: a fill
  // begun outside it paints nothing, one begun inside stops at its edges. A
  // page set in plain bands to fit a wider or taller screen keeps its fills
  // to the page. Clipped to the picture; the brush and eraser are not bound.
  void setFillBounds(SDL_Rect bounds);
  const TexturePtr& picture() const { return picture_; }
  // What is shown: the picture with the strokes on it.
  const TexturePtr& painting() const { return painting_; }
  // Takes every stroke off the painting; nothing is left to undo.
  void clearPainting();

  // The brush radius in pixels of the canvas picture (at least 1; 8 by default).
  void setBrushSize(int radius);
  int brushSize() const { return radius_; }
  void setBrushMode() { setMode(Mode::Brush); }
  void setEraserMode() { setMode(Mode::Eraser); }
  void setFillMode() { setMode(Mode::Fill); }
  Mode mode() const { return mode_; }
  // Black by default. A change of tool, size or colour ends the strokes in
  // progress (their fingers paint again once lifted and put down).
  void setPaintColor(SDL_Color colour);
  SDL_Color paintColor() const { return colour_; }

  bool canUndo() const { return !undo_.empty() && strokes_.empty(); }
  // Puts back the painting as it was before the last undo step.
  void undo();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // One finger's stroke: the last touch point and where the drawn line ends.
  struct Stroke {
    glm::vec2 last;
    glm::vec2 drawnTo;
  };
  // A square of the painting as it was before the current undo step, and
  // how strongly the step has covered each of its pixels.
  struct Tile {
    std::vector<uint8_t> before;    // RGBA
    std::vector<uint8_t> coverage;  // 0 to 255
  };

  void setMode(Mode m);
  // Ends every stroke now.
  void endStrokes();
  void fitToParent();
  bool startsHere(glm::vec2 screen) const;
  // A screen point in painting pixels (x right, y down from the top row).
  glm::vec2 toPicture(glm::vec2 screen) const;
  void strokeTo(Stroke& s, glm::vec2 point);
  // Fills the area under a painting pixel with the paint colour.
  void fillAt(glm::vec2 point);
  // Opens an undo step when no finger paints.
  void openStep();
  void addChanged(const SDL_Rect& area);
  void paintSegment(glm::vec2 a, glm::vec2 b);
  Tile& tileAt(int tx, int ty);

  TexturePtr picture_;
  TexturePtr painting_;
  Mode mode_ = Mode::Brush;
  int radius_ = 8;
  SDL_Color colour_{0, 0, 0, 255};
  std::map<int, Stroke> strokes_;            // by finger
  std::vector<std::unique_ptr<Tile>> undo_;  // the open or last step; empty: none
  int tilesX_ = 0, tilesY_ = 0;
  SDL_Rect changed_{0, 0, 0, 0};     // painting rows, top down
  SDL_Rect fillBounds_{0, 0, 0, 0};  // painting rows, top down
  glm::vec2 parentSize_{-1.0f};
};

}  // namespace engine
