// The 3D view: perspective, nearer things over farther ones as they move,
// layers under the sorted triangles, light that shades faces apart, pictures
// that scroll and repeat, pictures turned away from the camera, and text
// that faces the camera.

#include <gtest/gtest.h>

#include "support/test_app.h"

using namespace engine;
using testing_support::ScreenCopy;
using testing_support::TestApp;

namespace {

// Stands unturned at the origin and sees along +z. On the tests' 320x240 screen the 60 degrees
// span the height, so 120 / tan 30° gives about 208 pixels per unit at depth 1. A pixel that
// nothing covers must read as the black background.
SceneObject& camera(Scene& s) {
  SceneObject& c = s.create("Camera");
  c.setTag("MainCamera");
  auto& cam = c.add<Camera>();
  cam.orthographic = false;
  cam.fieldOfView = 60.0f;
  cam.background = hex(0x000000);
  return c;
}

// Unlit, so a pixel shows the very colour given here; the light test turns `lit` back on. `size`
// is the full edge: the default box reaches 1 unit either side of `at`.
MeshRenderer3D& boxAt(Scene& s, const std::string& name, glm::vec3 at, Color colour, glm::vec3 size = glm::vec3(2)) {
  SceneObject& o = s.create(name);
  o.transform().setLocalPosition(at);
  auto& r = o.add<MeshRenderer3D>(Mesh::box(size), colour);
  r.lit = false;
  return r;
}

// Compares on the 0 to 255 scale, without alpha: for a wanted red of 1.0, 243 passes and 242 does
// not.
bool near(SDL_Color c, Color want, int tolerance = 12) {
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return std::abs(c.r - b(want.r)) <= tolerance && std::abs(c.g - b(want.g)) <= tolerance &&
         std::abs(c.b - b(want.b)) <= tolerance;
}

}  // namespace

TEST(View3DTest, NearerShapesCoverFartherOnesAsTheyMoveAndFloorsStayBelow) {
  TestApp t(testing_support::sized(320, 240));
  t.loadBuilt("Depth", [](Scene& s) {
    camera(s);
    boxAt(s, "Red", {0, 0, 5}, hex(0xff0000));
    boxAt(s, "Blue", {0.5f, 0, 9}, hex(0x0000ff), glm::vec3(4));
    // A huge floor drawn first, whatever its depth.
    auto& floor = boxAt(s, "Floor", {0, 0, 3}, hex(0x00ff00), {40, 40, 0.1f});
    // At depth 3 the floor is nearer than both boxes and would hide them by depth alone; the lower
    // layer puts it underneath.
    floor.layer = -1;
  });
  t.frames(1);
  t.app->draw();
  {
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(160, 120), hex(0xff0000))) << "the nearer box in the middle";
    // Red's front face, at depth 4, ends 1 / 4 * 208 = 52 pixels right of the centre, at column
    // 212; blue's, at depth 7, ends 2.5 / 7 * 208 = 74 pixels right, at column 234. Column 225
    // lies between.
    EXPECT_TRUE(near(shot.at(225, 120), hex(0x0000ff))) << "the farther box beside it";
  }
  // The red box goes behind the blue one.
  t.find("/Red")->transform().setLocalPosition({0, 0, 14});
  // No frame runs after the move, so the order must come from the positions at draw time.
  t.app->draw();
  {
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(160, 120), hex(0x0000ff)));
    EXPECT_TRUE(near(shot.at(5, 5), hex(0x00ff00))) << "the floor fills what nothing covers";
  }
  EXPECT_GT(lastView3DStats().triangles, 0);
}

// An extruded prism is a closed solid: turned either way up in front of the
// camera, its cap covers the middle of the screen (a figure rolling over shows
// no hollow side).
TEST(View3DTest, AnExtrudedPrismIsWholeFromAboveAndBelow) {
  // Opposite quarter turns about x point opposite ends of the y axis at the camera. Backs are not
  // drawn, so a cap missing or facing inwards would leave the middle black in one of the turns.
  for (float degrees : {90.0f, -90.0f}) {
    SCOPED_TRACE(degrees);
    TestApp t(testing_support::sized(320, 240));
    t.loadBuilt("Prism", [degrees](Scene& s) {
      camera(s);
      SceneObject& o = s.create("Prism");
      o.transform().setLocalPosition({0, 0, 5});
      o.transform().setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
      o.add<MeshRenderer3D>(Mesh::extrude({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 1.0f), hex(0xff0000)).lit = false;
    });
    t.frames(1);
    t.app->draw();
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(160, 120), hex(0xff0000)));
  }
}

TEST(View3DTest, LightShadesFacesApartAndColoursChangeWhileRunning) {
  TestApp t(testing_support::sized(320, 240));
  t.loadBuilt("Light", [](Scene& s) {
    SceneObject& cam = camera(s);
    cam.transform().setLocalPosition({0, 3, 0});
    cam.transform().setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    boxAt(s, "Box", {0, 0, 6}, hex(0xffffff), glm::vec3(3)).lit = true;
  });
  t.frames(1);
  t.app->draw();
  // Rows count up from the bottom. From 3 units up, tilted 30° down, the box's near top edge falls
  // at about row 162: row 175 is on the top face, row 100 on the front.
  ScreenCopy shot(*t.app);
  // The top (lit from above) is brighter than the front.
  const SDL_Color top = shot.at(160, 175), front = shot.at(160, 100);
  EXPECT_GT(top.r, front.r + 20) << int(top.r) << " vs " << int(front.r);
  t.find("/Box")->get<MeshRenderer3D>()->setColor(hex(0xff0000));
  EXPECT_TRUE(takeInvalidation());
  t.app->draw();
  ScreenCopy again(*t.app);
  // Light scales the red by an amount not tested here, but a red box has no green at any
  // brightness, while the white one had.
  EXPECT_LT(again.at(160, 80).g, 10);
}

TEST(View3DTest, APictureScrollsAndRepeatsAndTurnedAwayIsUnseenUnlessDoubleSided) {
  TestApp t(testing_support::sized(320, 240));
  TexturePtr halves = testing_support::paintedTexture("halves", 16, 16, [](int x, int) {
    return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
  });
  t.loadBuilt("Pictures", [&](Scene& s) {
    camera(s);
    SceneObject& q = s.create("Picture");
    q.transform().setLocalPosition({0, 0, 4});
    auto& r = q.add<MeshRenderer3D>(Mesh::quad({4, 4}, 4, 4));
    r.lit = false;
    r.setTexture(halves);
  });
  auto& r = *t.find("/Picture")->get<MeshRenderer3D>();
  t.frames(1);
  t.app->draw();
  {
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(130, 120), hex(0xff0000))) << "left half red, unmirrored";
    EXPECT_TRUE(near(shot.at(190, 120), hex(0x00ff00)));
  }
  // Offsets are fractions of the picture: what showed u = 0.25 (red) now shows 0.75 (green), and
  // 0.75 becomes 1.25, which wraps round to the red at 0.25.
  r.setTextureOffset({0.5f, 0.0f});
  t.app->draw();
  {
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(130, 120), hex(0x00ff00))) << "half a picture on, the halves swap";
    EXPECT_TRUE(near(shot.at(190, 120), hex(0xff0000)));
  }
  // Without this, the swapped colours checked at the end could come from the offset instead of
  // from seeing the back.
  r.setTextureOffset({0.0f, 0.0f});
  t.find("/Picture")->transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  t.app->draw();
  EXPECT_TRUE(near(ScreenCopy(*t.app).at(160, 120), hex(0x000000))) << "its back is not drawn";
  r.doubleSided = true;
  t.app->draw();
  {
    ScreenCopy shot(*t.app);
    EXPECT_TRUE(near(shot.at(130, 120), hex(0x00ff00))) << "seen from behind, mirrored";
  }
}

TEST(View3DTest, TextFacesTheCameraAtItsPlaceAndFadesWithItsColour) {
  TestApp t(testing_support::sized(320, 240));
  t.loadBuilt("Text", [](Scene& s) {
    camera(s);
    SceneObject& o = s.create("Points");
    o.transform().setLocalPosition({0, 0, 5});
    o.transform().setLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    auto& txt = o.add<Text3D>();
    txt.setText("+25");
    txt.setColor(hex(0xffc800));
    txt.height = 1.0f;
  });
  t.frames(1);
  t.app->draw();
  auto countYellow = [&] {
    ScreenCopy shot(*t.app);
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const SDL_Color c = shot.at(x, y);
        // The full colour is (255, 200, 0); the margins let slightly blended edge pixels count
        // too.
        n += c.r > 200 && c.g > 150 && c.b < 80;
      }
    return n;
  };
  const int full = countYellow();
  EXPECT_GT(full, 300) << "turned 70° away, the text still faces the camera";
  // At 0.12 over black, red comes to about 31, far below the 200 that counts as yellow.
  t.find("/Points")->get<Text3D>()->setColor(hex(0xffc800, 0.12f));
  t.app->draw();
  EXPECT_EQ(countYellow(), 0) << "faded, it no longer shows full colour";
}
