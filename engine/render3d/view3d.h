#pragma once
// The 3D view: draws every active MeshRenderer3D and Text3D of the world
// through the main camera (a perspective Camera, see render/camera.h) with
// the scene's Light3D, after the world's sprites and before the canvases.
// It draws through the renderer's geometry calls, so it works the same on a
// GPU and in software.

namespace engine {

class Renderer;

struct View3DStats {
  int triangles = 0;  // drawn in the last frame, after culling and clipping
  int drawCalls = 0;
};

void drawWorld3D(Renderer& renderer);
const View3DStats& lastView3DStats();

}  // namespace engine
