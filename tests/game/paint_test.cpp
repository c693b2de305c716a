// The painting game through its real scene: the start, the canvases and
// their margins, brush sizes, painting, erasing and undo, the palette, and
// saving pictures into the gallery, also when the gallery cannot be written.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>

#include "game/shared/game_helper.h"
#include "game/paint/color_picker.h"
#include "game/paint/game3_paint_numbers.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::ColorPicker;
using game::Game3_PaintNumbers;
using testing_support::paintedTexture;
using testing_support::TempDir;
using testing_support::TestApp;
namespace fs = std::filesystem;

namespace {

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
constexpr SDL_Color kWhite8{255, 255, 255, 255};
constexpr SDL_Color kLightBlue{39, 170, 226, 255};

// Interstitials offered since the test began.
int adOffers() {
  int n = 0;
  for (const LogLine& line : Log::captured()) n += line.text == "*** ShowIntestitial";
  return n;
}

struct Paint {
  TestApp t;
  explicit Paint(int width = 1920, int height = 1080, int language = 0) : t(testing_support::sized(width, height)) {
    game::GameHelper::resetForNewRun();
    game::GameHelper::IDIOMA = language;
    game::installServices();
    game::registerScenes();
    t.app->start("Game3_PaintNumbers");
    t.frames(2);
  }
  // Every new canvas offers an interstitial; in these short tests the house
  // ad requested at the start has mostly not loaded yet.
  ~Paint() { Log::claim("Interstitial ad is not ready yet."); }
  Game3_PaintNumbers& game() { return *t.find("/Canvas")->get<Game3_PaintNumbers>(); }
  PaintCanvas& canvas() { return *PaintCanvas::instance(); }
  bool active(const std::string& path) { return t.find(path)->activeInHierarchy(); }
  SDL_Color painted(glm::vec2 screen) {
    // Screen and painting pixels are the same on a 1920×1080 screen with a plain canvas.
    return canvas().painting()->pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  void choose(int index) { t.click("/Canvas/masksLayout/Grid/Choice" + std::to_string(index + 1)); }
  void save() {
    t.click("/Canvas/PANEL_TOOLS/Tools/btnSave");
    t.click("/Canvas/saveLayout/Card/btnSaveNow");
    t.frames(4);
  }
  std::string overlayText() { return t.find("/Canvas/loadingLayout/Text")->get<Text>()->text(); }
  std::vector<fs::path> gallery() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(t.platform().gallery, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

}  // namespace

TEST(PaintTest, StartsWithTheChooserOverAWhiteCanvasInBrushMode) {
  Paint p;
  EXPECT_TRUE(p.active("/Canvas/masksLayout"));
  EXPECT_FALSE(p.active("/Canvas/colorLayout"));
  EXPECT_FALSE(p.active("/Canvas/saveLayout"));
  EXPECT_FALSE(p.active("/Canvas/loadingLayout"));
  EXPECT_TRUE(p.active("/Canvas/PANEL_TOOLS/Tools/btnErase"));
  EXPECT_FALSE(p.active("/Canvas/PANEL_TOOLS/Tools/btnPaint"));
  EXPECT_EQ(p.canvas().mode(), PaintCanvas::Mode::Brush);
  ASSERT_TRUE(p.canvas().picture());
  EXPECT_EQ(p.canvas().picture()->height(), 1080);
  EXPECT_TRUE(same(p.canvas().picture()->pixel(960, 540), kWhite8));
  EXPECT_EQ(p.t.find("/Canvas/txtNumberName")->get<Text>()->text(), "");
  for (int k = 1; k <= 9; ++k) EXPECT_FALSE(p.active("/Canvas/Fruits/Fruits" + std::to_string(k)));
  // The chooser covers the canvas: a drag over it paints nothing.
  p.t.drag({300, 300}, {900, 300}, 4);
  EXPECT_TRUE(same(p.painted({600, 300}), kWhite8));
  EXPECT_TRUE(Log::contains("*** ShowIntestitial"));
  // The home button stands over the chooser from the first frame, drawn and hit there.
  const glm::vec2 home = p.t.find("/Canvas/masksLayout/BackButton")->get<RectTransform>()->screenRect().center();
  SceneObject* hit = EventSystem::raycast(home);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->path(), "/Canvas/masksLayout/BackButton");
  p.t.tap(home);
  p.t.frames(2);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(PaintTest, ANumberPageShowsItsWordInEachLanguageAndItsFruits) {
  const std::array<const char*, 3> four{"four", "cuatro", "quatro"};
  for (int language = 0; language < 3; ++language) {
    Paint p(1920, 1080, language);
    p.choose(3);
    EXPECT_FALSE(p.active("/Canvas/masksLayout"));
    EXPECT_EQ(p.t.find("/Canvas/txtNumberName")->get<Text>()->text(), four[static_cast<size_t>(language)]);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(p.active("/Canvas/Fruits/Fruits" + std::to_string(k)), k == 4) << k;
    EXPECT_EQ(p.t.find("/Canvas/Fruits/Fruits4")->childCount(), 4u);
    // A 1620×1080 page on a 16:9 screen: light blue left and right of it.
    EXPECT_EQ(p.canvas().picture()->width(), 1920);
    EXPECT_TRUE(same(p.canvas().picture()->pixel(100, 540), kLightBlue));
    EXPECT_TRUE(same(p.canvas().picture()->pixel(1850, 540), kLightBlue));
    // A plain canvas afterwards hides the word and the fruits again.
    p.t.click("/Canvas/PANEL_TOOLS/Tools/btnNew");
    p.choose(10);
    EXPECT_EQ(p.t.find("/Canvas/txtNumberName")->get<Text>()->text(), "");
    EXPECT_FALSE(p.active("/Canvas/Fruits/Fruits4"));
    EXPECT_TRUE(same(p.canvas().picture()->pixel(5, 5), {0, 0, 0, 255}));
  }
}

TEST(PaintTest, APageGetsMarginsOfItsOwnColourOnWiderAndTallerScreens) {
  struct Case {
    int screenW, screenH, pictureW, pictureH;
    int canvasW, canvasH, left, bottom;  // where the picture's bottom-left corner lands
    SDL_Color margin;
  };
  const Case cases[] = {
      {1920, 1080, 1620, 1080, 1920, 1080, 150, 0, kLightBlue},  // wider: left and right
      {2520, 1080, 1620, 1080, 2520, 1080, 450, 0, kLightBlue},  // 21:9
      {1024, 768, 1200, 400, 1200, 900, 0, 250, kWhite8},        // taller: 250 rows above and below
      {1024, 768, 1200, 401, 1200, 900, 0, 250, kWhite8},        // odd: 249 above, 250 below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " with " + std::to_string(c.pictureW) + "x" +
                 std::to_string(c.pictureH));
    TestApp t(testing_support::sized(c.screenW, c.screenH));
    TexturePtr page = paintedTexture("page", c.pictureW, c.pictureH, [](int, int) { return SDL_Color{200, 0, 0, 255}; });
    TexturePtr out = Game3_PaintNumbers::CreateImageMargin(*page);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), c.canvasW);
    EXPECT_EQ(out->height(), c.canvasH);
    const int right = c.left + c.pictureW - 1, top = c.bottom + c.pictureH - 1;
    EXPECT_EQ(out->pixel(c.left, c.bottom).r, 200);
    EXPECT_EQ(out->pixel(right, top).r, 200);
    if (c.left > 0) {
      EXPECT_TRUE(same(out->pixel(c.left - 1, 0), c.margin));
      EXPECT_TRUE(same(out->pixel(right + 1, 0), c.margin));
    } else {
      EXPECT_TRUE(same(out->pixel(0, c.bottom - 1), c.margin));
      EXPECT_TRUE(same(out->pixel(0, top + 1), c.margin));
      EXPECT_EQ(c.canvasH - 1 - top, (c.canvasH - c.pictureH) / 2);  // the gap above is the smaller one
    }
  }
}

// A page too wide or too tall for its screen stands in plain bands: a fill
// tapped in a band paints nothing, and one tapped on the page stops at its edge
// (a white band above a white page would otherwise fill with it).
TEST(PaintTest, AFillStaysOnThePageAndTheBandsBesideItTakeNoPaint) {
  struct Case {
    int w, h;
    glm::vec2 inBand, onPage, bandBesidePage;
    SDL_Color band;
  };
  const Case cases[] = {
      {2400, 1080, {100, 540}, {396, 1000}, {388, 1000}, kLightBlue},  // the page spans x 390 to 2009
      {1620, 1296, {810, 40}, {20, 1180}, {20, 1190}, kWhite8},        // the page spans rows 108 to 1187
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Paint p(c.w, c.h);
    p.choose(0);
    p.t.click("/Canvas/PANEL_TOOLS/Tools/btnFill");
    ASSERT_EQ(p.canvas().mode(), PaintCanvas::Mode::Fill);
    ASSERT_TRUE(same(p.painted(c.inBand), c.band));
    p.t.tap(c.inBand);
    EXPECT_TRUE(same(p.painted(c.inBand), c.band)) << "the band took paint";
    EXPECT_FALSE(p.canvas().canUndo()) << "nothing to take back";
    ASSERT_TRUE(same(p.painted(c.onPage), kWhite8));
    p.t.tap(c.onPage);
    EXPECT_TRUE(same(p.painted(c.onPage), {0, 0, 0, 255}));
    EXPECT_TRUE(same(p.painted(c.bandBesidePage), c.band)) << "the fill ran off the page";
  }
}

TEST(PaintTest, PlainCanvasesAre1080HighWithBrushesOf7And18) {
  Paint p(1280, 720);
  p.choose(10);  // black
  ASSERT_EQ(p.canvas().picture()->height(), 1080);
  EXPECT_EQ(p.canvas().picture()->width(), 1920);
  EXPECT_EQ(p.game().brushPaintSize(), 7);
  EXPECT_EQ(p.game().brushEraseSize(), 18);
  EXPECT_EQ(p.canvas().brushSize(), 7);
  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnErase");
  EXPECT_EQ(p.canvas().mode(), PaintCanvas::Mode::Eraser);
  EXPECT_EQ(p.canvas().brushSize(), 18);
  EXPECT_TRUE(p.active("/Canvas/PANEL_TOOLS/Tools/btnPaint"));
  EXPECT_FALSE(p.active("/Canvas/PANEL_TOOLS/Tools/btnErase"));
  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnPaint");
  EXPECT_EQ(p.canvas().brushSize(), 7);
  // The background is drawn only where the painting leaves the screen uncovered.
  EXPECT_FALSE(p.active("/Canvas/Background"));
  p.t.app->resize(1024, 768);
  p.t.frames(2);
  EXPECT_TRUE(p.active("/Canvas/Background"));
  // A surprise canvas is one opaque colour, of the new screen's shape.
  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnNew");
  p.choose(11);
  const SDL_Color c = p.canvas().picture()->pixel(0, 0);
  EXPECT_EQ(c.a, 255);
  EXPECT_EQ(p.canvas().picture()->width(), 1440);
  EXPECT_TRUE(same(p.canvas().picture()->pixel(1439, 1079), c));
  p.t.frames(1);
  EXPECT_FALSE(p.active("/Canvas/Background"));
}

TEST(PaintTest, PaintingErasingAndUndoThroughTheButtons) {
  Paint p;
  p.choose(9);  // white
  p.t.drag({200, 500}, {1500, 500}, 3);
  for (int x = 200; x <= 1500; x += 10) ASSERT_TRUE(same(p.painted({x, 500}), {0, 0, 0, 255})) << x;
  EXPECT_TRUE(p.t.find("/Canvas/PANEL_TOOLS/Tools/btnUndo")->get<Button>()->interactable());

  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnErase");
  p.t.drag({600, 500}, {900, 500}, 2);
  for (int x = 600; x <= 900; x += 10) ASSERT_TRUE(same(p.painted({x, 500}), kWhite8)) << x;
  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnUndo");
  EXPECT_TRUE(same(p.painted({750, 500}), {0, 0, 0, 255}));
  EXPECT_FALSE(p.t.find("/Canvas/PANEL_TOOLS/Tools/btnUndo")->get<Button>()->interactable());
}

TEST(PaintTest, ThePaletteTakesOpaqueColoursAndLeavesSeeThroughOnesAlone) {
  Paint p;
  p.choose(9);
  p.t.click("/Canvas/PANEL_TOOLS/Tools/btnColor");
  ASSERT_TRUE(p.active("/Canvas/colorLayout"));
  EXPECT_FALSE(p.canvas().enabled());  // no painting while the palette is open
  SceneObject& palette = *p.t.find("/Canvas/colorLayout/Card/Palette");
  SceneObject& marker = *p.t.find("/Canvas/colorLayout/Card/Palette/Marker");
  const Texture& colours = *palette.get<Image>()->sprite()->texture;
  const glm::vec3 topLeft = palette.transform().position();
  const float scale = palette.transform().lossyScale().x;
  auto screenOf = [&](int x, int yFromTop) {
    return glm::vec2(topLeft.x + (static_cast<float>(x) + 0.2f) * scale, topLeft.y - static_cast<float>(yFromTop) * scale);
  };

  // An opaque pixel in the rainbow.
  const glm::vec2 green = screenOf(330, 170);
  const SDL_Color expected = colours.pixel(330, colours.height() - 170);
  ASSERT_EQ(expected.a, 255);
  p.t.tap(green);
  EXPECT_TRUE(same(p.canvas().paintColor(), expected));
  EXPECT_NEAR(marker.transform().position().x, green.x, 0.5);
  const Color shown = p.t.find("/Canvas/colorLayout/Card/colorPicked")->get<Image>()->color();
  EXPECT_NEAR(shown.g, expected.g / 255.0f, 0.002);
  EXPECT_TRUE(p.t.played("pick"));

  // The see-through gap between two paint pots: nothing changes.
  clearPlayLog();
  const glm::vec3 markerBefore = marker.transform().position();
  ASSERT_LT(colours.pixel(132, colours.height() - 420).a, 255);
  p.t.tap(screenOf(132, 420));
  EXPECT_TRUE(same(p.canvas().paintColor(), expected));
  EXPECT_EQ(marker.transform().position(), markerBefore);
  EXPECT_EQ(p.t.find("/Canvas/colorLayout/Card/colorPicked")->get<Image>()->color(), shown);
  EXPECT_FALSE(p.t.played("pick"));

  p.t.click("/Canvas/colorLayout/Card/btnOk");
  EXPECT_FALSE(p.active("/Canvas/colorLayout"));
  EXPECT_TRUE(p.canvas().enabled());
  p.t.drag({300, 300}, {600, 300}, 2);
  EXPECT_TRUE(same(p.painted({450, 300}), expected));
}

TEST(PaintTest, TwoSavesGiveTwoPicturesOfThePaintingWithoutTheTools) {
  Paint p;
  TempDir dir;
  p.t.platform().gallery = dir.path / "Pictures" / "Nubaro";
  p.choose(9);
  p.t.drag({200, 540}, {1800, 540}, 4);  // under the tool column too
  const int adsBefore = adOffers();
  p.save();
  EXPECT_EQ(adOffers(), adsBefore) << "the child sees the \"Ok!\" first";
  EXPECT_FALSE(p.game().isSavingPhoto());
  EXPECT_EQ(p.overlayText(), "Ok!");
  EXPECT_TRUE(p.active("/Canvas/loadingLayout"));
  EXPECT_TRUE(p.active("/Canvas/PANEL_TOOLS"));
  EXPECT_FALSE(p.active("/Canvas/saveLayout"));
  // The overlay goes after a second and a half, and an interstitial is offered; then the next save.
  p.t.seconds(1.6);
  EXPECT_FALSE(p.active("/Canvas/loadingLayout"));
  EXPECT_EQ(adOffers(), adsBefore + 1);
  // A second press while a save runs is ignored.
  p.game().onClickSave();
  p.game().onClickSave();
  EXPECT_TRUE(p.game().isSavingPhoto());
  p.t.frames(4);
  const std::vector<fs::path> files = p.gallery();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(p.t.platform().announced.size(), 2u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(file.filename().string().rfind("picture_", 0), 0u);
    EXPECT_EQ(file.extension(), ".png");
    std::ifstream png(file, std::ios::binary);
    char header[26] = {};
    png.read(header, sizeof header);
    EXPECT_EQ(header[25], 2);  // RGB: a picture of the screen has no see-through parts
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_TRUE(s);
    Texture shot("shot", s);
    EXPECT_EQ(shot.width(), 1920);
    EXPECT_EQ(shot.height(), 1080);
    EXPECT_TRUE(same(shot.pixel(1000, 540), {0, 0, 0, 255}));  // the stroke
    EXPECT_TRUE(same(shot.pixel(1000, 300), kWhite8));
    // Where the tools and the back button are drawn, the picture shows the painting.
    for (const char* control :
         {"/Canvas/PANEL_TOOLS/Tools/btnUndo", "/Canvas/PANEL_TOOLS/Tools/btnSave", "/Canvas/PANEL_TOOLS/BackButton"}) {
      const glm::vec2 at = p.t.find(control)->get<RectTransform>()->screenRect().center();
      EXPECT_TRUE(same(shot.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), p.painted(glm::floor(at)))) << control;
    }
    EXPECT_TRUE(same(shot.pixel(1760, 540), {0, 0, 0, 255}));  // the stroke under the tool column
  }
  EXPECT_TRUE(p.t.played("shutter"));
  EXPECT_TRUE(p.t.played("saved"));
}

TEST(PaintTest, AGalleryThatCannotBeWrittenSaysSoAndTheGameGoesOn) {
  Paint p(1920, 1080, 1);
  TempDir dir;
  std::ofstream(dir.path / "blocked") << "a file where the folder should be";
  p.t.platform().gallery = dir.path / "blocked" / "Nubaro";
  p.choose(9);
  p.t.drag({200, 540}, {900, 540}, 2);
  const std::vector<uint8_t> before = [&] {
    SDL_Surface* s = p.canvas().painting()->surface();
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    return std::vector<uint8_t>(px, px + s->pitch * s->h);
  }();
  p.save();
  EXPECT_FALSE(p.game().isSavingPhoto());
  EXPECT_EQ(p.overlayText(), "No se ha podido guardar el dibujo.");
  EXPECT_TRUE(Log::claim("the picture could not be saved: cannot create the folder"));
  EXPECT_TRUE(p.t.played("failed"));
  EXPECT_TRUE(p.t.platform().announced.empty());
  SDL_Surface* s = p.canvas().painting()->surface();
  EXPECT_EQ(
      std::vector<uint8_t>(static_cast<const uint8_t*>(s->pixels), static_cast<const uint8_t*>(s->pixels) + s->pitch * s->h),
      before);
  // The overlay goes, the tools are back and painting goes on; a later save works.
  p.t.seconds(3.1);
  EXPECT_FALSE(p.active("/Canvas/loadingLayout"));
  p.t.platform().gallery = dir.path / "ok";
  p.save();
  EXPECT_EQ(p.overlayText(), "Ok!");
  EXPECT_EQ(p.gallery().size(), 1u);
}
