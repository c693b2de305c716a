// A screen denser than one pixel a screen pixel (a phone's, a high-density
// display): everything is laid out, touched and scripted in screen pixels as
// before, and drawn at the target's own pixels, so the picture is the same,
// only sharper.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/shared/ui_build.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::ScreenCopy;
using testing_support::sized;
using testing_support::TestApp;
namespace ui = game::ui;

namespace {

constexpr int kW = 480, kH = 270;

struct Drawn {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * w + x) * 3 + c]; }
};

// The scene after a second, drawn on a screen of kW × kH screen pixels at `ratio`.
Drawn drawScene(const std::string& scene, float ratio) {
  AppOptions options = sized(kW, kH);
  options.pixelRatio = ratio;
  TestApp t(options);
  game::installServices();
  EXPECT_TRUE(t.app->start(scene));
  t.seconds(1.0);
  EXPECT_EQ(t.app->renderer()->width(), kW);
  t.app->draw();
  ScreenCopy shot(*t.app);
  Drawn d{shot.s->w, shot.h, {}};
  for (int y = 0; y < d.h; ++y) {
    for (int x = 0; x < d.w; ++x) {
      const SDL_Color c = shot.at(x, d.h - 1 - y);
      d.rgb.insert(d.rgb.end(), {c.r, c.g, c.b});
    }
  }
  return d;
}

}  // namespace

// Downscaled, the picture drawn at two pixels a screen pixel is the one drawn
// at one: nothing moved or changed size (edges differ by their rounding). And
// it holds detail a blown-up picture has not: many 2×2 blocks are not of one colour.
TEST(PixelRatioTest, ADenserScreenDrawsTheSamePictureWithMoreDetail) {
  game::registerScenes();
  for (const char* scene : {"MainMenu", "Game4_KidsPinball", "Game1_Tablet"}) {
    SCOPED_TRACE(scene);
    const Drawn one = drawScene(scene, 1.0f), two = drawScene(scene, 2.0f);
    ASSERT_EQ(two.w, 2 * kW);
    ASSERT_EQ(two.h, 2 * kH);
    int64_t difference = 0;
    int far = 0, detailed = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        bool uniform = true;
        for (int c = 0; c < 3; ++c) {
          const int a = two.at(2 * x, 2 * y, c), b = two.at(2 * x + 1, 2 * y, c);
          const int e = two.at(2 * x, 2 * y + 1, c), f = two.at(2 * x + 1, 2 * y + 1, c);
          const int d = std::abs((a + b + e + f + 2) / 4 - one.at(x, y, c));
          difference += d;
          if (d > 96) ++far;
          uniform = uniform && a == b && a == e && a == f;
        }
        if (!uniform) ++detailed;
      }
    }
    const double pixels = static_cast<double>(kW) * kH;
    EXPECT_LT(static_cast<double>(difference) / (pixels * 3), 4.0);  // mean difference a channel, of 255
    EXPECT_LT(far / pixels, 0.03);                                   // far off only at a few edges
    EXPECT_GT(detailed / pixels, 0.02);
    Log::claim("Interstitial ad is not ready yet.");
  }
}

// The text of a canvas is rendered at the target's density: at the same
// place and size, with edges half as wide in screen pixels (a picture of the
// old size blown up would keep them as wide, or blur them wider).
TEST(PixelRatioTest, TextIsRenderedAtTheTargetsDensity) {
  struct Measure {
    double litRows = 0, edgeArea = 0;  // screen pixels
  };
  auto measure = [](float ratio) {
    AppOptions options = sized(kW, kH);
    options.pixelRatio = ratio;
    TestApp t(options);
    t.loadBuilt("TextOnly", [](Scene& s) {
      SceneObject& c = ui::canvas(s);
      ui::text(c, "Label", "Nubaro", {0, 0}, {1600, 600}, 240);
    });
    t.app->draw();
    const ScreenCopy shot(*t.app);
    int top = -1, bottom = -1, edges = 0;
    for (int y = 0; y < shot.h; ++y) {
      bool lit = false;
      for (int x = 0; x < shot.s->w; ++x) {
        const int r = shot.at(x, y).r;
        lit = lit || r > 200;
        edges += r > 40 && r < 215;
      }
      if (lit && bottom < 0) bottom = y;
      if (lit) top = y;
    }
    EXPECT_GE(bottom, 0);
    return Measure{(top - bottom + 1) / ratio, edges / (ratio * ratio)};
  };
  const Measure one = measure(1.0f), two = measure(2.0f);
  EXPECT_NEAR(two.litRows, one.litRows, 2.0);
  EXPECT_GT(one.edgeArea, 50.0);
  EXPECT_LT(two.edgeArea, 0.75 * one.edgeArea);
}
