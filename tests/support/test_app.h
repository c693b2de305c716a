#pragma once
// A headless app for tests: fixed frames of 1/60 s, seeded random, a fresh
// preferences folder, recording sound and platform, and log capture. Error
// lines a test provokes are claimed with engine::Log::claim (see
// unclaimed_errors.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/engine.h"

namespace testing_support {

// Options for a screen of the given size with a fixed seed.
inline engine::AppOptions sized(int width, int height, uint32_t seed = 1234) {
  engine::AppOptions o;
  o.width = width;
  o.height = height;
  o.seeded = true;
  o.seed = seed;
  return o;
}

// A canvas at the top of a scene, and a picture box on it centred at `pos`
// (canvas units from the middle), for tests of controls and touches.
inline engine::SceneObject& canvasRoot(engine::Scene& s) {
  engine::SceneObject& c = s.create("Canvas");
  c.add<engine::RectTransform>();
  c.add<engine::Canvas>();
  return c;
}

inline engine::SceneObject& uiBox(engine::SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
  engine::SceneObject& o = parent.createChild(name);
  o.add<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  o.add<engine::Image>();
  return o;
}

// A picture whose every pixel comes from `colourAt(x, yUp)`, y counted from the bottom row.
inline engine::TexturePtr paintedTexture(const std::string& name, int w, int h,
                                         const std::function<SDL_Color(int x, int yUp)>& colourAt) {
  engine::TexturePtr tex = engine::Texture::blank(name, w, h, {0, 0, 0, 255});
  SDL_Surface* s = tex->surface();
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = colourAt(x, h - 1 - y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  tex->pixelsChanged();
  return tex;
}

// The drawn frame, read back once; pixels (the target's) addressed with y counted from the bottom.
struct ScreenCopy {
  explicit ScreenCopy(engine::App& app) : h(app.renderer()->pixelHeight()) {
    s = SDL_CreateRGBSurfaceWithFormat(0, app.renderer()->pixelWidth(), h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(app.renderer()->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
  }
  ~ScreenCopy() { SDL_FreeSurface(s); }
  ScreenCopy(const ScreenCopy&) = delete;
  ScreenCopy& operator=(const ScreenCopy&) = delete;
  SDL_Color at(int x, int yUp) const {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + (h - 1 - yUp) * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  SDL_Surface* s;
  int h;
};

struct TestApp {
  explicit TestApp(engine::AppOptions o = {}) {
    o.headless = true;
    o.captureLog = true;
    if (!o.seeded) {
      o.seeded = true;
      o.seed = 1234;
    }
    engine::Log::clearCaptured();
    app = std::make_unique<engine::App>(o);
  }

  // Registers a one-off scene built by `build` and loads it.
  void loadBuilt(const std::string& name, std::function<void(engine::Scene&)> build) {
    engine::Scenes::add(name, std::move(build));
    app->start(name);
  }
  void frames(int n = 1) { app->frames(n); }
  void seconds(double s) { app->frames(static_cast<int>(s * 60.0 + 0.5)); }
  engine::SceneObject* find(const std::string& path) { return engine::world().find(path); }

  // A tap that lasts one frame down and one frame up.
  void tap(glm::vec2 p, int finger = 0) {
    engine::Input::touchDown(finger, p);
    frames();
    engine::Input::touchUp(finger, p);
    frames();
  }
  // A drag over `steps` frames, then the release.
  void drag(glm::vec2 from, glm::vec2 to, int steps = 10, int finger = 0) {
    engine::Input::touchDown(finger, from);
    frames();
    for (int i = 1; i <= steps; ++i) {
      engine::Input::touchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frames();
    }
    engine::Input::touchUp(finger, to);
    frames();
  }
  // A tap on the centre of a control; a missing or bodiless control fails the test.
  void click(const std::string& path) {
    engine::SceneObject* o = find(path);
    auto* rect = o ? o->get<engine::RectTransform>() : nullptr;
    if (!rect) {
      ADD_FAILURE() << "no control to click at " << path;
      return;
    }
    tap(rect->screenRect().center());
  }
  engine::RecordingPlatform& platform() { return *engine::recordingPlatform(); }
  bool played(const std::string& clip) {
    for (const auto& p : engine::playLog())
      if (p.clip == clip) return true;
    return false;
  }

  std::unique_ptr<engine::App> app;
};

// A folder removed when the test ends.
struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nubaro-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace testing_support
