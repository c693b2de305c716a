#pragma once
// Drawing on an SDL_Renderer (a window's, or a software renderer on a
// surface). Positions given here are screen pixels with the origin at the
// bottom-left corner; the renderer flips them for SDL.
//
// Screen pixels are the window's own units (a page's CSS pixels, a desktop's
// points): what layout, touches and scripts speak. The target may hold more
// pixels than that (a phone's screen at three device pixels a CSS pixel, a
// high-density desktop display): `pixelRatio` of them to a screen pixel, the
// target's width over the screen's, so everything is drawn at the target's
// own density and only the renderer knows.
//
// Between beginFrame() and finishFrame() the draw calls are kept as a list
// (DrawList) and drawn when the frame is finished: everywhere, or only in the
// parts of the screen where the list differs from the last finished frame's,
// each part drawn whole (cleared, then every command that reaches it, clipped
// to it). Drawing only what changed is for a target that keeps its pixels
// between frames (a surface). A draw call outside a frame is a mistake: it is
// logged and nothing is drawn.
//
// The file renderer.cpp holds, in order: set-up, recording (the draw calls),
// finishing a frame (comparing and replaying), and replaying each kind of
// command on the target (rectangles as single copies, other shapes as
// geometry). Pictures prepared for software copies are in prepared_copies.h,
// the splitting of large triangles in triangle_split.h, texts in text_cache.h.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/prepared_copies.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/render/triangle_filler.h"

namespace engine {

class Renderer {
 public:
  // width × height screen pixels, on the SDL renderer's target of whatever size it has.
  // `pixels`: the surface a software renderer draws into, when there is one;
  // the 3D view's triangles are then filled straight into it (TriangleFiller).
  Renderer(SDL_Renderer* sdl, int width, int height, SDL_Surface* pixels = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  // The screen, in screen pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // The target's pixels to a screen pixel (1 unless the display is denser), and the target's size.
  float pixelRatio() const { return ratio_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // A new screen size (the target's is read again).
  void setSize(int w, int h);
  // The target no longer holds the last frame (a window uncovered): the next
  // frame is drawn everywhere.
  void forgetShown() { shownValid_ = false; }

  // Starts a frame; its first call should be clear().
  void beginFrame();
  // Draws the frame: everywhere (all), or only where it differs from the last
  // finished frame. Returns the parts drawn (SDL pixels, y down; empty when
  // nothing changed).
  const std::vector<SDL_Rect>& finishFrame(bool all);

  void clear(glm::vec4 colour);
  void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture, glm::vec4 colour);
  // Many small untextured shapes of different colours in one call (particles);
  // triangles are drawn as given, not split as drawTriangles splits large ones.
  void drawColoredTriangles(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices);
  // A list of triangles (three vertices each), each vertex with its colour,
  // over a picture or plain. `opaque`: nothing drawn is see-through, so no
  // blending is needed.
  void drawShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque);
  // A quad from four corners (bottom-left, bottom-right, top-right, top-left)
  // showing the picture's part from uvMin to uvMax.
  void drawQuad(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour);
  TextCache& text() { return text_; }
  // While measuring, each quad drawn with a picture records how much it is
  // enlarged: the larger of its two sides on the screen (pixels) over the
  // picture's pixels it shows on that side. Kept per picture name, the largest
  // seen. For the check that no picture is drawn larger than its source.
  void measureEnlargements(bool on) {
    measuring_ = on;
    enlargements_.clear();
  }
  const std::map<std::string, float>& enlargements() const { return enlargements_; }
  // Draw calls recorded since the renderer was made (the 3D view's statistics).
  int drawCalls() const { return drawCalls_; }

 private:
  // Recording: every draw call adds a command to the frame.
  bool recording(const char* call);
  void recorded(DrawCommand& c);
  bool recording_ = false;
  bool warnedOutsideFrame_ = false;
  DrawList frame_, shown_;   // the frame being recorded, and the last one drawn
  bool shownValid_ = false;  // shown_ is what the target holds
  std::vector<SDL_Rect> parts_;
  bool measuring_ = false;
  std::map<std::string, float> enlargements_;
  void measure(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, const Texture& texture);

  // Replaying: a recorded command drawn on the target, clipped to `part` (null: all of it).
  void run(const DrawCommand& c, const SDL_Rect* part);
  void clearNow(glm::vec4 colour, const SDL_Rect* part);
  void drawTrianglesNow(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture, glm::vec4 colour);
  void drawColoredTrianglesNow(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices);
  void drawShadedTrianglesNow(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque);
  // The same, by our own filler straight into the surface.
  void fillShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque);
  void drawQuadNow(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour);
  // A quad that is a (possibly turned or mirrored) rectangle, drawn as one copy.
  bool copyRectangle(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour);
  // Shaded vertices on the target as SDL's, into scratch_.
  void toScratch(const std::vector<ShadedVertex>& vertices);

  // Screen pixels to the target's (y up still).
  glm::vec2 toTarget(glm::vec2 p) const { return p * ratio_; }

  SDL_Renderer* sdl_;
  int width_, height_;  // screen pixels
  float ratio_ = 1.0f;
  int pixelWidth_, pixelHeight_;  // the target's
  bool software_ = false;
  PreparedCopies prepared_;                 // used in software only
  std::unique_ptr<TriangleFiller> filler_;  // software, on a surface of 32-bit pixels
  // The parts being drawn by finishFrame (none: all), and their list for a command.
  const SDL_Rect* partsDrawn_ = nullptr;
  int partsCount_ = 0;
  std::vector<SDL_Rect> reached_;
  // The filler clipped to the parts being drawn.
  void clipFiller();
  std::vector<SDL_Vertex> split_;  // large triangles split, in software
  TextCache text_;
  std::vector<SDL_Vertex> scratch_;
  int drawCalls_ = 0;
};

}  // namespace engine
