// Drawing: pictures land where their rectangles are, fills cut them, text shows.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;
namespace ui = game::ui;

using Frame = testing_support::ScreenCopy;
using testing_support::paintedTexture;

TEST(RenderTest, PanelsFillsAndTextAppearWhereTheyBelong) {
  AppOptions o;
  o.width = 1920;
  o.height = 1080;
  TestApp t(o);
  t.loadBuilt("Draw", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    ui::panel(c, "Red", hex(0xff0000), {-500, 0}, {200, 200});
    Image& bar = ui::panel(c, "Bar", hex(0x00ff00), {0, 300}, {400, 100});
    bar.setFilled(FillMethod::Horizontal);
    bar.setFillAmount(0.5f);
    Image& ring = ui::panel(c, "Ring", hex(0x0000ff), {500, 0}, {200, 200});
    ring.setFilled(FillMethod::Radial360, 2);
    ring.setFillAmount(0.25f);
    ui::text(c, "Label", "Hello", {0, -300}, {600, 200}, 120);
  });
  t.app->draw();
  const Frame frame(*t.app);
  // The red square spans x 360..560, y 440..640 (screen pixels, y up).
  EXPECT_EQ(frame.at(460, 540).r, 255);
  EXPECT_EQ(frame.at(300, 540).r, 0);
  // Half the bar (the left half, x 760..960) is drawn.
  EXPECT_EQ(frame.at(800, 840).g, 255);
  EXPECT_EQ(frame.at(1100, 840).g, 0);
  // A quarter of the ring from the top, clockwise: the top-right quadrant.
  EXPECT_EQ(frame.at(1500, 600).b, 255);
  EXPECT_EQ(frame.at(1420, 600).b, 0);
  EXPECT_EQ(frame.at(1500, 480).b, 0);
  // Some letter pixels in the label's rectangle.
  int lit = 0;
  for (int x = 700; x < 1220; x += 4) lit += frame.at(x, 240).r > 128;
  EXPECT_GT(lit, 5);
}

TEST(RenderTest, WorldSpritesGoThroughTheMainCamera) {
  TestApp t;  // 1280×720
  t.loadBuilt("World", [](Scene& s) {
    auto& cam = s.create("Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>().orthographicSize = 5.0f;
    auto& ball = s.create("Ball");
    ball.transform().setLocalPosition({2, 1, 0});
    ball.add<SpriteRenderer>(makeSprite(Texture::blank("ball", 100, 100, {255, 0, 0, 255})));
  });
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // 5 units from the centre to the top: 72 pixels a unit.
  const glm::vec3 s = cam->worldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(s.x, 640 + 144, 1e-3);
  EXPECT_NEAR(s.y, 360 + 72, 1e-3);
  EXPECT_NEAR(s.z, 10, 1e-4);
  const glm::vec3 back = cam->screenToWorldPoint(s);
  EXPECT_NEAR(back.x, 2, 1e-4);
  EXPECT_NEAR(back.y, 1, 1e-4);
  t.app->draw();
  const Frame frame(*t.app);
  EXPECT_EQ(frame.at(784, 432).r, 255);  // the ball, one unit (72 px) square
  EXPECT_EQ(frame.at(784 + 40, 432).r, 0);
}

TEST(RenderTest, ALargeUprightPictureShrunkToTheScreenDrawsWhole) {
  // Drawn as two triangles, this strip made SDL's software renderer read past
  // the picture's memory and crash.
  TestApp t;
  t.loadBuilt("Edges", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    TexturePtr wide = Texture::blank("wide", 1920, 340, SDL_Color{40, 200, 60, 255});
    SceneObject& strip = ui::node(c, "Strip", {0, 0}, {0, 340}, {{0, 0}, {1, 0}, {0.5f, 0}});
    strip.add<Image>(makeSprite(wide));
  });
  t.app->draw();
  const Frame frame(*t.app);
  EXPECT_EQ(frame.at(640, 0).g, 200);
  EXPECT_EQ(frame.at(1279, 100).g, 200);
}

TEST(RenderTest, AScreenSizedPictureIsDrawnTexelForTexel) {
  // A picture as big as the screen, whose red and green channels spell each
  // pixel's column: every part of it, both halves of its quad, lands in place.
  AppOptions o;
  o.width = 1280;
  o.height = 720;
  TestApp t(o);
  TexturePtr pattern = paintedTexture("pattern", 1280, 720, [](int x, int) {
    return SDL_Color{static_cast<Uint8>(x & 255), static_cast<Uint8>(x >> 8), 0, 255};
  });
  t.loadBuilt("Big", [&](Scene& sc) {
    SceneObject& c = ui::canvas(sc);
    ui::image(c, "Picture", "", {0, 0}, {0, 0}, ui::kStretch).setSprite(makeSprite(pattern));
  });
  t.app->draw();
  const Frame frame(*t.app);
  int wrong = 0;
  for (int y = 0; y < 720; y += 7) {
    for (int x = 0; x < 1280; x += 5) {
      const SDL_Color c = frame.at(x, y);
      wrong += std::abs(c.r + 256 * c.g - x) > 2;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RenderTest, ABigPictureOverTheWholeScreenShowsEveryPartInItsPlace) {
  // A 1920×1080 picture of 8×8 coloured blocks drawn over a 1280×720 screen:
  // the middle of every block on screen shows that block's colour.
  TestApp t;
  constexpr int kW = 1920, kH = 1080, kBlocks = 8;
  auto blockColour = [](int bx, int by) {
    return SDL_Color{static_cast<Uint8>(30 * bx + 10), static_cast<Uint8>(30 * by + 10), static_cast<Uint8>(200 - 20 * bx), 255};
  };
  TexturePtr picture = paintedTexture("blocks", kW, kH, [&](int x, int yUp) {
    return blockColour(x * kBlocks / kW, yUp * kBlocks / kH);  // block rows counted from the bottom
  });
  t.loadBuilt("Big", [&](Scene& scene) {
    SceneObject& c = ui::canvas(scene);
    ui::image(c, "Picture", "", {0, 0}, {0, 0}, ui::kStretch).setSprite(makeSprite(picture));
  });
  t.app->draw();
  const Frame frame(*t.app);
  int wrong = 0;
  for (int by = 0; by < kBlocks; ++by) {
    for (int bx = 0; bx < kBlocks; ++bx) {
      const SDL_Color want = blockColour(bx, by), got = frame.at((2 * bx + 1) * 1280 / 16, (2 * by + 1) * 720 / 16);
      if (got.r != want.r || got.g != want.g || got.b != want.b) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "blocks out of place";
}

TEST(RenderTest, APictureDrawnStretchedAndPaintedOnShowsWhatAFreshCopyShows) {
  // In software a stretched picture is prepared once at its drawn size; a
  // painting then changes a few areas a frame, and only those parts of the
  // copy are made again. The result must be what stretching it anew gives.
  TestApp t(testing_support::sized(400, 300));
  Renderer& r = *t.app->renderer();
  auto gradient = [](int x, int y) { return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 3), 90, 255}; };
  TexturePtr painted = paintedTexture("painted", 120, 80, gradient);
  const glm::vec2 box[4] = {{10, 10}, {310, 10}, {310, 210}, {10, 210}};  // 2.5× wide, 2.5× high
  auto drawn = [&](Texture& picture) {
    r.beginFrame();
    r.clear({0, 0, 0, 1});
    r.drawQuad(box, {0, 0}, {1, 1}, &picture, glm::vec4(1.0f, 0.9f, 0.8f, 1.0f));
    r.finishFrame(true);
    return std::make_unique<Frame>(*t.app);
  };
  drawn(*painted);
  for (const SDL_Rect& stroke : {SDL_Rect{5, 5, 10, 6}, SDL_Rect{60, 40, 30, 3}, SDL_Rect{110, 70, 10, 10}}) {
    for (int y = stroke.y; y < stroke.y + stroke.h; ++y) {
      uint8_t* row = painted->row(y);
      for (int x = stroke.x; x < stroke.x + stroke.w; ++x) row[x * 4] = row[x * 4 + 1] = 250;
    }
    painted->pixelsChanged(stroke);
  }
  const auto after = drawn(*painted);
  TexturePtr fresh = paintedTexture("fresh", 120, 80, [&](int x, int y) {
    const uint8_t* p = painted->row(y) + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  });
  const auto expected = drawn(*fresh);
  EXPECT_EQ(std::memcmp(after->s->pixels, expected->s->pixels, static_cast<size_t>(after->s->pitch) * after->h), 0);
  EXPECT_GE(after->at(30, 30).g, 200);  // the first stroke shows, stretched
}

TEST(RenderTest, ADrawCallOutsideAFrameIsLoggedAndDrawsNothing) {
  TestApp t(testing_support::sized(400, 300));
  t.loadBuilt("Dark", [](Scene& s) { ui::panel(ui::canvas(s), "Dark", hex(0x202020), {0, 0}, {400, 300}); });
  t.app->draw();
  Renderer& r = *t.app->renderer();
  const glm::vec2 screen[4] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
  r.drawQuad(screen, {0, 0}, {1, 1}, nullptr, glm::vec4(1.0f));
  r.clear(glm::vec4(1.0f));
  EXPECT_TRUE(Log::claim("drawQuad outside beginFrame() and finishFrame() draws nothing"));
  EXPECT_EQ(Frame(*t.app).at(200, 150).r, 0x20);
  EXPECT_TRUE(t.app->drawChanges().empty()) << "the stray calls are not kept for the next frame";
}
