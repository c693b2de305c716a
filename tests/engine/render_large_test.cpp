// Large pictures stretched over the screen keep their content (no seams, no
// garbling) in the software renderer.

#include <gtest/gtest.h>

#include "game/shared/ui_build.h"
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
  TexturePtr tex = testing_support::paintedTexture("gradient", 1200, 645, [](int x, int yUp) {
    return SDL_Color{static_cast<Uint8>(x * 255 / 1199), static_cast<Uint8>(yUp * 255 / 644), 0, 255};
  });
  t.loadBuilt("Large", [&](Scene& sc) {
    SceneObject& c = ui::canvas(sc);
    if (!asTriangles) ui::fill(c, "Background").add<Image>(makeSprite(tex));
  });
  t.app->draw();
  if (asTriangles) {
    // The same picture as two screen-sized triangles, the case the software
    // rasteriser gets wrong unless they are split.
    const std::vector<Vertex> v{{{0, 0}, {0, 0}}, {{1920, 0}, {1, 0}}, {{1920, 1080}, {1, 1}}, {{0, 1080}, {0, 1}}};
    Renderer& r = *t.app->renderer();
    r.beginFrame();
    r.drawTriangles(v, {0, 1, 2, 0, 2, 3}, tex.get(), kWhite);
    r.finishFrame(true);
  }
  const testing_support::ScreenCopy shot(*t.app);
  int bad = 0;
  for (int y = 5; y < 1075; y += 37) {
    for (int x = 5; x < 1915; x += 41) {
      const SDL_Color p = shot.at(x, y);
      const int wantR = x * 255 / 1919, wantG = y * 255 / 1079;
      if (std::abs(p.r - wantR) > 6 || std::abs(p.g - wantG) > 6) ++bad;
    }
  }
  return bad;
}
}  // namespace

TEST(RenderLargeTest, AStretchedGradientIsDrawnSmoothly) { EXPECT_EQ(badSamples(false), 0); }

TEST(RenderLargeTest, LargeTrianglesAreDrawnSmoothly) { EXPECT_EQ(badSamples(true), 0); }
