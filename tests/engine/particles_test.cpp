// Confetti: a capped burst that falls, fades and ends, drawn with its canvas,
// from its own seeded generator.

#include <gtest/gtest.h>

#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;
namespace ui = game::ui;

namespace {
// A canvas with one emitter in the middle, switched off.
ParticleSystem& emitterScene(TestApp& t) {
  t.loadBuilt("Confetti", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    auto& p = ui::node(c, "Emitter", {0, 0}, {10, 10}).add<ParticleSystem>();
    p.maxParticles = 50;
    p.burstOnEnable = 80;
    p.lifetime = {1.0f, 1.5f};
    p.object().setActive(false);
  });
  t.frames(1);
  return *t.find("/Canvas/Emitter")->get<ParticleSystem>();
}

// The drawn frame's pixels.
std::string picture(App& app) {
  app.draw();
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, app.renderer()->width(), app.renderer()->height(), 32, SDL_PIXELFORMAT_RGBA32);
  SDL_RenderReadPixels(app.renderer()->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
  std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch * s->h));
  SDL_FreeSurface(s);
  return bytes;
}

int litPixels(App& app) {
  const std::string px = picture(app);
  int lit = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) lit += static_cast<uint8_t>(px[i]) + static_cast<uint8_t>(px[i + 1]) > 60;
  return lit;
}
}  // namespace

TEST(ParticlesTest, ABurstIsCappedFallsAndEndsKeepingTheFrameDirtyMeanwhile) {
  TestApp t;
  ParticleSystem& p = emitterScene(t);
  EXPECT_EQ(litPixels(*t.app), 0);
  p.object().setActive(true);
  EXPECT_EQ(p.aliveCount(), 50u);
  p.emit(10);
  EXPECT_EQ(p.aliveCount(), 50u);
  t.frames(1);
  EXPECT_GT(litPixels(*t.app), 0);
  // Moving particles mark the frame to be drawn; once they are gone, nothing does.
  t.seconds(0.5);
  takeInvalidation();
  p.lateUpdate();
  EXPECT_TRUE(takeInvalidation());
  t.seconds(1.0);
  EXPECT_EQ(p.aliveCount(), 0u);
  takeInvalidation();
  p.lateUpdate();
  EXPECT_FALSE(takeInvalidation());
  EXPECT_EQ(litPixels(*t.app), 0);
  // Continuous emission for a set time after each switch-on.
  p.burstOnEnable = 0;
  p.emitRate = 30.0f;
  p.emitDuration = 0.5f;
  p.object().setActive(false);
  p.object().setActive(true);
  t.seconds(0.5);
  EXPECT_NEAR(static_cast<double>(p.aliveCount()), 15.0, 1.0);
  t.seconds(0.5);
  EXPECT_NEAR(static_cast<double>(p.aliveCount()), 15.0, 1.0);
}

TEST(ParticlesTest, TheSameSeedGivesTheSamePictureAndTheGamesDrawsStayTheirs) {
  // Returns the picture; `nextDraw` is the engine's next random draw.
  auto run = [](uint32_t seed, int frames, int extra, int& nextDraw) {
    AppOptions o;
    o.seed = seed;
    o.seeded = true;
    TestApp t(o);
    ParticleSystem& p = emitterScene(t);
    p.object().setActive(true);
    t.frames(frames);
    p.emit(extra);
    nextDraw = Random::range(0, 1 << 30);
    return picture(*t.app);
  };
  int a = 0, b = 0, c = 0, d = 0;
  const std::string first = run(7, 20, 5, a);
  EXPECT_EQ(run(7, 20, 5, b), first);
  EXPECT_NE(run(8, 20, 5, c), first);
  // However long the confetti flies and however much more is thrown, the
  // game's own draws are the same.
  run(7, 45, 40, d);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, d);
  EXPECT_NE(a, c);
}

TEST(ParticlesTest, WhileMotionIsKeptDownABurstAndAStreamGiveAQuarter) {
  TestApp t;
  motion::setSwitchedLess(true);
  ParticleSystem& p = emitterScene(t);
  p.maxParticles = 200;
  p.object().setActive(true);
  EXPECT_EQ(p.aliveCount(), 20u);  // a quarter of 80
  p.emit(1);
  EXPECT_EQ(p.aliveCount(), 21u);  // never none
  p.burstOnEnable = 0;
  p.emitRate = 40.0f;
  p.emitDuration = 0.5f;
  p.object().setActive(false);
  p.object().setActive(true);
  t.seconds(0.5);
  EXPECT_NEAR(static_cast<double>(p.aliveCount()), 5.0, 1.0);
}
