// Pictures with pixel access, the screen read back into a picture, and
// saving a picture into the gallery.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::paintedTexture;
using testing_support::TempDir;
using testing_support::TestApp;
namespace ui = game::ui;
namespace fs = std::filesystem;

namespace {

// SDL_Color is a plain C struct without operator==, so the channels are compared one by one, alpha
// included.
bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// PNG bytes decoded back into a picture.
TexturePtr decodePng(const std::vector<uint8_t>& bytes) {
  // The stream reads the vector's memory in place, so the bytes must outlive the decoding; the
  // final 1 has IMG_Load_RW close the stream, also when decoding fails.
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  return s ? std::make_shared<Texture>("decoded", s) : nullptr;
}

// A file that can't be opened gives an empty vector, which then fails the comparison with the
// saved bytes.
std::vector<uint8_t> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A picture of noise, so that its PNG is big enough to be caught mid-write.
std::vector<uint8_t> noisePng(int w, int h) {
  std::mt19937 rng(7);
  return paintedTexture(
             "noise", w, h,
             [&](int, int) {
               return SDL_Color{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 255};
             })
      ->encodePng();
}

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool decodes(const fs::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (s) SDL_FreeSurface(s);
  return s != nullptr;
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
  // Placed at x 6 in a picture 8 wide, the stamp's columns 0 and 1 land in 6 and 7, and its
  // columns 2 and 3 are dropped.
  base->copyPixels(*stamp, 6, 0);  // half of it falls off the right edge
  EXPECT_TRUE(same(base->pixel(6, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(same(base->pixel(7, 1), {0, 255, 0, 128}));  // copied as it is, not blended
  EXPECT_TRUE(same(base->pixel(5, 0), {10, 20, 30, 255}));
  EXPECT_TRUE(same(base->pixel(6, 2), {10, 20, 30, 255}));
  EXPECT_FALSE(base->opaque());
  base->fill({1, 2, 3, 255});
  EXPECT_TRUE(same(base->pixel(6, 1), {1, 2, 3, 255}));
  EXPECT_TRUE(base->opaque());

  // Channel 0 has to rise from 0 to 255 and channel 2 to fall from 255 to 0, so both directions
  // are covered; weight 0 keeps the pixel and weight 255 reaches the target exactly.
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
  // Four bytes a pixel with alpha last: column 40 has its alpha at byte 40 × 4 + 3 = 163 of the
  // row. The bytes are written directly, so pixelsChanged follows to report the area.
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
  auto colourAt = [](int x, int y) { return SDL_Color{static_cast<Uint8>(x * 20), static_cast<Uint8>(y * 30), 77, 255}; };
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
  // Blue sits at the bottom left, so finding it at (5, 5) also shows that the rows of the shot
  // count from the bottom.
  EXPECT_TRUE(same(shot->pixel(5, 5), {0, 0, 255, 255}));
  EXPECT_TRUE(same(shot->pixel(600, 100), {255, 0, 0, 255}));
  EXPECT_TRUE(shot->opaque());  // whatever blending left in the screen's alpha
  // Switched off, the blue square is gone from the next read.
  t.find("/Canvas/Blue")->setActive(false);
  // No frame is run after the switch-off, so the read itself has to draw the scene as it stands.
  EXPECT_TRUE(same(t.app->readScreen()->pixel(5, 5), {255, 0, 0, 255}));
}

TEST(GalleryTest, PicturesGoIntoANewFolderAndNeverReplaceOneAnother) {
  TestApp t;
  TempDir dir;
  t.platform().gallery = dir.path / "Pictures" / "Nubaro";
  const std::vector<uint8_t> first{1, 2, 3}, second{4, 5};
  const auto a = platform().saveToGallery("picture_x.png", first);
  const auto b = platform().saveToGallery("picture_x.png", second);
  // The same bytes as the first picture: equal content still gets a file of its own.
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
  // The temporary stream closes at the end of this statement, so a plain file already stands where
  // the gallery path needs a folder.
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
  // When the locked part has run, the gallery is that folder, writable again, so the refusal comes
  // from the empty data and not from the folder.
  EXPECT_FALSE(platform().saveToGallery("picture.png", {}).ok);
  EXPECT_TRUE(t.platform().announced.empty());
}

// A folder name the system sees cut short (at a NUL) names a folder that is
// there: every candidate name "exists", and the search for a free one ends.
TEST(GalleryTest, TheSearchForAFreeNameEndsAndSaysSo) {
  TestApp t;
  TempDir dir;
  using namespace std::string_literals;
  t.platform().gallery = (dir.path.string() + "\0/Nubaro"s);
  const auto saved = platform().saveToGallery("picture.png", {1, 2, 3});
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.error.find("no free name for picture.png"), std::string::npos) << saved.error;
  EXPECT_TRUE(t.platform().announced.empty());
}

// What a cut-short save leaves, as the next start finds it: a whole picture
// is finished under a free name and announced; anything else goes.
TEST(GalleryTest, PicturesLeftHalfSavedAreFinishedOrRemovedAtTheNextStart) {
  TempDir dir;
  const fs::path gallery = dir.path / "gallery";
  fs::create_directories(gallery);
  const std::vector<uint8_t> png = noisePng(64, 48);
  writeBytes(gallery / "picture_a.png.part", png);  // whole: finished
  writeBytes(gallery / "picture_b.png", png);       // a saved one...
  writeBytes(gallery / "picture_b.png.part", png);  // ...and one of the same second
  writeBytes(gallery / "picture_c.png.part", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)});  // torn
  writeBytes(gallery / "picture_d.png.part", {png.begin(), png.end() - 12});     // pixels, but no end
  writeBytes(gallery / "picture_e.png.part", {});                                // nothing written yet
  writeBytes(gallery / "notes.txt.part", {1, 2});                                // not ours: left alone
  writeBytes(gallery / "picture_f.png.part", {png.begin(), png.begin() + 100});  // another program is writing it
  const int writing = ::open((gallery / "picture_f.png.part").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);

  AppOptions o;
  o.prefsDir = dir.path;  // a headless app's gallery is the folder's "gallery"
  TestApp t(o);
  EXPECT_EQ(namesIn(gallery), (std::vector<std::string>{"notes.txt.part", "picture_a.png", "picture_b.png", "picture_b_2.png",
                                                        "picture_f.png.part"}));
  ::close(writing);
  EXPECT_EQ(fileBytes(gallery / "picture_b_2.png"), png);
  EXPECT_EQ(t.platform().announced, (std::vector<fs::path>{gallery / "picture_a.png", gallery / "picture_b_2.png"}));
  EXPECT_TRUE(Log::contains("finished " + (gallery / "picture_a.png").string()));
  for (const char* torn : {"picture_c", "picture_d", "picture_e"}) {
    EXPECT_TRUE(Log::contains("removed " + (gallery / (std::string(torn) + ".png.part")).string())) << torn;
  }
}

// A real save killed at random instants: whatever it left, the next start
// leaves only whole pictures, and none that was whole is lost.
TEST(GalleryTest, ASaveKilledMidwayLeavesOnlyWholePicturesAfterTheNextStart) {
  TempDir dir;
  const fs::path gallery = dir.path / "gallery";
  const std::vector<uint8_t> png = noisePng(480, 320);
  std::mt19937 rng(31);
  int cutShort = 0;
  for (int round = 0; round < 60 && cutShort < 3; ++round) {
    fs::remove_all(gallery);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RecordingPlatform saver;
      saver.gallery = gallery;
      for (;;) saver.saveToGallery("picture_2027-01-02_10-00-00.png", png);
    }
    usleep(static_cast<useconds_t>(5000 + rng() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!fs::is_directory(gallery)) continue;
    int whole = 0, parts = 0, wholeParts = 0;
    for (const auto& e : fs::directory_iterator(gallery)) {
      const bool part = e.path().extension() == ".part";
      parts += part;
      whole += !part;
      wholeParts += part && fileBytes(e.path()) == png;
    }
    cutShort += parts > 0;
    AppOptions o;
    o.prefsDir = dir.path;
    TestApp t(o);
    int after = 0;
    for (const auto& e : fs::directory_iterator(gallery)) {
      ASSERT_NE(e.path().extension(), ".part") << "round " << round;
      ASSERT_TRUE(decodes(e.path())) << e.path() << " in round " << round;
      ++after;
    }
    EXPECT_EQ(after, whole + wholeParts) << "round " << round;
    EXPECT_EQ(static_cast<int>(t.platform().announced.size()), wholeParts) << "round " << round;
  }
  EXPECT_GE(cutShort, 1) << "no save was ever caught midway";
}
