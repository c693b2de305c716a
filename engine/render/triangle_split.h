#pragma once
// SDL's software rasteriser garbles large textured triangles; split into
// halves until every side is at most 192 pixels (or twelve halvings deep),
// they come out right. Texture coordinates are affine, so the halves map
// the picture exactly as the whole did.

#include <vector>

#include <SDL.h>

namespace engine {

// Appends the triangle abc to `out` as consecutive triples of vertices, split where it is large.
void appendSplitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out);

}  // namespace engine
