#pragma once
// A headless app for tests: fixed frames of 1/60 s, seeded random, a fresh
// preferences folder, recording sound and platform, and log capture.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/engine.h"

namespace testing_support {

struct TestApp {
  explicit TestApp(engine::AppOptions o = {}) {
    o.headless = true;
    o.captureLog = true;
    if (!o.seeded) {
      o.seeded = true;
      o.seed = 1234;
    }
    engine::Log::clearCaptured();
    engine::Log::setEcho(std::getenv("NUBARO_TEST_LOG") != nullptr);
    app = std::make_unique<engine::App>(o);
  }
  ~TestApp() {
    app.reset();
    engine::Log::setEcho(true);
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
  void click(const std::string& path) {
    engine::SceneObject* o = find(path);
    if (!o) return;
    tap(o->get<engine::RectTransform>()->screenRect().center());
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
