// Large pictures stretched over the screen keep their content (no seams, no
// garbling) in the software renderer.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include "game/frame/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;
namespace ui = game::ui;

namespace {
int badSamples(bool asTriangles) {
  AppOptions o;
  o.width = 1920;
  o.height = 1080;
  TestApp t(o);
  // A 1200×645 picture whose red channel grows from left to right and green from bottom to top.
  TexturePtr tex = Texture::blank("gradient", 1200, 645, {0, 0, 0, 255});
  SDL_Surface* s = tex->surface();
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(x * 255 / (s->w - 1));
      row[x * 4 + 1] = static_cast<uint8_t>((s->h - 1 - y) * 255 / (s->h - 1));
      row[x * 4 + 2] = 0;
      row[x * 4 + 3] = 255;
    }
  }
  tex->pixelsChanged();
  t.loadBuilt("Large", [&](Scene& sc) {
    SceneObject& c = ui::canvas(sc);
    if (!asTriangles) ui::fill(c, "Background").add<Image>(makeSprite(tex));
  });
  t.app->draw();
  if (asTriangles) {
    // The same picture as two screen-sized triangles, the case the software
    // rasteriser gets wrong unless they are split.
    const std::vector<Vertex> v{{{0, 0}, {0, 0}}, {{1920, 0}, {1, 0}}, {{1920, 1080}, {1, 1}}, {{0, 1080}, {0, 1}}};
    t.app->renderer()->drawTriangles(v, {0, 1, 2, 0, 2, 3}, tex.get(), kWhite);
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_RenderReadPixels(t.app->renderer()->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
  int bad = 0;
  for (int y = 5; y < 1075; y += 37) {
    for (int x = 5; x < 1915; x += 41) {
      const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
      const int wantR = x * 255 / 1919, wantG = (1079 - y) * 255 / 1079;
      if (std::abs(p[0] - wantR) > 6 || std::abs(p[1] - wantG) > 6) {
        ++bad;
      }
    }
  }
  if (std::getenv("NUBARO_SAVE_SHOT")) IMG_SavePNG(shot, "/tmp/large.png");
  SDL_FreeSurface(shot);
  return bad;
}
}  // namespace

TEST(RenderLargeTest, AStretchedGradientIsDrawnSmoothly) { EXPECT_EQ(badSamples(false), 0); }

TEST(RenderLargeTest, LargeTrianglesAreDrawnSmoothly) { EXPECT_EQ(badSamples(true), 0); }
