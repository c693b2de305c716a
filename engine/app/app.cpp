#include "engine/app/app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/frame_pace.h"
#include "engine/app/focus_navigator.h"
#include "engine/app/gamepad.h"
#include "engine/app/window_target.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/scheduler.h"
#include "engine/flow/tween.h"
#include "engine/input/input.h"
#include "engine/platform/ads.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render3d/view3d.h"
#include "engine/store/prefs.h"
#include "engine/store/resources.h"
#include "engine/store/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
App* g_current = nullptr;
constexpr size_t kWindowPlayLog = 64;

// A failed search is logged with the places tried and gives an empty path.
fs::path defaultResources() {
  const ResourceSearch search = Resources::find(Resources::programDir());
  if (search.found.empty()) Log::error("no resources folder: ", search.lookedIn());
  return search.found;
}

int pixels(int screenPixels, float ratio) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(screenPixels) * (ratio > 0.0f ? ratio : 1.0f))));
}

fs::path makeTempFolder(const std::string& programName) {
  std::string pattern = (fs::temp_directory_path() / (programName + "-prefs-XXXXXX")).string();
  if (char* made = mkdtemp(pattern.data())) return made;
  return fs::temp_directory_path() / (programName + "-prefs");
}

// One allocator arena for every thread. Pictures are decoded on worker
// threads; with an arena each (glibc's default), the pages of a picture freed
// on the main thread stay with the worker's arena, and memory grew with every
// visit of a scene (in a window, 82 MB on the first visits to 127 MB after 50
// rounds of every scene). With one it stays at the first visits' peak; a
// malloc_trim after each unload, or jemalloc, did not (tools/memory-probe.sh).
// And every block of a picture's size is a mapping of its own, given back
// when freed: glibc's threshold for that otherwise rises after the first big
// block is freed, the next pictures land in the heap between smaller blocks,
// and the memory at rest crept up a few MB with each of the first rounds.
void oneAllocatorArena() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Every engine service fresh (see core/services.h). The objects go first,
// through their lifecycle, while the services they use still stand.
void freshServices() {
  world().clear();
  Services::reset();
}
}  // namespace

std::string screenSideProblem(const std::string& text, int& side) {
  char* end = nullptr;
  errno = 0;
  const double v = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v != std::floor(v))
    return "\"" + text + "\" is not a whole number";
  if (v < kSmallestSide || v > kLargestSide)
    return "size must be between " + std::to_string(kSmallestSide) + " and " + std::to_string(kLargestSide) + " pixels";
  side = static_cast<int>(v);
  return {};
}

App* App::current() { return g_current; }

App::App(AppOptions options) : options_(std::move(options)) {
  oneAllocatorArena();  // before any worker thread allocates
  if (g_current) Log::error("a second App was created while one exists");
  g_current = this;
  freshServices();
  // Pictures and sounds nothing holds any more go before the next scene is
  // built, so two scenes' resources never sit in memory together (pictures
  // decode in parallel, so reading them again is quick).
  world().addHook(WorldHook::Unloaded, Resources::releaseUnused);
  // Headless, scripts and tests see every play; a window keeps only the latest.
  if (!options_.headless) limitPlayLog(kWindowPlayLog);
  Log::setCapture(options_.captureLog);
  Random::seed(
      options_.seeded
          ? options_.seed
          : (options_.headless ? 1u : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
  Screen::set(options_.width, options_.height);

  const Uint32 sdlFlags = options_.headless ? 0 : (SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
  if (SDL_Init(sdlFlags) != 0) Log::error("SDL could not start: ", SDL_GetError());
  // Game controllers where the SDL build has them (a page's SDL is built
  // without): without them the keys and touches play as ever.
  const bool gamepads = !options_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!options_.headless && !gamepads) Log::info("no game controllers: ", SDL_GetError());
  if (TTF_Init() != 0) Log::error("SDL_ttf could not start: ", TTF_GetError());
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  Resources::setRoot(options_.resources.empty() ? defaultResources() : options_.resources);
  Resources::setFontFolders(options_.fontFolders, options_.fontPackage);
  Settings::load(Resources::root() / "settings.json");
  for (const fs::path& file : options_.settingsOverrides) Settings::overlay(file);

  fs::path prefs = options_.prefsDir;
  if (prefs.empty()) {
    if (options_.headless) {
      tempPrefs_ = makeTempFolder(options_.programName);
      prefs = tempPrefs_;
    } else if (char* p = SDL_GetPrefPath(options_.publisher.c_str(), options_.programName.c_str())) {
      prefs = p;
      SDL_free(p);
    } else {
      prefs = fs::current_path() / "prefs";
    }
  }
  if (!Prefs::open(prefs)) {
    // Another program plays on these preferences: nothing is opened here,
    // and a window asks that one to come to the front instead.
    prefsHeldElsewhere_ = true;
    if (!options_.headless && RaiseChannel::ask(prefs))
      Log::info("the window already open on ", prefs.string(), " is asked to come to the front");
    return;
  }
  if (!options_.headless) raiseRequests_.listen(prefs);

  if (options_.headless) {
    auto rec = std::make_unique<RecordingPlatform>();
    if (!options_.language.empty()) rec->language = options_.language;
    rec->gallery = prefs / "gallery";
    setPlatform(std::move(rec));
    setAudioDevice(std::make_unique<RecordingAudio>());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixels(options_.width, options_.pixelRatio),
                                              pixels(options_.height, options_.pixelRatio), 32, SDL_PIXELFORMAT_RGBA32);
    sdlRenderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  } else {
    setPlatform(makeDevicePlatform(options_.language, options_.programName));
    auto mixer = std::make_unique<MixerAudio>();
    if (mixer->ok()) {
      setAudioDevice(std::move(mixer));
    } else {
      setAudioDevice(std::make_unique<RecordingAudio>());
    }
    WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height};
    if (options_.keepWindowPlace) {
      windowPlace_.emplace(prefs);
      place = windowPlace_->first(options_.width, options_.height);
      options_.width = place.width;
      options_.height = place.height;
      Screen::set(options_.width, options_.height);
    }
    window_ = SDL_CreateWindow(options_.programName.c_str(), place.x, place.y, place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ && windowPlace_) windowPlace_->note(window_);
    if (!window_) Log::error("cannot open a window: ", SDL_GetError());
    if (window_) setWindowIcon();
    if (window_ && options_.fullscreen) setFullscreen(true);
    if (window_) {
      const WindowTarget target = createWindowTarget(window_);
      sdlRenderer_ = target.renderer;
      onSurface_ = target.onSurface;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accelerometer_ = SDL_SensorOpen(i);
        Input::setTiltSensor(accelerometer_ != nullptr);
        break;
      }
    }
    if (gamepads) gamepads_ = std::make_unique<Gamepads>();  // pads already plugged in arrive as added events
  }
  platform().finishLeftoverPictures();
  if (platform().prefersReducedMotion()) Log::info("less motion: the device asks for it");
  if (!sdlRenderer_) Log::error("no renderer: ", SDL_GetError());
  if (sdlRenderer_) renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.width, options_.height, targetSurface());
  if (renderer_) Screen::setPixelRatio(renderer_->pixelRatio());
  Screen::setInsets(platform().screenInsets());
  if (options_.installServices) options_.installServices();
}

App::~App() {
  audio().stopAll();
  freshServices();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  gamepads_.reset();
  if (windowPlace_) windowPlace_->save();
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  if (!tempPrefs_.empty()) {
    std::error_code ec;
    fs::remove_all(tempPrefs_, ec);
  }
  g_current = nullptr;
}

bool App::start(const std::string& scene) {
  const bool ok = world().loadNow(scene);
  // Invalidated even when the load fails, so the next frame draws whatever the world now holds.
  invalidate();
  return ok;
}

void App::frame(double dt) {
  // 1. input
  Time::advance(dt);
  if (window_) pumpWindowEvents();
  Input::beginFrame();
  ads::sdk().tick();
  FocusNavigator::process();
  EventSystem::process();

  // Behaviours that are new this frame start before their first step or update.
  world().collectActive(scratch_);
  for (Behaviour* b : scratch_) {
    if (Lifecycle::needsStart(*b)) {
      Lifecycle::markStarted(*b);
      b->start();
    }
  }

  // 2. physics steps
  fixedAccumulator_ += Time::delta();
  const double fixed = Time::fixedDelta();
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < 8) {
    fixedAccumulator_ -= fixed;
    ++steps;
    world().collectActive(scratch_);
    for (Behaviour* b : scratch_) {
      if (Lifecycle::isActive(*b)) b->fixedUpdate();
    }
    world().runHooks(WorldHook::FixedStep);
    world().runHooks(WorldHook::AfterStep);
  }
  if (steps == 8) fixedAccumulator_ = 0;  // a long stall: drop the backlog

  // 3. update (behaviours switched on during the physics steps start first)
  world().collectActive(scratch_);
  for (Behaviour* b : scratch_) {
    if (Lifecycle::needsStart(*b)) {
      Lifecycle::markStarted(*b);
      b->start();
    }
  }
  for (Behaviour* b : scratch_) {
    if (Lifecycle::isActive(*b)) b->update();
  }

  // 4. and 5.
  sequences().resumeTimed();
  tweens().update(Time::delta());

  // 6. lateUpdate
  world().collectActive(scratch_);
  for (Behaviour* b : scratch_) {
    if (Lifecycle::isActive(*b)) b->lateUpdate();
  }

  // 7. draw. A scene whose pictures are still on the workers keeps the last
  // frame on the screen rather than show itself half drawn, and its frames
  // run on meanwhile (input, sound, its openings); past kPictureWait the frame
  // draws anyway, waiting for what is left.
  bool changed = takeInvalidation();
  bool held = false;
  if ((changed || options_.drawEveryFrame) && Resources::decoding()) {
    const auto now = std::chrono::steady_clock::now();
    if (!heldSince_) heldSince_ = now;
    held = now - *heldSince_ < kPictureWait;
  }
  if (held) {
    changed = false;
    invalidate();  // drawn once the pictures are in
  } else {
    heldSince_.reset();
  }
  decorationPace_ = FramePace::takeDecorationOnly() && Input::allTouches().empty() && tweens().count() == 0;
  quietFrames_ =
      (changed || held || !Input::allTouches().empty() || tweens().count() > 0 || sequences().count() > 0) ? 0 : quietFrames_ + 1;
  if (window_ && onSurface_) {
    if (changed) showChanges();
  } else if (!held && (window_ ? changed : options_.drawEveryFrame)) {
    draw();
    present();
  }

  // 8. to 10.
  sequences().resumeEndOfFrame();
  world().processDestroys();
  // A pending load waits until the platform has the scene's resources (a web
  // page downloads them the first time); the current scene runs on meanwhile.
  if (world().loadPending() && platform().sceneResourcesReady(world().pendingLoad())) world().processPendingLoad();
}

void App::frames(int count, double dt) {
  // The quit request is checked before each frame, so a run may end short of count.
  for (int i = 0; i < count && !quitRequested(); ++i) frame(dt);
}

const std::vector<SDL_Rect>& App::drawFrame(bool all) {
  static const std::vector<SDL_Rect> kNothing;
  if (!renderer_) return kNothing;
  renderer_->beginFrame();
  renderer_->clear({0.0f, 0.0f, 0.0f, 1.0f});
  drawWorld(*renderer_);
  drawWorld3D(*renderer_);
  for (Canvas* c : Canvas::inDrawOrder()) c->draw(*renderer_);
  FocusNavigator::draw(*renderer_);
  const std::vector<SDL_Rect>& parts = renderer_->finishFrame(all);
  if (!parts.empty()) ++drawn_;
  return parts;
}

void App::draw() { drawFrame(true); }

const std::vector<SDL_Rect>& App::drawChanges() { return drawFrame(false); }

void App::showChanges() {
  const std::vector<SDL_Rect>& parts = drawChanges();
  if (parts.empty() || !sdlRenderer_) return;
  SDL_RenderFlush(sdlRenderer_);
  showSurface(window_, parts.data(), static_cast<int>(parts.size()));
}

SDL_Surface* App::targetSurface() const {
  if (surface_) return surface_;
  return window_ && onSurface_ ? engine::targetSurface(window_) : nullptr;
}

void App::present() {
  if (!window_ || !sdlRenderer_) return;
  if (onSurface_) {
    SDL_RenderFlush(sdlRenderer_);
    showSurface(window_, nullptr, 0);
  } else {
    SDL_RenderPresent(sdlRenderer_);
  }
}

TexturePtr App::readScreen() {
  if (!renderer_) {
    Log::error("cannot read the screen: nothing is drawn");
    return nullptr;
  }
  draw();
  // Read as RGB: a screen has no see-through pixels, whatever blending left in its alpha.
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, renderer_->pixelWidth(), renderer_->pixelHeight(), 24, SDL_PIXELFORMAT_RGB24);
  if (!shot || SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
    Log::error("cannot read the screen: ", SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return nullptr;
  }
  return std::make_shared<Texture>("screen", shot);
}

bool App::saveScreenshot(const fs::path& file) {
  TexturePtr shot = readScreen();
  if (!shot) return false;
  // Only into a folder that is there: a mistyped path makes no folders.
  std::error_code ec;
  if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
    Log::error("cannot save screenshot ", file.string(), ": there is no folder ", file.parent_path().string());
    return false;
  }
  const bool ok = IMG_SavePNG(shot->surface(), file.c_str()) == 0;
  if (!ok) Log::error("cannot save screenshot ", file.string(), ": ", IMG_GetError());
  present();
  return ok;
}

void App::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  options_.width = width;
  options_.height = height;
  Screen::set(width, height);
  if (surface_) {
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixels(width, options_.pixelRatio), pixels(height, options_.pixelRatio), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, width, height, targetSurface());
  } else if (onSurface_) {
    // The window's surface is a new one at the new size.
    renderer_.reset();
    sdlRenderer_ = recreateSurfaceRenderer(window_, sdlRenderer_);
    if (sdlRenderer_) renderer_ = std::make_unique<Renderer>(sdlRenderer_, width, height, targetSurface());
  } else if (renderer_) {
    renderer_->setSize(width, height);
  }
  if (renderer_) Screen::setPixelRatio(renderer_->pixelRatio());
  // Pictures decoded small for the old size are decoded whole when it grew.
  Resources::fitToScreen();
  Screen::setInsets(platform().screenInsets());
  for (Canvas* c : Canvas::inDrawOrder()) c->fit();
  invalidate();
  if (renderer_ && renderer_->pixelRatio() != loggedRatio_) {
    loggedRatio_ = renderer_->pixelRatio();
    Log::info("drawing ", renderer_->pixelWidth(), "x", renderer_->pixelHeight(), " pixels for a screen of ", width, "x", height);
  }
}

void App::setFullscreen(bool on) {
  if (!window_) return;
  // The desktop kind of full screen keeps the display's mode and stretches the window over it. The
  // new size comes back as a window event, and pumpWindowEvents passes it to resize().
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::error("cannot ", on ? "enter" : "leave", " full screen: ", SDL_GetError());
  }
  invalidate();
}

// The desktop flag contains the plain full-screen bit, so comparing with 0 is true for either
// kind.
bool App::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// The window lost the focus: every press still down ends as cancelled, never
// as a release (a control held when another window came up is not let go).
void App::cancelTouches() {
  // Forgetting the press means the button release that arrives later is ignored. Clearing fingers_
  // does the same for touches, whose later events find no number.
  if (mouseHeld_) {
    mouseHeld_ = false;
    Input::touchCancel(0, Input::pointerPosition());
  }
  for (const auto& [sdlId, finger] : fingers_) Input::touchCancel(finger, Input::pointerPosition());
  fingers_.clear();
}

// Maps SDL's arbitrary finger ids to small numbers, returning -1 for an unknown id unless allocate
// is set. A new finger takes the lowest free number, and a held mouse occupies 0: with the mouse
// down and one finger at 1, the next gets 2. Once a finger lifts, its number can be used again.
int App::fingerFor(SDL_FingerID id, bool allocate) {
  for (auto& [sdlId, finger] : fingers_) {
    if (sdlId == id) return finger;
  }
  if (!allocate) return -1;
  int finger = 0;
  auto used = [&](int f) {
    if (f == 0 && mouseHeld_) return true;
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& p) { return p.second == f; });
  };
  while (used(finger)) ++finger;
  fingers_.emplace_back(id, finger);
  return finger;
}

void App::pumpWindowEvents() {
  SDL_Event e;
  const auto h = static_cast<float>(Screen::height());
  const auto w = static_cast<float>(Screen::width());
  if (raiseRequests_.asked() && window_) {  // a second start on the same preferences
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }
  while (SDL_PollEvent(&e)) {
    if (gamepads_ && gamepads_->handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT: platform().quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize(e.window.data1, e.window.data2);
        if (windowPlace_ && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)) {
          windowPlace_->note(window_);
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          if (renderer_) renderer_->forgetShown();
          invalidate();
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelTouches();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          mouseHeld_ = true;
          Input::touchDown(0, {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
          mouseHeld_ = false;
          Input::touchUp(0, {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          const glm::vec2 p{static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)};
          if (mouseHeld_) {
            Input::touchMove(0, p);
          } else {
            Input::hover(p);
          }
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const glm::vec2 p{e.tfinger.x * w, h - e.tfinger.y * h};
        const int finger = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          Input::touchDown(finger, p);
        } else if (e.type == SDL_FINGERMOTION) {
          Input::touchMove(finger, p);
        } else {
          Input::touchUp(finger, p);
          std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen());
        if (!e.key.repeat) Input::keyPress(SDL_GetKeyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP: Input::keyRelease(SDL_GetKeyName(e.key.keysym.sym)); break;
      case SDL_TEXTINPUT: Input::typeText(e.text.text); break;
      case SDL_SENSORUPDATE:
        if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
          // The sensor reads what holds the device up (upright, +9.81 m/s² along y);
          // games read the gravity that pulls, in g.
          Input::setAcceleration({-e.sensor.data[0] / 9.81f, -e.sensor.data[1] / 9.81f, -e.sensor.data[2] / 9.81f});
        }
        break;
      default: break;
    }
  }
}

}  // namespace engine
