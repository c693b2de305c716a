// The generated pictures of the sorting game and the matching puzzle: every
// resource the games ask for is there, decodes as a PNG of the right size, and
// no two pictures came out the same, in one set or across the sets: every
// picture sits on the same neutral card, so a picture used in two sets (one
// thing sorted into two places) would come out byte for byte the same. The
// recipes use no emoji twice, so no bin shows a thing that is also a picture.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/resources.h"

namespace {

struct Picture {
  std::string path;  // resource path, without extension
  int width;
  int height;
  bool card;  // one of the sorted pictures, which must all differ
};

std::vector<Picture> expectedPictures() {
  std::vector<Picture> table;
  for (const std::string set : {"animals", "casa", "llocs"}) {
    for (int bin = 1; bin <= 3; ++bin) {
      table.push_back({set + "/" + std::to_string(bin), 480, 480, false});
      for (int i = 1; i <= 9; ++i) {
        table.push_back({set + "/" + std::to_string(bin) + "/0" + std::to_string(i), 320, 320, true});
      }
    }
  }
  for (int level = 1; level <= 9; ++level) table.push_back({"game5_level" + std::to_string(level), 2400, 1350, false});
  return table;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PictureSetsTest, EveryPictureIsAPngOfItsSizeAndDiffersFromEveryOther) {
  const std::filesystem::path root = engine::Resources::find(engine::Resources::programDir()).found;
  std::map<std::string, std::string> seen;  // bytes -> path
  for (const Picture& pic : expectedPictures()) {
    SCOPED_TRACE(pic.path);
    const std::filesystem::path file = root / (pic.path + ".png");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, pic.width);
    EXPECT_EQ(s->h, pic.height);
    SDL_FreeSurface(s);
    if (pic.card) {
      auto [it, fresh] = seen.emplace(readFile(file), pic.path);
      EXPECT_TRUE(fresh) << "same picture as " << it->second;
    }
  }
}

TEST(PictureSetsTest, NoEmojiStandsForTwoThingsAcrossTheSetsAndTheirBins) {
  const std::filesystem::path recipe = std::filesystem::path(NUBARO_TEST_DIR) / "../assets/recipes/picture_sets.json";
  const nlohmann::json doc = nlohmann::json::parse(readFile(recipe), nullptr, true, true);
  std::map<std::string, std::string> used;  // emoji -> path
  for (const nlohmann::json& entry : doc.at("entries")) {
    if (!entry.contains("emoji")) continue;
    const std::string path = entry.at("path");
    auto [it, fresh] = used.emplace(entry.at("emoji").get<std::string>(), path);
    EXPECT_TRUE(fresh) << path << " shows the same thing as " << it->second;
  }
  EXPECT_GE(used.size(), 80u);
}
