#pragma once
// The app: owns the services, runs the frame loop and draws. One App exists
// at a time. Two backends: a window (SDL video, mixer sound, the desktop
// platform) and headless (a software renderer on a surface, recorded sound,
// a recording platform), used by tests and scripts.
//
// Frame order:
//   1. input: queued events become this frame's touches and keys; finished ad
//      loads are delivered; UI pointer events
//   2. start of behaviours new this frame, then physics: fixedUpdate on each
//      fixed step (1/50 s) that fits in the frame, then the world's FixedStep
//      hooks (physics worlds step) and AfterStep hooks (contacts delivered)
//   3. update of every active behaviour
//   4. sequences waiting on time or a frame resume
//   5. tweens advance
//   6. lateUpdate: animation players, particles
//   7. draw, when something changed (always, when asked to)
//   8. sequences waiting for the end of the frame resume
//   9. deferred destroys
//  10. a pending scene load

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/raise_channel.h"
#include "engine/app/window_place.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer;
class Behaviour;
class Gamepads;

// A window's or surface's side in pixels, the one rule of --size and of a
// script's size: a whole number from 64 to 8192 (a bigger one would ask for
// gigabytes of pixels). Empty when `text` is one, which goes into `side`;
// otherwise the problem, in the same words for every caller.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 8192;
std::string screenSideProblem(const std::string& text, int& side);

struct AppOptions {
  bool headless = true;
  int width = 1280;
  int height = 720;
  std::filesystem::path resources;  // empty: found from the program's folder (Resources::find)
  std::filesystem::path prefsDir;   // empty: SDL's preference folder (window) or a fresh temporary folder (headless)
  bool seeded = false;
  uint32_t seed = 1;
  std::string language;         // the device language to report; empty: the system's
  bool drawEveryFrame = false;  // headless: draw each frame, not only for screenshots
  bool captureLog = false;      // keep log lines for scripts and tests
  bool fullscreen = false;      // window: start full screen (F11 toggles it)
  // Window: open at the size and place it was left at (window_place.h), and
  // keep them in the preferences folder; width and height are then the
  // preferred size, shrunk to fit the display.
  bool keepWindowPlace = false;
  // Headless: the surface's pixels to a screen pixel (a phone's screen is 2 or 3). A window
  // takes its display's (its drawable size over its size), as the renderer finds it.
  float pixelRatio = 1.0f;
  // Settings files read, in order, over the resources' settings.json (Settings::overlay).
  std::vector<std::filesystem::path> settingsOverrides;
  // Folders a font missing from the resources is looked for in, by its file name.
  std::vector<std::filesystem::path> fontFolders;
  // The system's package that puts those fonts there, named when one is missing.
  std::string fontPackage;
  // Installs the program's own services (its ads provider) once the engine's are fresh.
  std::function<void()> installServices;
  // Who the program is, for what the engine makes in its name: the window's
  // title, the folder its pictures are saved in (in the desktop's pictures
  // folder), its temporary preferences folders; and with its publisher's
  // name, the preferences folder SDL gives it.
  std::string programName = "app";
  std::string publisher;
};

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* current();

  // Loads the first scene at once. False when there is no such scene.
  bool start(const std::string& scene);
  // Runs one frame of dt seconds (real time).
  void frame(double dt = 1.0 / 60.0);
  void frames(int count, double dt = 1.0 / 60.0);
  // The window's own loop, until the app quits. In a web page the loop is
  // handed to the browser, which runs a frame on each animation frame, and
  // this call never returns (the App must outlive it: it is never destroyed).
  void runWindow();

  // Draws the current state now, the whole screen.
  void draw();
  // Draws the current state only where it differs from the last drawn frame;
  // returns those parts (SDL pixels, y down), empty when nothing differs.
  // Only for a target that keeps its pixels (a surface).
  const std::vector<SDL_Rect>& drawChanges();
  // Draws the current state and reads the drawn screen back into a picture
  // of the screen's size (the painting game's saved pictures). Null, with a
  // log line, when the screen cannot be read.
  TexturePtr readScreen();
  bool saveScreenshot(const std::filesystem::path& file);
  void resize(int width, int height);
  // Window: full screen on the desktop's resolution, or back to a window.
  void setFullscreen(bool on);
  bool fullscreen() const;

  // Another running program holds the preferences folder (Prefs::open): this
  // app opened no window and built nothing (a window asked the other's to come
  // to the front, RaiseChannel), and the program should stop.
  bool prefsHeldElsewhere() const { return prefsHeldElsewhere_; }
  const AppOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }
  Renderer* renderer() { return renderer_.get(); }
  // How many frames have been drawn (the scene-load benchmark waits for a new scene's first).
  int drawnFrames() const { return drawn_; }
  // Nothing drawn, moved, touched or waited on time for half a second: the
  // window loop then ticks ten times a second instead of sixty.
  bool still() const { return quietFrames_ > 30; }
  // The last frame was not drawn: the scene's pictures are still decoding.
  bool waitingForPictures() const { return heldSince_.has_value(); }
  // The last frame moved only decoration (FramePace): the window loop then
  // waits 1/30 s between frames.
  bool decorationPace() const { return decorationPace_; }
  SDL_Window* window() const { return window_; }

 private:
  void pumpWindowEvents();
  // The window's own icon for the task bar and the window switcher (a desktop
  // shows a generic one otherwise). Nothing in a web page, which has no window of its own.
  void setWindowIcon();
  void cancelTouches();
  const std::vector<SDL_Rect>& drawFrame(bool all);
  // Draws the changed parts into the window's surface and sends only those to the display.
  void showChanges();
  void present();
  // The surface drawing lands in when drawing in software (headless, or the window's own), else null.
  SDL_Surface* targetSurface() const;
  int fingerFor(SDL_FingerID id, bool allocate);

  AppOptions options_;
  std::filesystem::path tempPrefs_;
  bool prefsHeldElsewhere_ = false;
  RaiseChannel raiseRequests_;  // a window's: a second start on its preferences brings it to the front
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  bool onSurface_ = false;  // the window is drawn in software into its own surface
  std::unique_ptr<Renderer> renderer_;
  std::optional<WindowPlace> windowPlace_;  // when the window's place is kept
  SDL_Sensor* accelerometer_ = nullptr;
  std::unique_ptr<Gamepads> gamepads_;  // window only
  std::vector<Behaviour*> scratch_;
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
  double fixedAccumulator_ = 0;
  int drawn_ = 0;
  int quietFrames_ = 0;          // frames in a row with nothing changing
  bool decorationPace_ = false;  // the last frame moved only decoration: 30 frames a second will do
  bool mouseHeld_ = false;
  // Since when drawing has waited for a new scene's pictures, and how long it may.
  std::optional<std::chrono::steady_clock::time_point> heldSince_;
  static constexpr std::chrono::milliseconds kPictureWait{1500};
  float loggedRatio_ = 1.0f;  // the pixel ratio last told in the log (a denser screen is told once)
};

}  // namespace engine
