// The generated pictures of the sorting game and the matching puzzle: every
// resource the games ask for is there, decodes as a PNG of the right size, and
// no two pictures of one set came out the same.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/store/resources.h"

namespace {

struct Picture {
  std::string path;  // resource path, without extension
  int width;
  int height;
  std::string set;  // pictures sharing a set must all differ; empty for none
};

std::vector<Picture> expectedPictures() {
  std::vector<Picture> table;
  for (const std::string set : {"animals", "casa", "llocs"}) {
    for (int bin = 1; bin <= 3; ++bin) {
      table.push_back({set + "/" + std::to_string(bin), 320, 320, ""});
      for (int i = 1; i <= 9; ++i) {
        table.push_back({set + "/" + std::to_string(bin) + "/0" + std::to_string(i), 256, 256, set});
      }
    }
  }
  for (int level = 1; level <= 9; ++level)
    table.push_back({"game5_level" + std::to_string(level), 1920, 1080, ""});
  return table;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PictureSetsTest, EveryPictureIsAPngOfItsSizeAndDiffersFromTheRestOfItsSet) {
  const std::filesystem::path root = engine::Resources::find(engine::Resources::programDir()).found;
  std::map<std::string, std::map<std::string, std::string>> seen;  // set -> bytes -> path
  for (const Picture& pic : expectedPictures()) {
    SCOPED_TRACE(pic.path);
    const std::filesystem::path file = root / (pic.path + ".png");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, pic.width);
    EXPECT_EQ(s->h, pic.height);
    SDL_FreeSurface(s);
    if (!pic.set.empty()) {
      auto [it, fresh] = seen[pic.set].emplace(readFile(file), pic.path);
      EXPECT_TRUE(fresh) << "same picture as " << it->second;
    }
  }
}
