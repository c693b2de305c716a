// The first window's size and place: nine tenths of the usable area at most,
// in the preferred shape, or where it was left when that still fits.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/window_place.h"
#include "engine/core/log.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TempDir;

// Without a saved place, the preferred 1280x720 shrinks in its own shape until it is within 90% of
// both sides, and is centred. A saved size may fill the whole usable area; if its position does
// not fit, the size is kept and centred. One too big or too tiny is dropped for the default.
TEST(WindowPlaceTest, TheFirstWindowFitsNineTenthsOfTheUsableAreaOrComesBackWhereItWasLeft) {
  struct Case {
    const char* what;
    WindowRect usable;
    std::optional<WindowRect> saved;
    WindowRect expected;
  };
  // The panel and the right display do not start at 0,0, so their origin must be added after
  // centring: on `right`, 768 * 0.9 gives 691 high and 1228 wide, and x is 1920 + (1366 - 1228) /
  // 2 = 1989.
  const WindowRect fullHd{0, 0, 1920, 1050}, netbook{0, 0, 1024, 600}, panel{0, 24, 1024, 576}, right{1920, 0, 1366, 768};
  const Case cases[] = {
      {"a big screen: the preferred size, centred", fullHd, std::nullopt, {320, 165, 1280, 720}},
      {"a netbook: 16:9 within 90%", netbook, std::nullopt, {51, 41, 921, 518}},
      {"a netbook under a panel", panel, std::nullopt, {51, 53, 921, 518}},
      {"a second display", right, std::nullopt, {1989, 38, 1228, 691}},
      {"an upright screen", {0, 0, 800, 1280}, std::nullopt, {40, 437, 720, 405}},
      {"a saved place that fits", netbook, WindowRect{10, 0, 960, 600}, {10, 0, 960, 600}},
      {"a saved size bigger than the screen", netbook, WindowRect{0, 0, 1280, 720}, {51, 41, 921, 518}},
      {"a saved size too tall", panel, WindowRect{0, 24, 960, 600}, {51, 53, 921, 518}},
      {"a saved size that fits, off the screen: centred", netbook, WindowRect{-126, -20, 800, 500}, {112, 50, 800, 500}},
      {"a saved size under the panel", panel, WindowRect{0, 0, 1024, 576}, {0, 24, 1024, 576}},
      {"a saved size too small to be one", netbook, WindowRect{0, 0, 10, 10}, {51, 41, 921, 518}},
  };
  for (const Case& c : cases) {
    const WindowRect r = firstWindowRect(c.usable, 1280, 720, c.saved);
    EXPECT_EQ(r, c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

TEST(WindowPlaceTest, TheSavedPlaceIsReadBackAndAnUnreadableOneIsToldAndIgnored) {
  TempDir dir;
  WindowPlace place(dir.path);
  EXPECT_FALSE(place.load());
  place.save();  // nothing noted: nothing written
  EXPECT_FALSE(std::filesystem::exists(place.file()));
  // A field of the wrong type, valid JSON that is not an object, and JSON cut short: each must
  // give no place and leave a log line.
  for (const char* bad : {"{\"x\": 1, \"y\": 2, \"width\": \"wide\", \"height\": 4}", "[1, 2, 3, 4]", "{\"x\": 1,"}) {
    std::ofstream(place.file()) << bad;
    EXPECT_FALSE(place.load()) << bad;
    EXPECT_TRUE(Log::claim("the window's place in " + place.file().string() + " is unreadable")) << bad;
  }
  // The negative y comes back as it was written: load() does not fit the place to a screen, which
  // is left to firstWindowRect.
  std::ofstream(place.file()) << R"({"x": 10, "y": -4, "width": 960, "height": 600})";
  EXPECT_EQ(place.load(), (WindowRect{10, -4, 960, 600}));
}
