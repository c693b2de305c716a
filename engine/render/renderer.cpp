// Contents: set-up; recording (the draw calls); finishing a frame (what
// changed, and replaying it); replaying each kind of command (clears,
// triangles, shaded triangles, quads, rectangles as single copies).

#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/triangle_split.h"

namespace engine {

namespace {
// Pictures kept at a screen of ratio 1; a denser target keeps as many of them, at its size.
constexpr int64_t kTextPixelLimit = 2'000'000;
// A floor, not the whole bound: setSize() takes two and a half screens of pixels when that is
// more. At 1920×1080 and ratio 1 that is 5,184,000, so this number only counts on small targets.
constexpr int64_t kPreparedPixelLimit = 2'000'000;

// Values outside 0 to 1 are held to the ends before scaling, so the cast to a byte cannot wrap;
// 0.5 gives 127.5, rounded to 128.
SDL_Color toColor(glm::vec4 c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A vertex on the target (y up, v up) as SDL's (y down, picture rows from the top).
SDL_Vertex sdlVertex(glm::vec2 position, float targetHeight, SDL_Color colour, glm::vec2 uv) {
  // On a target 600 high, y 100 becomes 500, and v 0.25 becomes 0.75. The height must be in target
  // pixels, as the position is.
  return {{position.x, targetHeight - position.y}, colour, {uv.x, 1.0f - uv.y}};
}

// A recorded copy of the vertices, on the target's pixels.
template <class V>
void onTarget(std::vector<V>& into, const std::vector<V>& from, float ratio) {
  // The command keeps its own copy, so the caller may change or drop its vertices before
  // finishFrame() replays them. Only positions are scaled; picture coordinates and colours do not
  // depend on the ratio.
  into = from;
  if (ratio != 1.0f) {
    for (V& v : into) v.position *= ratio;
  }
}
}  // namespace

// ---- set-up ----

Renderer::Renderer(SDL_Renderer* sdl, int width, int height, SDL_Surface* pixels) : sdl_(sdl), prepared_(sdl) {
  // This uses sdl_ and prepared_, so both have to be set up in the initialiser list first.
  setSize(width, height);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The filler writes straight into the target's pixels, so it exists only for a software renderer
  // with a surface it supports. Everywhere else filler_ stays null, and each use of it has a path
  // through SDL.
  if (software_ && TriangleFiller::supports(pixels)) filler_ = std::make_unique<TriangleFiller>(pixels);
}

// The kept textures belong to sdl_, which is not destroyed here: the caller must keep it alive
// until this has run.
Renderer::~Renderer() {
  prepared_.clear();
  text_.clear();
}

// Takes the size that callers draw in, and asks SDL for the real size in pixels. A width of 800 on
// an output 1600 wide gives a ratio of 2, by which recorded positions are multiplied. The ratio
// comes from the widths alone and serves both directions.
void Renderer::setSize(int w, int h) {
  width_ = w;
  height_ = h;
  int tw = 0, th = 0;
  // Without a usable output size the target is taken to be as large as the drawing size, which
  // makes the ratio 1.
  if (SDL_GetRendererOutputSize(sdl_, &tw, &th) != 0 || tw <= 0 || th <= 0 || w <= 0) {
    tw = w;
    th = h;
  }
  pixelWidth_ = tw;
  pixelHeight_ = th;
  ratio_ = w > 0 ? static_cast<float>(tw) / static_cast<float>(w) : 1.0f;
  // Rounded up, so a ratio between whole numbers never gets too small a bound: 1.5 gives 2.25,
  // then 3, and so 6,000,000 pixels of text.
  const auto area = static_cast<int64_t>(std::ceil(ratio_ * ratio_));
  // A backdrop and the pictures over it, at any size of screen.
  prepared_.setPixelLimit(std::max(kPreparedPixelLimit * area, static_cast<int64_t>(tw) * th * 5 / 2));
  text_.setPixelLimit(kTextPixelLimit * area);
  // The last frame's commands and bounds are in the old size's pixels and cannot be compared with
  // new ones, so the next finishFrame() redraws the whole screen.
  shownValid_ = false;
}

// ---- recording ----

bool Renderer::recording(const char* call) {
  if (recording_) return true;
  // Logged for the first such call only, or a misplaced draw would fill the log on every frame.
  if (!warnedOutsideFrame_) {
    warnedOutsideFrame_ = true;
    Log::error("Renderer: ", call, " outside beginFrame() and finishFrame() draws nothing");
  }
  return false;
}

// Has to come after the command's vertices or corners are filled in: the bounds are worked out
// from them, and finishFrame() skips a command whose bounds miss every changed part.
void Renderer::recorded(DrawCommand& c) {
  c.computeBounds(pixelWidth_, pixelHeight_);
  ++drawCalls_;
}

// After the swap in finishFrame(), frame_ holds an older frame's commands, emptied here. shown_
// must be left alone, as the new frame is compared with it.
void Renderer::beginFrame() {
  frame_.clear();
  recording_ = true;
}

void Renderer::clear(glm::vec4 colour) {
  if (!recording("clear")) return;
  frame_.add(DrawCommand::Kind::Clear, nullptr, colour).computeBounds(pixelWidth_, pixelHeight_);
}

void Renderer::drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                             glm::vec4 colour) {
  // Empty or invisible draws leave before recording() is asked, so they never cause the warning.
  // Empty indices are allowed here: the vertices are then read in threes.
  if (vertices.empty() || colour.a <= 0.0f || !recording("drawTriangles")) return;
  DrawCommand& c = frame_.add(DrawCommand::Kind::Triangles, texture, colour);
  onTarget(c.vertices, vertices, ratio_);
  c.indices = indices;
  recorded(c);
}

// Unlike drawTriangles(), this needs indices; without them nothing is recorded.
void Renderer::drawColoredTriangles(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty() || !recording("drawColoredTriangles")) return;
  DrawCommand& c = frame_.add(DrawCommand::Kind::ColoredTriangles, nullptr, glm::vec4(1.0f));
  onTarget(c.colouredVertices, vertices, ratio_);
  c.indices = indices;
  recorded(c);
}

void Renderer::drawShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  if (vertices.size() < 3 || !recording("drawShadedTriangles")) return;
  DrawCommand& c = frame_.add(DrawCommand::Kind::ShadedTriangles, texture, glm::vec4(1.0f));
  onTarget(c.shadedVertices, vertices, ratio_);
  // Only the caller's word for the vertices' colours. Blending is left out when the picture, if
  // there is one, is opaque as well.
  c.opaque = opaque;
  recorded(c);
}

void Renderer::drawQuad(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour) {
  if (colour.a <= 0.0f || !recording("drawQuad")) return;
  // Measured before the corners are scaled to the target, so the result does not depend on the
  // screen's ratio.
  if (measuring_ && texture) measure(corners, uvMin, uvMax, *texture);
  DrawCommand& c = frame_.add(DrawCommand::Kind::Quad, texture, colour);
  for (int i = 0; i < 4; ++i) c.corners[i] = toTarget(corners[i]);
  c.uvMin = uvMin;
  c.uvMax = uvMax;
  recorded(c);
}

// Keeps, by picture name, the largest enlargement seen along either side. A picture 256 wide,
// shown from u 0 to 0.5, gives 128 pixels; drawn 384 wide, that is an enlargement of 3.
void Renderer::measure(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, const Texture& texture) {
  const float shownW = std::abs(uvMax.x - uvMin.x) * static_cast<float>(texture.width());
  const float shownH = std::abs(uvMax.y - uvMin.y) * static_cast<float>(texture.height());
  if (shownW <= 0.0f || shownH <= 0.0f) return;
  const float drawnW = glm::length(corners[1] - corners[0]), drawnH = glm::length(corners[3] - corners[0]);
  // A name not met before starts at zero, so its first measurement always stands.
  float& largest = enlargements_[texture.name()];
  largest = std::max({largest, drawnW / shownW, drawnH / shownH});
}

// ---- finishing a frame ----

const std::vector<SDL_Rect>& Renderer::finishFrame(bool all) {
  recording_ = false;
  // Must come before the replay: it lets copies used by the last frame make room, while those this
  // frame uses are held until it is done.
  prepared_.nextPass();
  const SDL_Rect screen{0, 0, pixelWidth_, pixelHeight_};
  // With nothing valid to compare against, the whole screen counts as changed. Otherwise an
  // unchanged frame may leave no parts, and then nothing is drawn.
  if (all || !shownValid_) {
    parts_.assign(1, screen);
  } else {
    parts_ = DrawList::changes(shown_, frame_, pixelWidth_, pixelHeight_);
  }
  const int calls = drawCalls_;  // counted when asked for, not again when drawn
  // One part that covers the target is replayed without clipping, which also lets a clear be a
  // real SDL clear rather than a filled rectangle.
  const bool whole =
      parts_.size() == 1 && parts_[0].x == 0 && parts_[0].y == 0 && parts_[0].w == pixelWidth_ && parts_[0].h == pixelHeight_;
  // A clear covers the whole screen: nothing drawn before the last one shows.
  size_t first = frame_.size();
  while (first > 0 && frame_[first - 1].kind != DrawCommand::Kind::Clear) --first;
  // The loop stops just after the last clear, so one step back includes it. For quad, clear, quad
  // it stops at 2 and the replay starts at 1; with no clear it reaches 0 and everything is
  // replayed.
  if (first > 0) --first;
  if (whole) {
    for (size_t i = first; i < frame_.size(); ++i) run(frame_[i], nullptr);
  } else {
    // The parts never overlap, so each command is drawn into every part it
    // reaches before the next command: our filler then sets a triangle up
    // once for all of them, however many parts a slanted surface makes.
    for (size_t i = first; i < frame_.size(); ++i) {
      const DrawCommand& c = frame_[i];
      reached_.clear();
      for (const SDL_Rect& part : parts_) {
        if (SDL_HasIntersection(&c.bounds, &part)) reached_.push_back(part);
      }
      if (reached_.empty()) continue;
      // The filler takes all the parts at once through partsDrawn_, so SDL's clip is not set for
      // it.
      if (c.kind == DrawCommand::Kind::ShadedTriangles && filler_) {
        partsDrawn_ = reached_.data();
        partsCount_ = static_cast<int>(reached_.size());
        run(c, nullptr);
        continue;
      }
      for (const SDL_Rect& part : reached_) {
        SDL_RenderSetClipRect(sdl_, &part);
        // SDL's clip alone is not enough: a see-through plain rectangle can end up in the filler,
        // which gets its clip from here by way of clipFiller().
        partsDrawn_ = &part;
        partsCount_ = 1;
        run(c, &part);
      }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
  }
  // The pointer led into reached_, which the next frame rewrites. A count of zero also tells
  // clipFiller() that there is no clip.
  partsDrawn_ = nullptr;
  partsCount_ = 0;
  drawCalls_ = calls;
  frame_.releasePictures();
  // The frame just drawn becomes the one the next is compared with. parts_ is returned by
  // reference and holds good until the next finishFrame().
  std::swap(frame_, shown_);
  shownValid_ = true;
  return parts_;
}

// Only a clear needs the part itself; the other kinds are held to it by SDL's clip or by
// partsDrawn_.
void Renderer::run(const DrawCommand& c, const SDL_Rect* part) {
  switch (c.kind) {
    case DrawCommand::Kind::Clear: clearNow(c.colour, part); break;
    case DrawCommand::Kind::Triangles: drawTrianglesNow(c.vertices, c.indices, c.texture, c.colour); break;
    case DrawCommand::Kind::ColoredTriangles: drawColoredTrianglesNow(c.colouredVertices, c.indices); break;
    case DrawCommand::Kind::ShadedTriangles: drawShadedTrianglesNow(c.shadedVertices, c.texture, c.opaque); break;
    case DrawCommand::Kind::Quad: drawQuadNow(c.corners, c.uvMin, c.uvMax, c.texture, c.colour); break;
  }
}

// ---- replaying ----

void Renderer::clearNow(glm::vec4 colour, const SDL_Rect* part) {
  SDL_Color c = toColor(colour);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  // A clear ignores the clip rectangle: a part is filled instead.
  if (part) {
    SDL_RenderFillRect(sdl_, part);
  } else {
    SDL_RenderClear(sdl_);
  }
}

void Renderer::drawTrianglesNow(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Texture* texture,
                                glm::vec4 colour) {
  SDL_Texture* tex = texture ? texture->forRenderer(sdl_) : nullptr;
  const SDL_Color c = toColor(colour);
  const float h = static_cast<float>(pixelHeight_);
  // scratch_ is shared by all the triangle calls and overwritten by each, so its contents last
  // only until the next one.
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) scratch_[i] = sdlVertex(vertices[i].position, h, c, vertices[i].uv);
  if (software_) {
    split_.clear();
    const size_t n = indices.empty() ? scratch_.size() : indices.size();
    // Written as i + 2 < n so that nothing wraps below zero when n is small. Corners left over at
    // the end are dropped: 7 make two triangles.
    for (size_t i = 0; i + 2 < n; i += 3) {
      auto at = [&](size_t k) -> const SDL_Vertex& { return scratch_[indices.empty() ? k : static_cast<size_t>(indices[k])]; };
      appendSplitTriangle(at(i), at(i + 1), at(i + 2), split_);
    }
    SDL_RenderGeometry(sdl_, tex, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
  } else {
    SDL_RenderGeometry(sdl_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
  }
  ++drawCalls_;
}

void Renderer::drawColoredTrianglesNow(const std::vector<ColoredVertex>& vertices, const std::vector<int>& indices) {
  const float h = static_cast<float>(pixelHeight_);
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    // There is no picture here, so the coordinates are mere filling; v 1 becomes 0 when flipped.
    scratch_[i] = sdlVertex(vertices[i].position, h, toColor(vertices[i].colour), {0.0f, 1.0f});
  }
  SDL_RenderGeometry(sdl_, nullptr, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ++drawCalls_;
}

void Renderer::toScratch(const std::vector<ShadedVertex>& vertices) {
  const float h = static_cast<float>(pixelHeight_);
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    scratch_[i] = sdlVertex(vertices[i].position, h, toColor(vertices[i].colour), vertices[i].uv);
  }
}

void Renderer::drawShadedTrianglesNow(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  if (filler_) {
    fillShadedTriangles(vertices, texture, opaque);
    return;
  }
  SDL_Texture* tex = texture ? texture->forRenderer(sdl_) : nullptr;
  if (texture && !tex) return;
  toScratch(vertices);
  // SDL's software rasteriser leaves a line of pixels between two triangles
  // that share an edge at a fraction of a pixel above one half: corners on
  // whole pixels meet without gaps.
  if (software_) {
    for (SDL_Vertex& v : scratch_) v.position = {std::round(v.position.x), std::round(v.position.y)};
  }
  // A see-through picture needs blending even when the caller called the triangles opaque.
  const SDL_BlendMode blend = opaque && (!texture || texture->opaque()) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (tex) {
    // copyRectangle() leaves its tint on the textures it draws, so it is taken off here; the
    // colours come from the vertices alone.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, blend);
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, blend);
  }
  if (software_ && tex) {
    split_.clear();
    for (size_t i = 0; i + 2 < scratch_.size(); i += 3)
      appendSplitTriangle(scratch_[i], scratch_[i + 1], scratch_[i + 2], split_);
    SDL_RenderGeometry(sdl_, tex, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
  } else {
    // SDL refuses a vertex count that is not a multiple of three, so the remainder is cut: 8
    // becomes 6.
    SDL_RenderGeometry(sdl_, tex, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3), nullptr, 0);
  }
  // Geometry without a picture blends by the renderer's own mode, so the mode set in the
  // constructor is put back for later draws.
  if (!tex) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
}

void Renderer::clipFiller() {
  if (partsCount_ > 0) {
    filler_->setClips(partsDrawn_, partsCount_);
  } else {
    filler_->setClip(nullptr);
  }
}

void Renderer::fillShadedTriangles(const std::vector<ShadedVertex>& vertices, Texture* texture, bool opaque) {
  SDL_Surface* picture = texture ? texture->surface() : nullptr;
  if (texture && !picture) return;
  toScratch(vertices);
  // What SDL still holds for the surface lands first, so that the order of drawing stays.
  SDL_RenderFlush(sdl_);
  clipFiller();
  // The version goes in with the id, so the same picture with changed pixels has a different key.
  // Zeros stand for no picture.
  const PictureKey key{texture ? texture->id() : 0, texture ? texture->version() : 0};
  filler_->fill(scratch_.data(), static_cast<int>(scratch_.size()), picture, !(opaque && (!texture || texture->opaque())), key);
  ++drawCalls_;
}

void Renderer::drawQuadNow(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour) {
  // True also covers rectangles with nothing to show. False means a shape that a copy cannot make,
  // drawn as two triangles that share the edge from corner 0 to corner 2.
  if (copyRectangle(corners, uvMin, uvMax, texture, colour)) return;
  static const std::vector<int> kIndices{0, 1, 2, 0, 2, 3};
  const std::vector<Vertex> v{
      {corners[0], {uvMin.x, uvMin.y}},
      {corners[1], {uvMax.x, uvMin.y}},
      {corners[2], {uvMax.x, uvMax.y}},
      {corners[3], {uvMin.x, uvMax.y}},
  };
  drawTrianglesNow(v, kIndices, texture, colour);
}

bool Renderer::copyRectangle(const glm::vec2 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, Texture* texture, glm::vec4 colour) {
  // e1 runs along u and e2 along v, both from the corner that has uvMin.
  const glm::vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
  const float w = glm::length(e1), h = glm::length(e2);
  if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
  const glm::vec2 far = corners[0] + e1 + e2;
  // The first test allows a cosine of 0.001, about 0.06 degrees off a right angle. The second
  // wants corner 2 within a twentieth of a pixel of where the two edges put it.
  if (std::abs(glm::dot(e1, e2)) > 1e-3f * w * h || glm::length(far - corners[2]) > 0.05f) return false;
  const float turn = glm::degrees(std::atan2(e1.y, e1.x));
  // With y up, a negative cross product means the corners run clockwise: edges (10, 0) and (0, -5)
  // give -50. No turn alone can make that, so a flip is added below.
  const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
  const glm::vec2 centre = corners[0] + (e1 + e2) * 0.5f;
  // The box before any turning, around the same centre, which is the point SDL turns it about when
  // given none. On a target 300 high, a centre at y 100 and a height of 40 put its top at 180.
  const SDL_FRect dst{centre.x - w / 2, static_cast<float>(pixelHeight_) - centre.y - h / 2, w, h};
  const SDL_Color c = toColor(colour);
  if (!texture) {
    if (std::abs(std::remainder(turn, 90.0f)) > 0.01f) return false;  // a turned plain rectangle: geometry
    // True near a quarter turn either way, where width and height change places: a 100×20
    // rectangle covers 20×100. A half turn leaves the box as it was.
    const bool across = std::abs(std::remainder(turn, 180.0f)) > 45.0f;
    const SDL_FRect box = across ? SDL_FRect{centre.x - h / 2, static_cast<float>(pixelHeight_) - centre.y - w / 2, h, w} : dst;
    ++drawCalls_;
    if (software_ && c.a < 255) {
      // A blended fill is slow in software; a prepared plain-colour picture is not.
      const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
      // Edges are rounded, not sizes. From 10.4 with a width of 5.4 the right edge is 15.8, so the
      // box runs from 10 to 16, and a neighbour that starts at 15.8 starts at 16 too.
      const SDL_Rect whole{x0, y0, static_cast<int>(std::lround(box.x + box.w)) - x0,
                           static_cast<int>(std::lround(box.y + box.h)) - y0};
      if (whole.w <= 0 || whole.h <= 0) return true;
      if (filler_) {
        SDL_RenderFlush(sdl_);
        clipFiller();
        filler_->blendRect(whole, c);
        return true;
      }
      // When the cache has no room this gives null, and the slower blended fill below draws the
      // rectangle instead.
      if (SDL_Texture* solid = prepared_.get(nullptr, {0, 0, 0, 0}, whole.w, whole.h, c)) {
        SDL_RenderCopy(sdl_, solid, nullptr, &whole);
        return true;
      }
    }
    SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &box);
    return true;
  }
  // Opaque pictures drawn fully opaque need no blending.
  const SDL_BlendMode blend = texture->opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const float u0 = std::min(uvMin.x, uvMax.x), u1 = std::max(uvMin.x, uvMax.x);
  const float v0 = std::min(uvMin.y, uvMax.y), v1 = std::max(uvMin.y, uvMax.y);
  // v runs up and picture rows run down, so the larger v gives the top row. In a picture 64 high,
  // v from 0.5 to 1 gives row 0 and a height of 32. A span that rounds to nothing still takes one
  // pixel.
  const int sx = static_cast<int>(std::lround(u0 * tw)), sy = static_cast<int>(std::lround((1.0f - v1) * th));
  const SDL_Rect src{sx, sy, std::max(1, static_cast<int>(std::lround(u1 * tw)) - sx),
                     std::max(1, static_cast<int>(std::lround((1.0f - v0) * th)) - sy)};
  int flip = SDL_FLIP_NONE;
  if (uvMin.x > uvMax.x) flip ^= SDL_FLIP_HORIZONTAL;
  // Upside-down coordinates and mirrored corners cancel out, so only one of the two on its own
  // flips the picture.
  if ((uvMin.y > uvMax.y) != mirrored) flip ^= SDL_FLIP_VERTICAL;
  const bool upright = std::abs(turn) < 0.01f;
  if (upright) {
    // Whole pixels, with edges rounded, so neighbours meet without gaps.
    const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    const SDL_Rect box{x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
                       static_cast<int>(std::lround(dst.y + dst.h)) - y0};
    if (box.w <= 0 || box.h <= 0) return true;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    SDL_Texture* drawn = nullptr;
    const SDL_Rect* from = nullptr;
    // Only a scaled or tinted copy is worth preparing. The cut, size and tint are already in its
    // pixels, so from stays null and no colour is set on it.
    if (software_ && (box.w != src.w || box.h != src.h || tinted)) drawn = prepared_.get(texture, src, box.w, box.h, c);
    if (!drawn) {
      // The picture itself, uploaded only when it is drawn this way.
      drawn = texture->forRenderer(sdl_);
      if (!drawn) return true;
      // One texture serves draws of every tint, so the colour and alpha are set anew each time.
      SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(drawn, c.a);
      from = &src;
    }
    SDL_SetTextureBlendMode(drawn, blend);
    // Software copies through RenderCopyEx go by way of scratch pictures even
    // unturned and unmirrored; a plain copy is a straight blit.
    if (flip == SDL_FLIP_NONE) {
      SDL_RenderCopy(sdl_, drawn, from, &box);
    } else {
      SDL_RenderCopyEx(sdl_, drawn, from, &box, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  } else {
    SDL_Texture* tex = texture->forRenderer(sdl_);
    if (!tex) return true;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The turn was measured anticlockwise with y up, while SDL turns clockwise, hence the minus.
    // The box keeps its fractions here, unlike the upright case.
    SDL_RenderCopyExF(sdl_, tex, &src, &dst, -turn, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  ++drawCalls_;
  return true;
}

}  // namespace engine
