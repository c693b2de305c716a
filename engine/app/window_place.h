#pragma once
// Where the first window opens, and what is kept of it for the next start.
//
// A window opens where it was left, at the size it was left at (window.json in
// the preferences folder), when that still lies on the display; a size bigger
// than the display's usable area (the screen less its panels), or a first
// start, gets the preferred size shrunk to at most nine tenths of the usable
// area, in the same shape (16:9 for 1280x720), centred. A netbook's 1024x600
// screen so opens a 921x518 window with its title bar on the screen.

#include <filesystem>
#include <optional>

#include <SDL.h>

namespace engine {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The share of the usable area a first window may take, each way.
constexpr double kFirstWindowShare = 0.9;

// The place of the first window on a display of that usable area: the saved
// one when it fits there (its size restored, its place too when the whole
// window is on the display, else centred), else `preferred` shrunk to fit.
WindowRect firstWindowRect(const WindowRect& usable, int preferredWidth, int preferredHeight,
                           const std::optional<WindowRect>& saved);

class WindowPlace {
 public:
  explicit WindowPlace(std::filesystem::path prefsFolder);

  // The saved place; nullopt when there is none, with a line when the file is unreadable.
  std::optional<WindowRect> load() const;
  // The first window's place on the display the saved one was on (else the first display).
  WindowRect first(int preferredWidth, int preferredHeight) const;
  // Notes the window's place and size, unless it is full screen or maximised
  // (then the window's own size is the one to come back to).
  void note(SDL_Window* window);
  // Writes the last place noted, if any (a temporary file renamed: never half a file).
  void save() const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::optional<WindowRect> noted_;
};

}  // namespace engine
