// Every row of the catalogue has what a game needs beside its room: its menu
// picture and house ad card among the built resources, its room's own
// pictures, its spoken help in every language or in none, its test, scripts
// playing it through by touch and by keys and a monkey script, and its
// screenshot for the store.
// The names follow the recipe in docs/architecture.md ("Adding a game").

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/catalogue.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

namespace fs = std::filesystem;

const fs::path kTests = NUBARO_TEST_DIR;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whether a line of `text` ends with `end` ("scene X" or "expect scene X").
bool hasLineEnding(const std::string& text, const std::string& end) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0) return true;
  }
  return false;
}

bool holdsPictures(const fs::path& folder) {
  if (!fs::is_directory(folder)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".png") return true;
  }
  return false;
}

}  // namespace

TEST(CatalogueTest, EveryGameHasItsPicturesHelpTestScriptsAndScreenshot) {
  TestApp t;  // the built resources
  const std::string screenshots = contents(kTests / ".." / "packaging" / "screenshots.txt");
  ASSERT_FALSE(screenshots.empty());
  for (const game::GameEntry& g : game::games()) {
    SCOPED_TRACE(g.scene);
    const std::string room = g.room;
    ASSERT_FALSE(room.empty()) << "the row names its room";
    EXPECT_TRUE(Resources::exists(g.picture));
    EXPECT_TRUE(Resources::exists("ads/game" + std::to_string(g.number)));
    EXPECT_TRUE(holdsPictures(Resources::root() / room));
    int voices = 0;
    for (const char* language : {"en", "es", "pt"}) voices += Resources::exists("help/" + room + "_" + language);
    EXPECT_TRUE(voices == 0 || voices == 3) << voices << " of the three spoken helps";

    EXPECT_TRUE(fs::exists(kTests / "game" / (room + "_test.cpp")));
    for (const char* kind : {"_game.txt", "_monkey.txt", "_keys.txt"}) {
      const fs::path script = kTests / "scripts" / (room + kind);
      const std::string text = contents(script);
      EXPECT_TRUE(hasLineEnding(text, std::string("scene ") + g.scene)) << script << " plays the game";
      EXPECT_TRUE(hasLineEnding(text, "expect noerrors")) << script;
    }
    EXPECT_TRUE(hasLineEnding(screenshots, std::string("scene ") + g.scene));
  }
}
