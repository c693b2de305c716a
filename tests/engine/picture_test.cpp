// Pictures with pixel access, the screen read back into a picture, and
// saving a picture into the gallery.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/stat.h>

#include <fstream>

#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::paintedTexture;
using testing_support::TempDir;
using testing_support::TestApp;
namespace ui = game::ui;
namespace fs = std::filesystem;

namespace {

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// PNG bytes decoded back into a picture.
TexturePtr decodePng(const std::vector<uint8_t>& bytes) {
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  return s ? std::make_shared<Texture>("decoded", s) : nullptr;
}

std::vector<uint8_t> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PictureTest, PixelsCountRowsFromTheBottomAndCopiesAreCutToThePicture) {
  TexturePtr base = Texture::blank("base", 8, 6, {10, 20, 30, 255});
  EXPECT_TRUE(same(base->pixel(7, 5), {10, 20, 30, 255}));
  EXPECT_TRUE(same(base->pixel(8, 0), {0, 0, 0, 0}));  // outside
  // A 4×2 picture, red in its bottom row, green in its top row.
  TexturePtr stamp = paintedTexture("stamp", 4, 2, [](int, int y) {
    return y == 0 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 128};
  });
  base->copyPixels(*stamp, 6, 0);  // half of it falls off the right edge
  EXPECT_TRUE(same(base->pixel(6, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(same(base->pixel(7, 1), {0, 255, 0, 128}));  // copied as it is, not blended
  EXPECT_TRUE(same(base->pixel(5, 0), {10, 20, 30, 255}));
  EXPECT_TRUE(same(base->pixel(6, 2), {10, 20, 30, 255}));
  EXPECT_FALSE(base->opaque());
  base->fill({1, 2, 3, 255});
  EXPECT_TRUE(same(base->pixel(6, 1), {1, 2, 3, 255}));
  EXPECT_TRUE(base->opaque());

  uint8_t px[4] = {0, 100, 255, 255};
  const uint8_t to[4] = {255, 100, 0, 255};
  Texture::blend(px, to, 0);
  EXPECT_EQ(px[0], 0);
  Texture::blend(px, to, 255);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[2], 0);
}

TEST(PictureTest, AChangedAreaKeepsTrackOfWhetherThePictureIsOpaque) {
  TexturePtr t = Texture::blank("t", 100, 50, {255, 255, 255, 255});
  ASSERT_TRUE(t->opaque());
  const uint64_t v = t->version();
  t->row(10)[40 * 4 + 3] = 0;
  t->pixelsChanged({40, 10, 1, 1});
  EXPECT_GT(t->version(), v);
  EXPECT_FALSE(t->opaque());
  t->row(10)[40 * 4 + 3] = 255;
  t->pixelsChanged({0, 0, 100, 50});
  EXPECT_TRUE(t->opaque());
}

TEST(PictureTest, PngBytesDecodeToTheSamePixelsWithAlphaOnlyWhenNeeded) {
  TestApp t;
  auto colourAt = [](int x, int y) {
    return SDL_Color{static_cast<Uint8>(x * 20), static_cast<Uint8>(y * 30), 77, 255};
  };
  TexturePtr opaque = paintedTexture("o", 12, 7, colourAt);
  const std::vector<uint8_t> png = opaque->encodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[25], 2);  // colour type 2: RGB, no alpha
  TexturePtr back = decodePng(png);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 12);
  ASSERT_EQ(back->height(), 7);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_TRUE(same(back->pixel(x, y), colourAt(x, y))) << x << "," << y;
  }
  TexturePtr seeThrough = paintedTexture("s", 3, 3, [](int x, int) { return SDL_Color{9, 9, 9, static_cast<Uint8>(x * 100)}; });
  TexturePtr back2 = decodePng(seeThrough->encodePng());
  ASSERT_TRUE(back2);
  EXPECT_EQ(back2->pixel(1, 2).a, 100);
}

TEST(PictureTest, TheScreenIsReadBackAsDrawnNow) {
  TestApp t(testing_support::sized(640, 360));
  t.loadBuilt("Screen", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    ui::panel(c, "Red", hex(0xff0000), {0, 0}, {0, 0}, ui::kStretch);
    ui::panel(c, "Blue", hex(0x0000ff), {0, 0}, {300, 300}, ui::kBottomLeft);
    ui::panel(c, "Veil", hex(0x00ff00, 0.3f), {0, 0}, {300, 300}, ui::kTopRight);
  });
  t.frames(1);
  TexturePtr shot = t.app->readScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 360);
  EXPECT_TRUE(same(shot->pixel(5, 5), {0, 0, 255, 255}));
  EXPECT_TRUE(same(shot->pixel(600, 100), {255, 0, 0, 255}));
  EXPECT_TRUE(shot->opaque());  // whatever blending left in the screen's alpha
  // Switched off, the blue square is gone from the next read.
  t.find("/Canvas/Blue")->setActive(false);
  EXPECT_TRUE(same(t.app->readScreen()->pixel(5, 5), {255, 0, 0, 255}));
}

TEST(GalleryTest, PicturesGoIntoANewFolderAndNeverReplaceOneAnother) {
  TestApp t;
  TempDir dir;
  t.platform().gallery = dir.path / "Pictures" / "Nubaro";
  const std::vector<uint8_t> first{1, 2, 3}, second{4, 5};
  const auto a = platform().saveToGallery("picture_x.png", first);
  const auto b = platform().saveToGallery("picture_x.png", second);
  const auto c = platform().saveToGallery("picture_x.png", first);
  ASSERT_TRUE(a.ok && b.ok && c.ok) << a.error << b.error << c.error;
  EXPECT_EQ(a.file, t.platform().gallery / "picture_x.png");
  EXPECT_EQ(b.file, t.platform().gallery / "picture_x_2.png");
  EXPECT_EQ(c.file, t.platform().gallery / "picture_x_3.png");
  EXPECT_EQ(fileBytes(a.file), first);
  EXPECT_EQ(fileBytes(b.file), second);
  EXPECT_EQ(t.platform().announced, (std::vector<fs::path>{a.file, b.file, c.file}));
  EXPECT_TRUE(Log::contains("Create " + t.platform().gallery.string()));
  // Only the three pictures: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.platform().gallery), fs::directory_iterator{}), 3);
}

TEST(GalleryTest, AFolderThatCannotBeMadeOrWrittenIsReportedAndNothingIsAnnounced) {
  TestApp t;
  TempDir dir;
  std::ofstream(dir.path / "file") << "not a folder";
  t.platform().gallery = dir.path / "file" / "Nubaro";
  const auto blocked = platform().saveToGallery("picture.png", {1, 2, 3});
  EXPECT_FALSE(blocked.ok);
  EXPECT_NE(blocked.error.find("cannot create the folder"), std::string::npos) << blocked.error;

  if (::geteuid() != 0) {  // root writes into any folder
    fs::create_directories(dir.path / "locked");
    ::chmod((dir.path / "locked").c_str(), 0500);
    t.platform().gallery = dir.path / "locked";
    const auto locked = platform().saveToGallery("picture.png", {1, 2, 3});
    EXPECT_FALSE(locked.ok);
    EXPECT_NE(locked.error.find("cannot write"), std::string::npos) << locked.error;
    ::chmod((dir.path / "locked").c_str(), 0700);
  }
  EXPECT_FALSE(platform().saveToGallery("picture.png", {}).ok);
  EXPECT_TRUE(t.platform().announced.empty());
}
