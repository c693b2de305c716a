#pragma once
// Meshes for the 3D view: triangles with outward normals and picture
// coordinates, in an object's local units, and the shapes the games build
// from. Made once when a scene is built and shared between renderers.
//
// Conventions: y is up. A quad lies in the local x–y plane and faces −z (the
// way a camera with no rotation looks), with its picture upright and unmirrored
// when seen from there. A plane lies in the x–z plane and faces +y (a floor).
// Outlines and paths are drawn in the x–z plane (x, z) and rise along +y
// from 0 to `height`.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;  // unit, pointing out of the shape
  glm::vec2 uv;      // picture space: 0 left/bottom, 1 right/top
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> triangles;  // three indices a triangle

  // A box of full extents `size`, centred on the origin.
  static std::shared_ptr<const Mesh> box(glm::vec3 size);
  // Upright along y, centred on the origin, round sides shaded smoothly.
  static std::shared_ptr<const Mesh> cylinder(float radius, float height, int segments = 20);
  static std::shared_ptr<const Mesh> sphere(float radius, int rings = 8, int segments = 14);
  // A flat picture of size w × h facing −z, split into a grid of cells (more
  // cells show a picture seen at a slant with less bending).
  static std::shared_ptr<const Mesh> quad(glm::vec2 size, int cellsX = 1, int cellsY = 1);
  // A floor of size w (x) × d (z) facing +y, v growing along +z.
  static std::shared_ptr<const Mesh> plane(glm::vec2 size, int cellsX = 1, int cellsZ = 1);
  // A prism: the polygon `outline` (x, z; a simple polygon either way round)
  // raised to `height`: a closed solid, its top, bottom and sides, so it shows
  // whole from every side, turned upside down too.
  static std::shared_ptr<const Mesh> extrude(const std::vector<glm::vec2>& outline, float height);
  // A wall along the path `points` (x, z) of the given thickness and height,
  // with mitred corners and closed ends; long stretches are cut into pieces
  // of at most `piece` units so that sorted drawing orders them well.
  static std::shared_ptr<const Mesh> wall(const std::vector<glm::vec2>& points, float thickness, float height,
                                          float piece = 1.0f);
};

using MeshPtr = std::shared_ptr<const Mesh>;

// The points of an arc in the x–z plane: centre, radius, from and to angles
// in degrees (0 along +x, 90 along +z), `count` points ends included.
std::vector<glm::vec2> arcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, int count);

}  // namespace engine
