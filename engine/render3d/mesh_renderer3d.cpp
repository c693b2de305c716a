/*
 * Setters for the 3D view's meshes and texts: each returns early when the value is unchanged and
 * otherwise stores it and calls invalidate(), so repeating a value costs nothing.
 */
#include "engine/render3d/mesh_renderer3d.h"

#include "engine/core/scene_object.h"

namespace engine {

void MeshRenderer3D::setMesh(MeshPtr m) {
  // Compares pointers, not geometry: another Mesh with equal contents counts as a change.
  if (m == mesh_) return;
  mesh_ = std::move(m);
  invalidate();
}

void MeshRenderer3D::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate();
}

void MeshRenderer3D::setTexture(TexturePtr t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  invalidate();
}

void MeshRenderer3D::setTextureOffset(glm::vec2 o) {
  if (o == offset_) return;
  offset_ = o;
  invalidate();
}

void MeshRenderer3D::setTextureScale(glm::vec2 s) {
  if (s == scale_) return;
  scale_ = s;
  invalidate();
}

void Text3D::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  invalidate();
}

void Text3D::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate();
}

}  // namespace engine
