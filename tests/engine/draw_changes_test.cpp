// Drawing only what changed: the list of a frame's draw calls compared with
// the last one's gives the parts of the screen to draw again, and a frame
// drawn that way is the same picture, pixel for pixel, as one drawn whole.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/render/draw_list.h"
#include "game/characters/game11_characters.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::ScreenCopy;
using testing_support::sized;
using testing_support::TestApp;

namespace {

constexpr int kW = 400, kH = 300;

void quad(DrawList& list, glm::vec2 at, glm::vec2 size, glm::vec4 colour = glm::vec4(1.0f)) {
  DrawCommand& c = list.add(DrawCommand::Kind::Quad, nullptr, colour);
  c.corners[0] = at;
  c.corners[1] = at + glm::vec2(size.x, 0);
  c.corners[2] = at + size;
  c.corners[3] = at + glm::vec2(0, size.y);
  c.computeBounds(kW, kH);
}

DrawList frameWith(std::initializer_list<glm::vec2> places) {
  DrawList list;
  list.add(DrawCommand::Kind::Clear, nullptr, glm::vec4(0, 0, 0, 1)).computeBounds(kW, kH);
  for (glm::vec2 p : places) quad(list, p, {20, 20});
  return list;
}

int64_t area(const std::vector<SDL_Rect>& parts) {
  int64_t a = 0;
  for (const SDL_Rect& r : parts) a += static_cast<int64_t>(r.w) * r.h;
  return a;
}

bool covers(const std::vector<SDL_Rect>& parts, SDL_Rect r) {
  for (const SDL_Rect& p : parts) {
    if (p.x <= r.x && p.y <= r.y && p.x + p.w >= r.x + r.w && p.y + p.h >= r.y + r.h) return true;
  }
  return false;
}

}  // namespace

TEST(DrawListTest, TheChangedPartsAreWhereThingsMovedCameOrWentAndNothingElse) {
  const DrawList shown = frameWith({{10, 10}, {200, 200}});
  EXPECT_TRUE(DrawList::changes(shown, frameWith({{10, 10}, {200, 200}}), kW, kH).empty());

  // One thing moved: its old and its new place (y flipped to SDL's, a pixel of margin).
  const auto moved = DrawList::changes(shown, frameWith({{10, 10}, {240, 200}}), kW, kH);
  EXPECT_TRUE(covers(moved, {199, 79, 22, 22}));
  EXPECT_TRUE(covers(moved, {239, 79, 22, 22}));
  EXPECT_LE(area(moved), 62 * 22);

  // One came, one went.
  EXPECT_TRUE(covers(DrawList::changes(shown, frameWith({{10, 10}, {100, 100}, {200, 200}}), kW, kH), {99, 179, 22, 22}));
  EXPECT_TRUE(covers(DrawList::changes(shown, frameWith({{200, 200}}), kW, kH), {9, 269, 22, 22}));

  // Another clear colour: everything.
  DrawList red = frameWith({});
  DrawList black = frameWith({});
  DrawList::changes(black, red, kW, kH);
  red.clear();
  red.add(DrawCommand::Kind::Clear, nullptr, glm::vec4(1, 0, 0, 1)).computeBounds(kW, kH);
  const auto all = DrawList::changes(black, red, kW, kH);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(area(all), kW * kH);

  // Off the screen: nothing to draw.
  EXPECT_TRUE(DrawList::changes(shown, frameWith({{10, 10}, {200, 200}, {900, 900}}), kW, kH).empty());
}

TEST(DrawListTest, ManyScatteredChangesBecomeAFewPartsThatDoNotOverlap) {
  std::vector<glm::vec2> before, after;
  for (int i = 0; i < 30; ++i) {
    before.push_back({static_cast<float>(i * 37 % 380), static_cast<float>(i * 53 % 280)});
    after.push_back(before.back() + glm::vec2(3, 2));
  }
  DrawList a, b;
  for (DrawList* l : {&a, &b}) l->add(DrawCommand::Kind::Clear, nullptr, glm::vec4(0, 0, 0, 1)).computeBounds(kW, kH);
  for (glm::vec2 p : before) quad(a, p, {10, 10});
  for (glm::vec2 p : after) quad(b, p, {10, 10});
  const auto parts = DrawList::changes(a, b, kW, kH);
  EXPECT_LE(parts.size(), 8u);
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(SDL_HasIntersection(&parts[i], &parts[j]));
  }
  for (glm::vec2 p : after) EXPECT_TRUE(covers(parts, {static_cast<int>(p.x) - 1, kH - static_cast<int>(p.y) - 11, 12, 12}));
}

TEST(DrawListTest, InOneCallOfShadedTrianglesOnlyTheTrianglesThatChangedAreRedrawn) {
  // Three small triangles far apart in one call, as the 3D view batches a table.
  auto frame = [](glm::vec2 middle, glm::vec4 middleColour) {
    DrawList list;
    list.add(DrawCommand::Kind::Clear, nullptr, glm::vec4(0, 0, 0, 1)).computeBounds(kW, kH);
    DrawCommand& c = list.add(DrawCommand::Kind::ShadedTriangles, nullptr, glm::vec4(1.0f));
    for (glm::vec2 at : {glm::vec2(20, 20), middle, glm::vec2(360, 260)}) {
      const glm::vec4 colour = at == middle ? middleColour : glm::vec4(1, 0, 0, 1);
      for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(20, 0), glm::vec2(0, 20)})
        c.shadedVertices.push_back({at + corner, {0, 0}, colour});
    }
    c.computeBounds(kW, kH);
    return list;
  };
  const DrawList shown = frame({200, 150}, {0, 1, 0, 1});
  // A light blinks: its own triangle only.
  const auto blink = DrawList::changes(shown, frame({200, 150}, {0, 0, 1, 1}), kW, kH);
  EXPECT_TRUE(covers(blink, {199, 129, 22, 22}));
  EXPECT_LE(area(blink), 22 * 22);
  // A piece moves: its old and new places, not the still ones at the corners.
  const auto moved = DrawList::changes(shown, frame({100, 150}, {0, 1, 0, 1}), kW, kH);
  EXPECT_TRUE(covers(moved, {199, 129, 22, 22}));
  EXPECT_TRUE(covers(moved, {99, 129, 22, 22}));
  for (const SDL_Rect& still : {SDL_Rect{19, 259, 22, 22}, SDL_Rect{359, 19, 22, 22}}) {
    for (const SDL_Rect& part : moved) EXPECT_FALSE(SDL_HasIntersection(&part, &still));
  }
}

TEST(DrawListTest, AMovingGroupOfTrianglesResortedAmongStillOnesRedrawsOnlyItsOwnPlaces) {
  // Three drums stacked, as the 3D view sorts them: their triangles
  // interleaved in one call of the frames, then one call of a picture. The
  // middle drum turns: its triangles move, one of them turns out of sight,
  // and they land elsewhere in the sorted call.
  auto triangle = [](std::vector<ShadedVertex>& out, glm::vec2 at, float w) {
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(w, 0), glm::vec2(0, 40)})
      out.push_back({at + corner, {0, 0}, {1, 1, 1, 1}});
  };
  auto frame = [&](float turn, bool middleFirst) {
    DrawList list;
    list.add(DrawCommand::Kind::Clear, nullptr, glm::vec4(0, 0, 0, 1)).computeBounds(kW, kH);
    DrawCommand& frames = list.add(DrawCommand::Kind::ShadedTriangles, nullptr, glm::vec4(1.0f));
    std::vector<ShadedVertex> still, middle;
    for (float x : {100.0f, 160.0f}) {
      triangle(still, {x, 230}, 50);  // top drum
      triangle(still, {x, 20}, 50);   // bottom drum
    }
    triangle(middle, {100 + turn, 130}, 50 - turn);
    if (turn == 0) triangle(middle, {160, 130}, 50);
    auto& v = frames.shadedVertices;
    if (middleFirst) v.insert(v.end(), middle.begin(), middle.end());
    for (size_t i = 0; i < still.size(); i += 3) {
      v.insert(v.end(), still.begin() + static_cast<long>(i), still.begin() + static_cast<long>(i + 3));
      if (i == 3 && !middleFirst) v.insert(v.end(), middle.begin(), middle.end());
    }
    frames.computeBounds(kW, kH);
    quad(list, {110, 240}, {20, 20});  // a picture on the top drum
    return list;
  };
  const auto parts = DrawList::changes(frame(0, false), frame(25, true), kW, kH);
  EXPECT_TRUE(covers(parts, {99, 129, 102, 42}));  // the middle drum's band (SDL rows 130..170)
  for (const SDL_Rect& still : {SDL_Rect{99, 29, 112, 42}, SDL_Rect{99, 239, 112, 42}}) {
    for (const SDL_Rect& part : parts) EXPECT_FALSE(SDL_HasIntersection(&part, &still));
  }
}

TEST(DrawListTest, ThingsDrawnUnchangedButInAnotherOrderAreRedrawnWhereTheyOverlap) {
  // Two overlapping quads of different colours swap places in the list: each
  // is drawn as before, but the one on top is not.
  auto frame = [](bool redFirst) {
    DrawList list;
    list.add(DrawCommand::Kind::Clear, nullptr, glm::vec4(0, 0, 0, 1)).computeBounds(kW, kH);
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    quad(list, redFirst ? glm::vec2(100, 100) : glm::vec2(130, 100), {50, 50}, redFirst ? red : blue);
    quad(list, redFirst ? glm::vec2(130, 100) : glm::vec2(100, 100), {50, 50}, redFirst ? blue : red);
    return list;
  };
  EXPECT_TRUE(covers(DrawList::changes(frame(true), frame(false), kW, kH), {130, 150, 20, 50}));
}

TEST(DrawListTest, APicturePaintedOnInOneAreaRedrawsOnlyThatAreaOfItsQuad) {
  // A 100×50 picture stretched over 200×100 pixels at (100, 100), y up.
  TexturePtr page = Texture::blank("page", 100, 50, {255, 255, 255, 255});
  auto frame = [&] {
    DrawList list;
    DrawCommand& c = list.add(DrawCommand::Kind::Quad, page.get(), glm::vec4(1.0f));
    const glm::vec2 at{100, 100};
    c.corners[0] = at;
    c.corners[1] = at + glm::vec2(200, 0);
    c.corners[2] = at + glm::vec2(200, 100);
    c.corners[3] = at + glm::vec2(0, 100);
    c.computeBounds(kW, kH);
    return list;
  };
  const DrawList shown = frame();
  page->pixelsChanged({10, 40, 5, 5});  // picture pixels, y up: x 10..15, y 40..45
  const auto stroke = DrawList::changes(shown, frame(), kW, kH);
  // On the screen x 120..130, y up 180..190: SDL rows 110..120.
  EXPECT_TRUE(covers(stroke, {120, 110, 10, 10}));
  EXPECT_LE(area(stroke), 20 * 20);
  page->pixelsChanged();  // all of it
  const auto all = DrawList::changes(shown, frame(), kW, kH);
  EXPECT_TRUE(covers(all, {100, 100, 200, 100}));
}

// Every scene, played with random taps and drags: each frame is drawn only
// where it changed, and every few frames that picture is compared with the
// same frame drawn whole.
namespace {
void playDrawingOnlyChanges(const std::vector<std::string>& scenes, float pixelRatio) {
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    AppOptions options = sized(640, 360);
    options.pixelRatio = pixelRatio;
    TestApp t(options);
    game::installServices();
    ASSERT_TRUE(t.app->start(scene));
    t.app->draw();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 640), y(0, 360);
    glm::vec2 finger{0, 0};
    bool down = false;
    int compared = 0;
    for (int frame = 1; frame <= 240 && Scenes::activeName() == scene; ++frame) {
      if (frame % 9 == 0) {
        down ? Input::touchUp(0, finger) : Input::touchDown(0, finger = {x(rng), y(rng)});
        down = !down;
      } else if (down) {
        Input::touchMove(0, finger += glm::vec2(x(rng) - 320, y(rng) - 180) * 0.05f);
      }
      t.app->frame();
      t.app->drawChanges();
      if (frame % 12 != 0) continue;
      ScreenCopy partly(*t.app);
      t.app->draw();
      ScreenCopy whole(*t.app);
      ASSERT_EQ(std::memcmp(partly.s->pixels, whole.s->pixels, static_cast<size_t>(whole.s->pitch) * whole.h), 0)
          << "frame " << frame;
      ++compared;
    }
    EXPECT_GT(compared, 0);
    // Random taps may leave a result screen, or start a new painting, before
    // the ad has loaded: the app says so, and goes on.
    Log::claim("Interstitial ad is not ready yet.");
  }
}
}  // namespace

TEST(DrawChangesTest, EveryScenePlayedDrawsThePictureItWouldDrawWhole) {
  game::registerScenes();
  playDrawingOnlyChanges(Scenes::names(), 1.0f);
}

// A denser screen than one pixel a screen pixel, at a ratio that puts the
// edges of screen pixels between the target's: parts still meet exactly.
TEST(DrawChangesTest, ADenserScreenDrawsOnlyChangesAsExactly) {
  game::registerScenes();
  playDrawingOnlyChanges({"MainMenu", "Game4_KidsPinball", "Game3_PaintNumbers", "Game12_Colors"}, 1.5f);
}

// The moving surfaces of the 3D games on a large screen, where the belts'
// and the drums' triangles are redrawn band by band: the colours game's
// belts scrolling under the help, the characters' drums over their opening
// spins and a drum turned by a swipe. Each frame drawn only where it changed
// is the frame drawn whole, and a frame that moves only those surfaces
// redraws well under the whole screen.
TEST(DrawChangesTest, ScrollingBeltsAndTurningDrumsDrawnOnlyWhereTheyChangedAreThePictureDrawnWhole) {
  game::registerScenes();
  struct Case {
    const char* scene;
    int settle;        // frames before the comparison starts
    bool swipeMiddle;  // a drum turned by a swipe halfway through
  };
  for (const Case& c : {Case{"Game12_Colors", 30, false}, Case{"Game11_Characters", 90, true}}) {
    SCOPED_TRACE(c.scene);
    TestApp t(sized(1920, 1080));
    game::installServices();
    ASSERT_TRUE(t.app->start(c.scene));
    t.frames(c.settle);
    t.app->draw();
    int64_t drawnMost = 0;
    for (int frame = 1; frame <= 24; ++frame) {
      if (c.swipeMiddle && frame == 12) {
        t.frames(400);  // the opening's spins over
        t.app->draw();
        Input::touchDown(0, {960, 540});
        t.frames();
        Input::touchUp(0, {860, 540});
        t.frames();
        SceneObject* controller = t.find("/GameController");
        auto* drums = controller ? controller->get<game::Game11_Characters>() : nullptr;
        ASSERT_TRUE(drums && drums->busy(1));  // the middle drum turns
      }
      t.frames();
      int64_t drawn = 0;
      for (const SDL_Rect& part : t.app->drawChanges()) drawn += static_cast<int64_t>(part.w) * part.h;
      drawnMost = std::max(drawnMost, drawn);
      if (frame % 4 != 0) continue;
      ScreenCopy partly(*t.app);
      t.app->draw();
      ScreenCopy whole(*t.app);
      ASSERT_EQ(std::memcmp(partly.s->pixels, whole.s->pixels, static_cast<size_t>(whole.s->pitch) * whole.h), 0)
          << "frame " << frame;
    }
    EXPECT_GT(drawnMost, 0);
    EXPECT_LT(drawnMost, 1920 * 1080 * 2 / 5);
  }
}
