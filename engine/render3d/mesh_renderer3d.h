#pragma once
// What the 3D view draws: MeshRenderer3D (a mesh in a material colour,
// optionally with a picture), Text3D (a line of text that always faces the
// camera) and Light3D (the scene's sun).
//
// The view draws with the painter's method, not a depth buffer: every
// triangle of the frame is sorted far to near (by the depth of its centre)
// within its `layer`, and layers are drawn in increasing order, so a floor on
// a lower layer never covers what stands on it. Triangles that face away from
// the camera are skipped unless `doubleSided`. Pictures with transparent
// parts blend over what was drawn before them.
//
// Used by the pinball (the table, its walls, flippers, ball, elements and
// points pop-ups), the colours game (belts whose picture scrolls) and the
// character drums (pictures turned about the vertical axis).

#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/render3d/mesh.h"

namespace engine {

class MeshRenderer3D : public Behaviour {
 public:
  MeshRenderer3D() = default;
  explicit MeshRenderer3D(MeshPtr mesh, Color color = kWhite) : mesh_(std::move(mesh)), color_(color) {}

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr m);
  // The material colour; it multiplies the picture when there is one. Alpha below 1 blends.
  Color color() const { return color_; }
  void setColor(Color c);
  // A picture over the mesh's picture coordinates (null: the plain colour).
  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr t);
  // Picture coordinates are uv × textureScale + textureOffset; the picture
  // repeats beyond 0..1, so a growing offset scrolls it (a conveyor belt).
  glm::vec2 textureOffset() const { return offset_; }
  void setTextureOffset(glm::vec2 o);
  glm::vec2 textureScale() const { return scale_; }
  void setTextureScale(glm::vec2 s);

  bool lit = true;           // shaded by the light; false: the colour as it is
  bool doubleSided = false;  // draw triangles seen from behind too (flat pictures that turn)
  int layer = 0;             // lower layers are drawn first (the floor), whatever their depth

 private:
  MeshPtr mesh_;
  Color color_ = kWhite;
  TexturePtr texture_;
  glm::vec2 offset_{0.0f}, scale_{1.0f};
};

// A line of text in the world, centred on its object and turned to face the
// camera. `height` is the height of the letters in world units (times the
// object's scale).
class Text3D : public Behaviour {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t);
  Color color() const { return color_; }
  void setColor(Color c);
  float height = 1.0f;
  int layer = 1;          // over the table by default
  float outline = 0.08f;  // dark outline, a fraction of the height (0: none)
  std::string font = "fonts/ComicNeue-Bold";

 private:
  std::string text_;
  Color color_ = kWhite;
};

// A directional light: it shines along its object's forward axis (+z turned
// by the object's rotation). Without one, light comes from above, a little
// from the left and from the viewer.
class Light3D : public Behaviour {
 public:
  Color color = kWhite;
  float intensity = 0.75f;  // the share of a colour that the light adds at full face-on
  float ambient = 0.45f;    // the share every face gets
};

}  // namespace engine
