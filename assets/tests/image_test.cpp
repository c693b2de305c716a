// Image building blocks and the three image kinds, checked on their pixels.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cmath>

#include "hash.hpp"
#include "image.hpp"
#include "render.hpp"

namespace assetgen {
namespace {

// Draws with the image helpers and with Renderer, then reads pixels back and compares them with
// expected colours. The Image tests build flat sources with solid and compare through near. The
// Render tests measure the inked rectangle with ink_bounds and check its place and size, because
// the exact pixels of a glyph depend on the installed font. Each Render test makes its own
// Renderer, so no cached font passes from one test to the next.
const fs::path kAssets = ASSETS_SOURCE_DIR;

// Filled through draw_background as a borderless square, so the tests that use it rest on that
// drawing; BackgroundShapes checks the square by itself.
Image solid(int w, int h, Color c) {
  Image img(w, h);
  Background bg{Shape::Square, c, 0, std::nullopt};
  draw_background(img, bg);
  return img;
}

// Zero for white, black and grey, up to 255 for a pure primary such as red; alpha plays no part.
int spread(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

::testing::AssertionResult near(Color got, Color want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance &&
      std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  // The unary plus turns the channels into ints, since 8-bit values would be streamed as
  // characters.
  return ::testing::AssertionFailure() << "got rgba(" << +got.r << "," << +got.g << "," << +got.b << "," << +got.a
                                       << "), want rgba(" << +want.r << "," << +want.g << "," << +want.b << "," << +want.a << ")";
}

const Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

TEST(Image, BackgroundShapes) {
  struct Probe {
    int x, y;
    Color want;
  };
  struct Case {
    const char* name;
    Background bg;
    std::vector<Probe> probes;
  };
  // The probes sit on both sides of the edges. In the circle of radius 32, pixel (8,8) has its
  // centre 33.2 from the middle and must be clear. Pixel (32,1) is 30.5 away, inside the 4-pixel
  // ring from 28 to 32, and (32,6) at 25.5 is back in the red fill.
  const Case cases[] = {
      {"circle with border",
       {Shape::Circle, kRed, 0.2, Border{4, kBlue}},
       {{32, 32, kRed}, {32, 1, kBlue}, {1, 32, kBlue}, {0, 0, kClear}, {8, 8, kClear}, {32, 6, kRed}}},
      {"rounded",
       {Shape::Rounded, kRed, 0.25, std::nullopt},
       {{32, 32, kRed}, {0, 0, kClear}, {2, 2, kClear}, {32, 0, kRed}, {0, 32, kRed}, {10, 10, kRed}}},
      {"square", {Shape::Square, kRed, 0.2, std::nullopt}, {{0, 0, kRed}, {63, 63, kRed}}},
  };
  for (const Case& c : cases) {
    Image img(64, 64);
    draw_background(img, c.bg);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(near(pixel(img, p.x, p.y), p.want)) << c.name << " at " << p.x << "," << p.y;
    }
  }
  // On a wide canvas a circle stays round: it does not reach the left edge.
  Image wide(128, 64);
  draw_background(wide, {Shape::Circle, kRed, 0.2, std::nullopt});
  EXPECT_TRUE(near(pixel(wide, 64, 1), kRed));
  // The height of 64 sets the diameter, so the disc covers x from 32 to 96 and column 10 lies
  // outside it.
  EXPECT_EQ(pixel(wide, 10, 32).a, 0);
}

TEST(Image, ResampleKeepsFlatColourAndAveragesWhenShrinking) {
  const Color teal{0, 128, 128, 200};
  // One enlargement, one reduction and one unchanged size. Alpha is 200 rather than 255, so filter
  // weights that do not add up to one, or colour and alpha scaled differently, would shift the
  // result.
  for (auto [w, h] : {std::pair{100, 50}, std::pair{10, 7}, std::pair{37, 23}}) {
    Image out = resample(solid(37, 23, teal), w, h);
    ASSERT_EQ(out.w, w);
    ASSERT_EQ(out.h, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_TRUE(near(pixel(out, x, y), teal, 1)) << w << "x" << h << " at " << x << "," << y;
  }
  // One white column in eight, shrunk 8 times, must come out 1/8 grey everywhere:
  // sampling only the nearest pixels would give black or white stripes.
  Image stripes(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      float v = x % 8 == 0 ? 1.0f : 0.0f;
      float* p = stripes.at(x, y);
      // With alpha at 1 the straight and premultiplied values are equal, so the floats can be
      // written directly.
      p[0] = p[1] = p[2] = v;
      p[3] = 1.0f;
    }
  Image small = resample(stripes, 8, 2);
  // One white column in eight gives 255 / 8 = 31.9, hence 32. The first and last columns are left
  // out, because a filter that reaches past the canvas edge may weigh the stripes unevenly there.
  for (int x = 1; x < 7; ++x) EXPECT_TRUE(near(pixel(small, x, 1), {32, 32, 32, 255}, 3)) << x;
}

TEST(Image, DrawOverBlendsPremultiplied) {
  Image dst = solid(4, 4, kBlue);
  draw_over(dst, solid(2, 2, {255, 0, 0, 128}), 3, 3);  // only one pixel lands inside
  // Alpha 128 covers 128 / 255 = 0.502 of the pixel, leaving red 128 and blue 127, while the
  // opaque destination stays at 255. The other three source pixels fall outside the canvas and
  // must be clipped.
  EXPECT_TRUE(near(pixel(dst, 3, 3), {128, 0, 127, 255}));
  EXPECT_TRUE(near(pixel(dst, 2, 2), kBlue));
}

TEST(Image, PngRoundTripKeepsStraightAlpha) {
  Image img(3, 1);
  const Color colours[] = {{255, 0, 0, 255}, {10, 200, 30, 128}, {0, 0, 0, 0}};
  for (int x = 0; x < 3; ++x) draw_over(img, solid(1, 1, colours[x]), x, 0);
  // The process id keeps test processes running side by side from writing the same file.
  fs::path file = fs::temp_directory_path() / ("assetgen-png-" + std::to_string(::getpid()) + ".png");
  save_png(img, file);
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  Image back = from_surface(raw);
  SDL_FreeSurface(raw);
  fs::remove(file);
  // Tolerance 0 demands exact straight colours. Green 200 at alpha 128 premultiplies to 100.4;
  // rounding that to 100 before dividing back would give 199.
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(near(pixel(back, x, 0), colours[x], 0)) << x;
}

// What an emoji, drawing or label must look like: something inked, centred.
void expect_centred(const Image& img, Rect ink, int tolerance = 2) {
  // A fatal assertion returns only from this helper, so the calling test records the failure and
  // goes on with its own checks.
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.x + ink.w / 2.0, img.w / 2.0, tolerance);
  EXPECT_NEAR(ink.y + ink.h / 2.0, img.h / 2.0, tolerance);
}

TEST(Render, EmojiIsInColourCentredAndScaled) {
  Renderer r;
  EmojiSpec star;
  // The recipe parser is not involved here, so the UTF-8 text and the code point list are both
  // filled by hand and must name the same character, U+2B50.
  star.text = "\xE2\xAD\x90";
  star.codepoints = {0x2B50};
  star.size = {128, 128};
  star.scale = 0.75;
  Image img = r.emoji(star);
  ASSERT_EQ(img.w, 128);
  Rect ink = ink_bounds(img, 0.5f);
  expect_centred(img, ink);
  // The scale applies to the longer side of the ink: 128 * 0.75 = 96.
  EXPECT_NEAR(std::max(ink.w, ink.h), 96, 3);
  // A colour star is mostly saturated yellow; a silhouette or a tofu box is not.
  int inked = 0, colourful = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      Color c = pixel(img, x, y);
      if (c.a < 128) continue;
      ++inked;
      // The condition adds 1 or 0. White and grey pixels have a spread of 0 and are never counted.
      colourful += spread(c) > 100 && c.r > 150 && c.g > 120;
    }
  EXPECT_GT(inked, 3000);
  EXPECT_GT(colourful, inked * 8 / 10);

  // With a background the corners stay clear and the emoji sits on the disc.
  star.background = Background{Shape::Circle, {255, 255, 255, 255}, 0.2, std::nullopt};
  Image on_disc = r.emoji(star);
  EXPECT_EQ(pixel(on_disc, 0, 0).a, 0);
  // The star takes about 96 of 128 pixels and so starts near row 16; an opaque pixel in row 3 can
  // only come from the disc.
  EXPECT_EQ(pixel(on_disc, 64, 3).a, 255);
}

TEST(Render, EmojiMissingFromTheFontIsAnError) {
  Renderer r;
  EmojiSpec e;
  e.text = "\xEE\x80\x80";  // U+E000, private use
  e.codepoints = {0xE000};
  e.size = {64, 64};
  // Caught by hand rather than with EXPECT_THROW, because the message must name the missing code
  // point.
  try {
    r.emoji(e);
    ADD_FAILURE() << "a missing glyph was rendered";
  } catch (const std::runtime_error& err) {
    EXPECT_NE(std::string(err.what()).find("no glyph for U+E000"), std::string::npos) << err.what();
  }
}

TEST(Render, TextFitsInsideThePaddingInItsColour) {
  Renderer r;
  struct Case {
    const char* text;
    Size size;
  };
  for (const Case& c : {Case{"A", {96, 96}}, Case{"hello", {200, 80}}, Case{"a rather long label", {120, 40}}}) {
    TextSpec t;
    t.text = c.text;
    t.font = kBoldFont;
    t.size = c.size;
    t.color = {200, 30, 30, 255};
    t.padding = 6;
    // Asks for letters as tall as the whole canvas although the padding takes 12 pixels off, so
    // the long label at size 40 has to shrink to fit 108 pixels of width.
    t.font_size = c.size.h;
    Image img = r.text(t);
    Rect ink = ink_bounds(img);
    expect_centred(img, ink);
    EXPECT_GE(ink.x, t.padding) << c.text;
    EXPECT_GE(ink.y, t.padding) << c.text;
    EXPECT_LE(ink.x + ink.w, c.size.w - t.padding) << c.text;
    EXPECT_LE(ink.y + ink.h, c.size.h - t.padding) << c.text;
    // It is also not shrunk more than needed: it fills the tighter direction.
    EXPECT_GT(std::max(static_cast<double>(ink.w) / (c.size.w - 12), static_cast<double>(ink.h) / (c.size.h - 12)), 0.6)
        << c.text;
    Color solid_px = pixel(img, ink.x + ink.w / 2, ink.y + ink.h / 2);
    // Edge pixels are partly transparent, so the colour is judged on the first fully opaque one.
    // The flag ends both loops, which keeps solid_px from being overwritten by later pixels.
    bool found = false;
    for (int y = ink.y; y < ink.y + ink.h && !found; ++y)
      for (int x = ink.x; x < ink.x + ink.w && !found; ++x) {
        solid_px = pixel(img, x, y);
        found = solid_px.a == 255;
      }
    EXPECT_TRUE(found && near(solid_px, t.color)) << c.text;
  }
}

TEST(Render, SvgFitsTheCanvasKeepingItsAspect) {
  Renderer r;
  SvgSpec s;
  s.source = kAssets / "svg/check.svg";
  s.size = {128, 64};  // the drawing is square, so it is 64 high and centred
  Image img = r.svg(s, read_file(s.source));
  ASSERT_EQ(img.w, 128);
  ASSERT_EQ(img.h, 64);
  Rect ink = ink_bounds(img, 0.5f);
  expect_centred(img, ink);
  EXPECT_NEAR(ink.h, 60, 3);
  // The square drawing covers only x from 32 to 96, so the left margin stays empty instead of
  // being stretched over.
  EXPECT_EQ(pixel(img, 10, 32).a, 0);
  Color disc = pixel(img, 64, 8);
  EXPECT_GT(disc.g, disc.r + 60) << "the disc should be green";

  // A drawing with a width and a height but no viewBox is scaled to fit as well.
  Image sized = r.svg(s, R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                         R"(<rect width="20" height="10" fill="#ff0000"/></svg>)");
  // 20 by 10 has the same 2:1 shape as the canvas, so a scale of 6.4 fills both sides. The source
  // field still names check.svg; what is drawn is the text passed in.
  Rect all = ink_bounds(sized, 0.5f);
  EXPECT_EQ(all.w, 128);
  EXPECT_EQ(all.h, 64);

  // Broken drawings are errors with a reason, not empty images.
  struct Bad {
    const char* svg;
    const char* message;
  };
  // The last drawing has a complete opening tag with a viewBox and breaks off later, so the error
  // has to come from reading the rest of it.
  for (const Bad& b : {Bad{"garbage", "no <svg> element"}, Bad{"<svg", "no <svg> element"},
                       Bad{"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", "needs a viewBox"},
                       Bad{"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>", "draws nothing"},
                       Bad{"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\"><rect", "cannot read SVG"}}) {
    try {
      r.svg(s, b.svg);
      ADD_FAILURE() << "accepted: " << b.svg;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.svg << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace assetgen
