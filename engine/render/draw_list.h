#pragma once
// One frame's drawing kept as a list of commands, so that the next frame can
// be compared with it: where the two lists differ is where the screen
// changed, and only there does it need drawing again. A command keeps what
// decides its pixels (kind, picture and its version, colour, corners,
// vertices) and the screen rectangle it can touch. Used by Renderer.

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Vertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec2 uv;        // picture space, v up (0 bottom, 1 top)
  bool operator==(const Vertex&) const = default;
};

// An untextured vertex with its own colour.
struct ColoredVertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec4 colour;
  bool operator==(const ColoredVertex&) const = default;
};

// A vertex with a picture coordinate and its own colour (the 3D view's shaded triangles).
struct ShadedVertex {
  glm::vec2 position;  // screen pixels, y up
  glm::vec2 uv;        // picture space, v up
  glm::vec4 colour;    // multiplies the picture
  bool operator==(const ShadedVertex&) const = default;
};

struct DrawCommand {
  enum class Kind { Clear, Triangles, ColoredTriangles, ShadedTriangles, Quad };
  Kind kind = Kind::Clear;
  SDL_Rect bounds{0, 0, 0, 0};  // SDL pixels (y down), within the screen; empty when off it
  glm::vec4 colour{1.0f};
  Texture* texture = nullptr;
  TexturePtr holder;  // keeps the picture alive until the frame is drawn
  uint64_t textureId = 0, textureVersion = 0;
  std::vector<Vertex> vertices;                 // Triangles
  std::vector<ColoredVertex> colouredVertices;  // ColoredTriangles
  std::vector<ShadedVertex> shadedVertices;     // ShadedTriangles
  bool opaque = false;                          // ShadedTriangles: nothing see-through
  std::vector<int> indices;                     // Triangles, ColoredTriangles
  glm::vec2 corners[4]{};                       // Quad: bottom-left, bottom-right, top-right, top-left
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};           // Quad

  // Same pixels: everything but the texture pointer and holder, which may differ
  // between frames for the same picture.
  bool samePicture(const DrawCommand& o) const;
  // Sets `bounds` from the corners or vertices on a screen of that size,
  // grown by a pixel for rounding and smoothing.
  void computeBounds(int width, int height);
};

class DrawList {
 public:
  // Empties the list for a new frame, keeping the commands' storage.
  void clear() { used_ = 0; }
  // A fresh command at the end of the list.
  DrawCommand& add(DrawCommand::Kind kind, Texture* texture, glm::vec4 colour);
  size_t size() const { return used_; }
  const DrawCommand& operator[](size_t i) const { return commands_[i]; }
  // Lets go of the pictures held by the commands (once the frame is drawn).
  void releasePictures();

  // The parts of a screen of `width`×`height` where `next` draws differently
  // from `shown`, as a few rectangles (SDL pixels) that do not overlap: the
  // places of what either draws that the other does not draw unchanged and
  // in the same order (each triangle of a call of shaded triangles counts by
  // itself), and of the areas of pictures painted on since.
  static std::vector<SDL_Rect> changes(const DrawList& shown, const DrawList& next, int width, int height);

 private:
  std::vector<DrawCommand> commands_;
  size_t used_ = 0;
};

}  // namespace engine
