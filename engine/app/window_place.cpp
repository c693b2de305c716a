/*
 * Picks the opening rectangle of a window and carries it from one run to the next through a small
 * JSON file. Reading goes from load() to first(), which finds the display the saved rectangle was
 * on, and on to firstWindowRect(), which does the arithmetic without asking SDL. Writing takes two
 * steps: note() keeps the latest ordinary rectangle in memory and save() puts it on disk, so
 * save() writes nothing unless note() has accepted one before.
 */
#include "engine/app/window_place.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool inside(const WindowRect& r, const WindowRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width && r.y + r.height <= area.y + area.height;
}

WindowRect centred(const WindowRect& usable, int width, int height) {
  // The area's own origin is added because a second display rarely starts at 0: 1280 wide on a
  // 1920 wide area at x 1920 gives 1920 + 320 = 2240.
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

WindowRect usableArea(int display) {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
    // Falls back to the whole display when the usable part is unknown or empty; if that fails too,
    // the zero size tells firstWindowRect() there is nothing to fit into.
    if (SDL_GetDisplayBounds(display, &r) != 0) return {};
  }
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

WindowRect firstWindowRect(const WindowRect& usable, int preferredWidth, int preferredHeight,
                           const std::optional<WindowRect>& saved) {
  if (usable.width <= 0 || usable.height <= 0) return centred(usable, preferredWidth, preferredHeight);
  if (saved && saved->width >= kSmallestSide && saved->height >= kSmallestSide && saved->width <= usable.width &&
      saved->height <= usable.height) {
    // On a 1920x1040 area at 0,0, a saved 800x600 at x 1500 would end at 2300, so it keeps its
    // size and moves to 560,220.
    return inside(*saved, usable) ? *saved : centred(usable, saved->width, saved->height);
  }
  // One factor for both sides keeps the shape, and 1.0 stops it from enlarging. For 1280x720 on
  // 1024x600 the candidates are 0.72 and 0.75, and the smaller wins.
  const double scale =
      std::min({1.0, kFirstWindowShare * usable.width / preferredWidth, kFirstWindowShare * usable.height / preferredHeight});
  const int width = std::max(kSmallestSide, static_cast<int>(std::floor(preferredWidth * scale)));
  const int height = std::max(kSmallestSide, static_cast<int>(std::floor(preferredHeight * scale)));
  return centred(usable, width, height);
}

WindowPlace::WindowPlace(fs::path prefsFolder) : file_(std::move(prefsFolder) / "window.json") {}

std::optional<WindowRect> WindowPlace::load() const {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return std::nullopt;
  std::ifstream in(file_);
  // With exceptions off, broken JSON gives a discarded value, which is no object, so whole()
  // refuses it below.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto whole = [&](const char* key) { return j.is_object() && j.contains(key) && j[key].is_number_integer(); };
  if (!whole("x") || !whole("y") || !whole("width") || !whole("height")) {
    Log::error("the window's place in ", file_.string(), " is unreadable; the window opens centred");
    return std::nullopt;
  }
  auto value = [&](const char* key) {
    // Clamped while still 64 bits wide, so a huge number in the file cannot wrap in the cast to
    // int. Negative values stay possible for displays left of or above the first.
    return static_cast<int>(std::clamp<long long>(j[key].get<long long>(), -kLargestSide * 4, kLargestSide * 4));
  };
  return WindowRect{value("x"), value("y"), value("width"), value("height")};
}

WindowRect WindowPlace::first(int preferredWidth, int preferredHeight) const {
  const std::optional<WindowRect> saved = load();
  int display = 0;
  if (saved) {
    const SDL_Point middle{saved->x + saved->width / 2, saved->y + saved->height / 2};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds;
      // Tests the full bounds, not the usable ones, so a middle lying under a panel still finds
      // its display.
      if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) display = d;
    }
  }
  return firstWindowRect(usableArea(display), preferredWidth, preferredHeight, saved);
}

void WindowPlace::note(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
  WindowRect r;
  SDL_GetWindowPosition(window, &r.x, &r.y);
  SDL_GetWindowSize(window, &r.width, &r.height);
  if (r.width > 0 && r.height > 0) noted_ = r;
}

void WindowPlace::save() const {
  if (!noted_) return;
  const nlohmann::json j = {{"x", noted_->x}, {"y", noted_->y}, {"width", noted_->width}, {"height", noted_->height}};
  const fs::path part = file_.string() + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << j.dump() << "\n";
    // Closed before the test, because buffered bytes may only fail to reach the disk at this
    // point.
    out.close();
    if (!out) {
      Log::error("cannot keep the window's place in ", file_.string(), ": ", std::strerror(errno));
      return;
    }
  }
  std::error_code ec;
  fs::rename(part, file_, ec);
  if (ec) Log::error("cannot keep the window's place in ", file_.string(), ": ", ec.message());
}

}  // namespace engine
