// The camera fit: a field stays whole inside the screen less its margins, at
// a wide and a tall shape and after a live resize, for orthographic and
// perspective cameras; a sliding camera with unequal margins keeps each
// margin as it is; and the screen rectangles of a world sprite and a mesh.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/screen_rect.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

constexpr glm::vec3 kMin{-4.0f, -1.0f, 0.0f}, kMax{4.0f, 2.0f, 0.0f};

void fittedCamera(Scene& s, bool orthographic, bool slide) {
  SceneObject& c = s.create("Camera");
  c.setTag("MainCamera");
  c.transform().setLocalPosition({0, 0, -10});
  auto& cam = c.add<Camera>();
  cam.orthographic = orthographic;
  auto& fit = c.add<CameraFit>();
  fit.setBox(kMin, kMax);
  fit.wide = {.top = 0.1f, .bottom = 0.0f, .left = 0.05f, .right = 0.05f};
  fit.tall = {.top = 0.25f, .bottom = 0.05f, .left = 0.0f, .right = 0.0f};
  fit.slide = slide;
  SceneObject& field = s.create("Field");
  field.add<MeshRenderer3D>(Mesh::box(kMax - kMin + glm::vec3(0, 0, 0.01f)));
  field.transform().setLocalPosition((kMin + kMax) / 2.0f);
}

// The field's screen rectangle against the screen less the margins: inside,
// and touching the limit on at least one side (no view wider than needed).
void expectFitted(const std::string& where, float top, float bottom, float left, float right) {
  const Rect r = *screenRectOf(*world().scene().top().find("Field"));
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  constexpr float kSlack = 1.0f;
  EXPECT_GE(r.x, left * w - kSlack) << where;
  EXPECT_LE(r.max().x, (1 - right) * w + kSlack) << where;
  EXPECT_GE(r.y, bottom * h - kSlack) << where;
  EXPECT_LE(r.max().y, (1 - top) * h + kSlack) << where;
  const float closest = std::min({r.x - left * w, (1 - right) * w - r.max().x, r.y - bottom * h, (1 - top) * h - r.max().y});
  EXPECT_LT(closest, 2.0f) << where << ": the field could be shown bigger";
}

}  // namespace

TEST(CameraFitTest, TheFieldFillsTheScreenLessItsMarginsAtEveryShapeAndAfterATurn) {
  for (const bool orthographic : {true, false}) {
    const std::string kind = orthographic ? "orthographic" : "perspective";
    TestApp t(testing_support::sized(1280, 720));
    t.loadBuilt("Fit", [orthographic](Scene& s) { fittedCamera(s, orthographic, false); });
    t.frames(1);
    // Centred, so the wider of the two opposite margins decides.
    expectFitted(kind + " wide", 0.1f, 0.1f, 0.05f, 0.05f);
    t.app->resize(720, 1280);
    t.frames(1);
    expectFitted(kind + " turned upright", 0.25f, 0.25f, 0.0f, 0.0f);
  }
}

TEST(CameraFitTest, ASlidingCameraUsesUnequalMarginsWhole) {
  for (const bool orthographic : {true, false}) {
    const std::string kind = orthographic ? "orthographic" : "perspective";
    TestApp t(testing_support::sized(720, 1280));
    t.loadBuilt("Fit", [orthographic](Scene& s) { fittedCamera(s, orthographic, true); });
    t.frames(1);
    // Not centred on the screen: each margin holds as it is, none doubled.
    expectFitted(kind + " upright", 0.25f, 0.05f, 0.0f, 0.0f);
  }
}

TEST(CameraFitTest, ScreenRectanglesOfWorldSpritesAndMeshes) {
  TestApp t(testing_support::sized(400, 200));
  t.loadBuilt("Rects", [](Scene& s) {
    SceneObject& c = s.create("Camera");
    c.transform().setLocalPosition({0, 0, -10});
    c.add<Camera>().orthographicSize = 5.0f;  // 20 pixels a unit
    SceneObject& sprite = s.create("Sprite");
    sprite.transform().setLocalPosition({1, 0, 0});
    auto picture = std::make_shared<Texture>("plain", SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32));
    sprite.add<SpriteRenderer>(makeSprite(picture)).pixelsPerUnit = 50.0f;  // 2 × 1 units
    s.create("Box").add<MeshRenderer3D>(Mesh::box({1, 3, 1}));
    s.create("Nothing");
  });
  t.frames(1);
  const Rect sprite = *screenRectOf(*t.find("/Sprite"));
  EXPECT_NEAR(sprite.x, 200.0f, 0.5f);
  EXPECT_NEAR(sprite.y, 90.0f, 0.5f);
  EXPECT_NEAR(sprite.width, 40.0f, 0.5f);
  EXPECT_NEAR(sprite.height, 20.0f, 0.5f);
  const Rect box = *screenRectOf(*t.find("/Box"));
  EXPECT_NEAR(box.x, 190.0f, 0.5f);
  EXPECT_NEAR(box.width, 20.0f, 0.5f);
  EXPECT_NEAR(box.height, 60.0f, 0.5f);
  EXPECT_FALSE(screenRectOf(*t.find("/Nothing")).has_value());
}
