// The finger-painting canvas: strokes without gaps, several fingers, the
// eraser, undo, switched off, and touches that belong to the UI above it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::paintedTexture;
using testing_support::TestApp;
namespace ui = game::ui;

namespace {

constexpr SDL_Color kRed{220, 20, 20, 255};

// A 640×360 screen showing a 640×360 picture, so screen and picture pixels
// are the same (y up in both). The picture is a checkerboard of 8-pixel
// squares, so that what the eraser brings back can be told from white.
struct Painting {
  TestApp t{testing_support::sized(640, 360)};
  PaintCanvas* canvas = nullptr;
  TexturePtr picture = paintedTexture("checks", 640, 360, [](int x, int y) {
    const Uint8 v = ((x / 8 + y / 8) % 2) ? 250 : 180;
    return SDL_Color{v, v, v, 255};
  });

  Painting() {
    t.loadBuilt("Paint", [](Scene& s) {
      SceneObject& c = ui::canvas(s);
      SceneObject& board = ui::fill(c, "Board");
      SceneObject& painting = ui::node(board, "Painting", {0, 0}, {100, 100});
      painting.add<RawImage>();
      painting.add<PaintCanvas>();
      ui::button(c, "Button", "", {0, 0}, {100, 100}, {}, ui::kTopLeft);
    });
    canvas = PaintCanvas::instance();
    canvas->setPicture(picture);
    canvas->setPaintColor(kRed);
    canvas->setBrushSize(4);
    t.frames(1);
  }
  SDL_Color at(int x, int y) const { return canvas->painting()->pixel(x, y); }
  bool red(int x, int y) const { return same(at(x, y), kRed); }
  static bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
  std::vector<uint8_t> bytes() const {
    SDL_Surface* s = canvas->painting()->surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    return {p, p + s->pitch * s->h};
  }
};

}  // namespace

TEST(PaintCanvasTest, AFastDragPaintsItsWholePathInTheBrushWidth) {
  Painting p;
  // Across the whole screen in two moves: 300 pixels a frame.
  p.t.drag({20, 100}, {620, 160}, 2);
  for (int x = 20; x <= 620; ++x) {
    const int y = static_cast<int>(std::lround(100 + (x - 20) * 0.1));
    ASSERT_TRUE(p.red(x, y)) << "a gap at x " << x;
  }
  // A round brush of radius 4: solid 3 pixels from the line, nothing 7 away.
  EXPECT_TRUE(p.red(300, 128 + 3));
  EXPECT_FALSE(p.red(300, 128 + 7));
  EXPECT_FALSE(p.red(20, 200));
  // The shown picture follows: the canvas's own texture is the painting.
  EXPECT_EQ(p.canvas->get<RawImage>()->texture(), p.canvas->painting());
}

TEST(PaintCanvasTest, TheEraserBringsBackThePictureAndUndoTheStrokeBefore) {
  Painting p;
  const std::vector<uint8_t> before = p.bytes();
  p.t.drag({50, 200}, {590, 200}, 6);
  ASSERT_TRUE(p.red(300, 200));
  const std::vector<uint8_t> painted = p.bytes();

  p.canvas->setEraserMode();
  p.canvas->setBrushSize(10);
  p.t.drag({100, 200}, {400, 200}, 3);
  for (int x = 100; x <= 400; x += 7) {
    for (int dy = -5; dy <= 5; ++dy) ASSERT_TRUE(Painting::same(p.at(x, 200 + dy), p.picture->pixel(x, 200 + dy))) << x;
  }
  EXPECT_TRUE(p.red(500, 200));

  // Undo takes back the eraser's stroke only, to the last byte; then nothing is left to undo.
  ASSERT_TRUE(p.canvas->canUndo());
  p.canvas->undo();
  EXPECT_EQ(p.bytes(), painted);
  EXPECT_FALSE(p.canvas->canUndo());
  p.canvas->clearPainting();
  EXPECT_EQ(p.bytes(), before);
}

TEST(PaintCanvasTest, SeveralFingersPaintAtOnceAndOneUndoTakesBackWhatTheyDid) {
  Painting p;
  const std::vector<uint8_t> before = p.bytes();
  Input::touchDown(0, {100, 100});
  Input::touchDown(1, {100, 250});
  p.t.frames(1);
  for (int i = 1; i <= 4; ++i) {
    Input::touchMove(0, {100.0f + 100 * i, 100});
    Input::touchMove(1, {100.0f + 100 * i, 250});
    p.t.frames(1);
    EXPECT_FALSE(p.canvas->canUndo());  // a step is open while a finger paints
  }
  Input::touchUp(0, {500, 100});
  p.t.frames(1);
  Input::touchUp(1, {500, 250});
  p.t.frames(1);
  EXPECT_TRUE(p.red(300, 100));
  EXPECT_TRUE(p.red(300, 250));
  ASSERT_TRUE(p.canvas->canUndo());
  p.canvas->undo();
  EXPECT_EQ(p.bytes(), before);
}

TEST(PaintCanvasTest, NothingIsPaintedSwitchedOffOrUnderAControl) {
  Painting p;
  const std::vector<uint8_t> before = p.bytes();
  p.canvas->setEnabled(false);
  p.t.drag({100, 100}, {500, 100}, 4);
  p.canvas->setEnabled(true);
  // The button at the top-left takes this touch, even when it moves on over the canvas.
  p.t.drag({15, 345}, {400, 300}, 4);
  EXPECT_EQ(p.bytes(), before);
  EXPECT_FALSE(p.canvas->canUndo());
}

TEST(PaintCanvasTest, ThePaintingKeepsThePictureShapeOnAnotherScreen) {
  Painting p;
  p.t.app->resize(640, 480);  // a taller screen: the 16:9 picture fits its width
  p.t.frames(1);
  const Rect r = p.canvas->get<RectTransform>()->screenRect();
  EXPECT_NEAR(r.width, 640, 0.5);
  EXPECT_NEAR(r.height, 360, 0.5);
  EXPECT_NEAR(r.y, 60, 0.5);
  // A touch lands on the picture where it is shown.
  p.t.drag({320, 240}, {330, 240}, 1);
  EXPECT_TRUE(p.red(320, 180));
}

// The screen turned upright after the painting was made: the wide painting
// turns a quarter and fills the tall screen's height rather than a strip
// across it, and a touch still lands where the picture is shown.
TEST(PaintCanvasTest, AWidePaintingTurnsAQuarterWithTheScreenAndStaysLarge) {
  Painting p;
  p.t.app->resize(360, 640);
  p.t.frames(1);
  const Rect r = p.canvas->get<RectTransform>()->screenRect();
  EXPECT_NEAR(r.width, 360, 0.5);
  EXPECT_NEAR(r.height, 640, 0.5);
  // Turned a quarter: the picture's left edge lies along the screen's bottom,
  // its top along the screen's left: its pixel (x, y) shows at screen (360 - y, x).
  p.t.drag({200, 100}, {200, 110}, 1);
  EXPECT_TRUE(p.red(100, 160)) << "painted where the finger was";
  // Turned back, it lies level again.
  p.t.app->resize(640, 360);
  p.t.frames(1);
  EXPECT_NEAR(p.canvas->get<RectTransform>()->screenRect().width, 640, 0.5);
  p.t.drag({500, 300}, {510, 300}, 1);
  EXPECT_TRUE(p.red(500, 300));
}

namespace {

// A white picture with a black ring (radius 100 around the screen's middle,
// 6 pixels wide) whose edges are smoothed over 2 pixels, as a page's outlines are.
TexturePtr ringPage() {
  return paintedTexture("ring", 640, 360, [](int x, int y) {
    const float d = std::abs(std::hypot(static_cast<float>(x) - 320.0f, static_cast<float>(y) - 180.0f) - 100.0f);
    const auto v = static_cast<Uint8>(255.0f * std::clamp((d - 3.0f) / 2.0f, 0.0f, 1.0f));
    return SDL_Color{v, v, v, 255};
  });
}

}  // namespace

TEST(PaintCanvasTest, AFillTapColoursTheAreaInsideTheLinesAndTheirSmoothedRim) {
  Painting p;
  p.canvas->setPicture(ringPage());
  p.canvas->setFillMode();
  const std::vector<uint8_t> before = p.bytes();
  p.t.tap({320, 180});
  EXPECT_TRUE(p.red(320, 180));
  EXPECT_TRUE(p.red(320, 180 + 94)) << "the whole inside, up to the line";
  EXPECT_TRUE(Painting::same(p.at(320, 180 + 100), {0, 0, 0, 255})) << "the line itself stays";
  EXPECT_TRUE(Painting::same(p.at(320, 180 + 110), {255, 255, 255, 255})) << "nothing leaks outside";
  EXPECT_TRUE(Painting::same(p.at(5, 5), {255, 255, 255, 255}));
  // The smoothed rim inside the line takes the paint in part: no pale seam.
  const SDL_Color rim = p.at(320, 180 + 96);
  EXPECT_GT(rim.r, rim.g + 30) << int(rim.r) << " " << int(rim.g);
  EXPECT_TRUE(p.canvas->canUndo());
  p.canvas->undo();
  EXPECT_EQ(p.bytes(), before);

  // A fill outside leaves the inside alone, and a tap on the sheet's edge fills too.
  p.t.tap({2, 2});
  EXPECT_TRUE(p.red(600, 20));
  EXPECT_TRUE(Painting::same(p.at(320, 180), {255, 255, 255, 255}));
}

TEST(PaintCanvasTest, AFillStopsAtThePaintAlreadyOnTheSheet) {
  Painting p;
  p.canvas->setPicture(paintedTexture("white", 640, 360, [](int, int) { return SDL_Color{255, 255, 255, 255}; }));
  // A red stroke right across the sheet splits it in two.
  p.t.drag({0, 180}, {639, 180}, 8);
  p.canvas->setFillMode();
  p.canvas->setPaintColor({20, 20, 220, 255});
  p.t.tap({320, 300});
  EXPECT_TRUE(Painting::same(p.at(320, 300), {20, 20, 220, 255}));
  EXPECT_TRUE(Painting::same(p.at(320, 30), {255, 255, 255, 255}));
  EXPECT_TRUE(p.red(320, 180));
}

TEST(FloodFillTest, APointOffThePictureOrAnOddSurfaceFillsNothing) {
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  EXPECT_TRUE(floodFillArea(*rgba, -1, 0).empty());
  EXPECT_TRUE(floodFillArea(*rgba, 0, 8).empty());
  EXPECT_TRUE(floodFillArea(*rgb, 2, 2).empty());
  const FillArea whole = floodFillArea(*rgba, 3, 3);
  EXPECT_EQ(whole.bounds.w, 8);
  EXPECT_EQ(whole.bounds.h, 8);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(rgb);
}
