// The software triangle filler: the same pictures as SDL's own geometry
// routine within a small tolerance, shared edges covered exactly once, and
// the same pixels whether a triangle is drawn whole or in clipped pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/triangle_filler.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

struct Surface {
  explicit Surface(Uint32 format = SDL_PIXELFORMAT_RGBA32) : s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format)) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
  }
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  SDL_Color at(int x, int y) const {
    SDL_Color c;
    SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  bool sameAs(const Surface& o) const { return std::memcmp(s->pixels, o.s->pixels, static_cast<size_t>(s->pitch) * kH) == 0; }
  SDL_Surface* s;
};

// A picture of gentle gradients, more see-through further down: a sample
// one texel over changes a channel by at most 4.
SDL_Surface* gradients() {
  SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y) {
    auto* row = static_cast<uint8_t*>(p->pixels) + y * p->pitch;
    for (int x = 0; x < 32; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(x * 3);
      row[x * 4 + 1] = static_cast<uint8_t>(255 - y * 3);
      row[x * 4 + 2] = static_cast<uint8_t>((x + y) * 2);
      row[x * 4 + 3] = static_cast<uint8_t>(255 - y * 3);
    }
  }
  return p;
}

SDL_Vertex vertex(float x, float y, SDL_Color c, float u = 0, float v = 0) { return {{x, y}, c, {u, v}}; }

// Draws with SDL's software renderer, as the renderer does without our filler.
void drawWithSdl(Surface& target, const std::vector<SDL_Vertex>& v, SDL_Surface* picture, bool blend) {
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.s);
  SDL_Texture* t = picture ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
  const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (t) SDL_SetTextureBlendMode(t, mode);
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
  SDL_RenderFlush(r);
  if (t) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
}

// Pixels whose channels differ by more than `tolerance`.
int differing(const Surface& a, const Surface& b, int tolerance) {
  int n = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance) ++n;
    }
  }
  return n;
}

const SDL_Color kOrange{250, 140, 20, 255}, kSeeThrough{40, 200, 120, 128};

}  // namespace

TEST(TriangleFillerTest, DrawsWhatSdlDrawsWithinASmallTolerance) {
  SDL_Surface* picture = gradients();
  struct Case {
    const char* name;
    std::vector<SDL_Vertex> v;
    bool textured, blend;
  };
  const SDL_Color white{255, 255, 255, 255}, half{255, 255, 255, 160};
  const std::vector<Case> cases{
      {"flat, copied", {vertex(10, 10, kOrange), vertex(150, 30, kOrange), vertex(40, 110, kOrange)}, false, false},
      {"flat, see-through",
       {vertex(10, 10, kSeeThrough), vertex(150, 30, kSeeThrough), vertex(40, 110, kSeeThrough)},
       false,
       true},
      {"shaded corners",
       {vertex(5, 100, {255, 0, 0, 255}), vertex(80, 4, {0, 255, 0, 255}), vertex(155, 115, {0, 0, 255, 255})},
       false,
       false},
      {"picture, top half",
       {vertex(20, 10, white, 0, 0), vertex(140, 10, white, 1, 0), vertex(20, 60, white, 0, 0.5f), vertex(140, 10, white, 1, 0),
        vertex(140, 60, white, 1, 0.5f), vertex(20, 60, white, 0, 0.5f)},
       true,
       false},
      {"picture, tinted and blended",
       {vertex(10, 10, half, 0, 0), vertex(150, 20, {255, 200, 100, 255}, 1, 0), vertex(30, 110, half, 0, 1)},
       true,
       true},
      {"picture, one tint, blended",
       {vertex(10, 10, {200, 230, 120, 255}, 0, 0), vertex(150, 20, {200, 230, 120, 255}, 1, 0),
        vertex(30, 110, {200, 230, 120, 255}, 0, 1)},
       true,
       true},
      {"mostly off the surface", {vertex(-300, -40, kOrange), vertex(500, 60, kOrange), vertex(60, 400, kOrange)}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface ours, sdls;
    TriangleFiller filler(ours.s);
    filler.fill(c.v.data(), static_cast<int>(c.v.size()), c.textured ? picture : nullptr, c.blend);
    drawWithSdl(sdls, c.v, c.textured ? picture : nullptr, c.blend);
    // Colours may differ by rounding, a sample on a texel's border may take
    // either texel, and pixels on an edge may fall either way.
    EXPECT_LE(differing(ours, sdls, 5), kW * kH / 100);
  }
  SDL_FreeSurface(picture);
}

TEST(TriangleFillerTest, NeighboursSharingAnEdgeCoverEachPixelOnceWithoutGaps) {
  // A fan of see-through triangles whose shared edges run through pixel
  // centres (across, down and at 45°): a pixel covered twice would be darker,
  // a gap the background's colour.
  Surface s;
  TriangleFiller filler(s.s);
  const SDL_Color veil{255, 255, 255, 128};
  const float cx = 80.5f, cy = 60.5f;
  const float ring[][2] = {{20.5f, 60.5f},  {30.5f, 10.5f},   {80.5f, 10.5f},  {130.5f, 10.5f},
                           {140.5f, 60.5f}, {130.5f, 110.5f}, {80.5f, 110.5f}, {30.5f, 110.5f}};
  std::vector<SDL_Vertex> fan;
  for (int i = 0; i < 8; ++i) {
    const auto& a = ring[i];
    const auto& b = ring[(i + 1) % 8];
    fan.insert(fan.end(), {vertex(cx, cy, veil), vertex(a[0], a[1], veil), vertex(b[0], b[1], veil)});
  }
  filler.fill(fan.data(), static_cast<int>(fan.size()), nullptr, true);
  const SDL_Color inside = s.at(80, 60);
  EXPECT_NE(inside.r, 30);
  for (int y = 30; y < 90; ++y) {
    for (int x = 50; x < 110; ++x) {
      const SDL_Color c = s.at(x, y);
      ASSERT_EQ(c.r, inside.r) << x << "," << y;
      ASSERT_EQ(c.b, inside.b) << x << "," << y;
    }
  }
}

TEST(TriangleFillerTest, ClippedPiecesGiveThePixelsOfTheWholeInEveryFormat) {
  SDL_Surface* picture = gradients();
  const std::vector<SDL_Vertex> v{vertex(3, 7, {255, 0, 0, 200}, 0, 0), vertex(157, 22, {0, 255, 0, 255}, 1, 0.2f),
                                  vertex(50, 118, {0, 0, 255, 90}, 0.3f, 1)};
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    Surface whole(format), pieces(format);
    TriangleFiller(whole.s).fill(v.data(), 3, picture, true);
    TriangleFiller cut(pieces.s);
    for (const SDL_Rect& part : {SDL_Rect{0, 0, 37, 120}, SDL_Rect{37, 0, 123, 51}, SDL_Rect{37, 51, 123, 69}}) {
      cut.setClip(&part);
      cut.fill(v.data(), 3, picture, true);
    }
    EXPECT_TRUE(pieces.sameAs(whole));
    // Blended, never copied: a see-through corner lets the background show through.
    EXPECT_NE(whole.at(52, 112).r, 0);
  }
  SDL_FreeSurface(picture);
}

TEST(TriangleFillerTest, APictureTintedByOneColourHasEachChannelMultipliedExactlyInEveryFormat) {
  // One texel colour all over, opaque or half see-through, over the background (30, 60, 90).
  const SDL_Color tint{255, 128, 64, 255};
  auto times = [](int x, int y) { return static_cast<int>(std::lround(x * y / 255.0)); };
  for (const int alpha : {255, 128}) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 100, 50, static_cast<Uint8>(alpha)));
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (alpha == 255 ? " opaque" : " see-through"));
      Surface target(format);
      const std::vector<SDL_Vertex> v{vertex(0, 0, tint, 0, 0), vertex(160, 0, tint, 1, 0), vertex(0, 120, tint, 0, 1)};
      TriangleFiller(target.s).fill(v.data(), 3, picture, alpha != 255);
      const int a = times(alpha, 255);
      auto over = [&](int source, int under) { return alpha == 255 ? source : times(source, a) + times(under, 255 - a); };
      const SDL_Color got = target.at(20, 20);
      EXPECT_EQ(got.r, over(times(200, 255), 30));
      EXPECT_EQ(got.g, over(times(100, 128), 60));
      EXPECT_EQ(got.b, over(times(50, 64), 90));
    }
    SDL_FreeSurface(picture);
  }
}

TEST(TriangleFillerTest, ASeeThroughRectangleBlendsAsSdlBlendsAndStaysInItsClip) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    Surface ours(format), sdls(format);
    const SDL_Rect clip{0, 0, 100, 120};
    TriangleFiller filler(ours.s);
    filler.setClip(&clip);
    filler.blendRect({20, 10, 120, 90}, {10, 20, 200, 90});
    SDL_SetClipRect(sdls.s, &clip);
    SDL_Surface* veil = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(veil, nullptr, SDL_MapRGBA(veil->format, 10, 20, 200, 90));
    SDL_SetSurfaceBlendMode(veil, SDL_BLENDMODE_BLEND);
    SDL_Rect at{20, 10, 120, 90};
    SDL_BlitSurface(veil, nullptr, sdls.s, &at);
    SDL_FreeSurface(veil);
    EXPECT_EQ(differing(ours, sdls, 2), 0);
    EXPECT_EQ(ours.at(120, 50).b, 90);  // beyond the clip, untouched
    EXPECT_NE(ours.at(50, 50).b, 90);
  }
}

TEST(TriangleFillerTest, APictureKeptTintedGivesThePixelsOfOneTintedAfreshAfterItsPixelsOrTintChange) {
  // The same filler keeps a named picture tinted between fills; an unnamed
  // fill on a fresh filler tints it afresh. Each step (first sight, a known
  // picture again, its pixels painted on under a new version, more tints than
  // are kept, then the first one back) must give the same pixels.
  SDL_Surface* picture = gradients();
  const std::vector<SDL_Color> tints{{200, 230, 120, 255}, {255, 255, 255, 255}, {90, 40, 250, 255},
                                     {10, 200, 60, 255},   {250, 20, 20, 255},   {200, 230, 120, 255}};
  Surface kept;
  TriangleFiller keeping(kept.s);
  uint64_t version = 1;
  for (size_t step = 0; step < tints.size() + 1; ++step) {
    SCOPED_TRACE(step);
    if (step == 2) {
      SDL_Rect stroke{4, 4, 10, 10};
      SDL_FillRect(picture, &stroke, SDL_MapRGBA(picture->format, 250, 10, 200, 255));
      ++version;
    }
    const SDL_Color tint = tints[std::min(step, tints.size() - 1)];
    const std::vector<SDL_Vertex> v{vertex(2, 3, tint, 0, 0), vertex(158, 10, tint, 1, 0.1f), vertex(20, 117, tint, 0.2f, 1)};
    Surface fresh;
    TriangleFiller(fresh.s).fill(v.data(), 3, picture, false);
    keeping.fill(v.data(), 3, picture, false, PictureKey{7, version});
    EXPECT_TRUE(kept.sameAs(fresh));
  }
  SDL_FreeSurface(picture);
}
