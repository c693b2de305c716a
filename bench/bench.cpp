// Benchmarks of the budgets: start to the first drawn frame, each scene's
// frame cost headless with and without drawing at 1280×720, scene loads,
// and peak memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app.h"
#include "engine/engine.h"
#include "game/breakout/ball_script.h"
#include "game/catalogue.h"
#include "game/shared/main_menu.h"
#include "game/breakout/game6_breakout.h"
#include "game/maze/game7_maze.h"
#include "game/pinball/saque.h"
#include "game/scenes.h"

extern char** environ;

namespace {

// The run's own folder for its scripts and pictures, so that two runs at once
// never write over each other's; removed at the end.
std::filesystem::path& workFolder() {
  static std::filesystem::path folder;
  return folder;
}

engine::AppOptions options() {
  engine::AppOptions o;
  o.installServices = game::installServices;
  o.headless = true;
  o.seeded = true;
  o.seed = 1;
  return o;
}

// Runs the program on a script and returns its peak resident memory in KB, or -1.
long runProgram(const std::string& script) {
  pid_t pid;
  const char* argv[] = {NUBARO_PROGRAM, "--headless", "--script", script.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid, NUBARO_PROGRAM, &quiet, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss;
}

// In-process: services, resources, the menu scene, one frame and its drawing.
void StartToFirstDrawnFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::App app(options());
    if (!app.start("MainMenu")) {
      state.SkipWithError("no MainMenu scene");
      return;
    }
    app.frame();
    app.draw();
  }
}

// The whole program, from exec to exit after its first frame.
void ProgramStartHeadless(benchmark::State& state) {
  const std::string script = workFolder() / "start.txt";
  std::ofstream(script) << "frames 1\n";
  for (auto _ : state) {
    if (runProgram(script) < 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
  }
}

// The program's peak memory over a visit of every scene, each played a little
// and drawn, as a child going from game to game would.
void PeakMemoryVisitingEveryScene(benchmark::State& state) {
  const std::string script = workFolder() / "visit.txt";
  {
    std::ofstream out(script);
    for (const std::string& name : engine::Scenes::names()) {
      out << "scene " << name << "\nwait 1\nmonkey 40 " << name.size() << "\nshot " << (workFolder() / "visit.png").string()
          << "\n";
    }
  }
  long peak = 0;
  for (auto _ : state) peak = std::max(peak, runProgram(script));
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

// Times the app's frames, each drawn only where it changed, and counts the
// pixels drawn a frame (drawn_px).
void timeChangedFrames(benchmark::State& state, engine::App& app) {
  double pixels = 0;
  for (auto _ : state) {
    app.frame();
    for (const SDL_Rect& part : app.drawChanges()) pixels += static_cast<double>(part.w) * part.h;
  }
  state.counters["drawn_px"] = benchmark::Counter(pixels / static_cast<double>(state.iterations()));
}

// What a frame costs: its logic only, drawn whole, or drawn only where it
// changed (as a window without a graphics card is drawn).
enum class FrameDrawing { None, Whole, Changes };

void SceneFrame(benchmark::State& state, std::string scene, FrameDrawing drawing) {
  engine::AppOptions o = options();
  o.drawEveryFrame = drawing == FrameDrawing::Whole;
  engine::App app(o);
  if (!app.start(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(120);  // past the opening animations
  app.draw();
  if (drawing == FrameDrawing::Changes) {
    timeChangedFrames(state, app);
    return;
  }
  for (auto _ : state) app.frame();
}

// A frame of a moving game on a phone's screen (844×390 screen pixels),
// drawn in software where it changed, at one pixel a screen pixel and at the
// two a web page draws on a dense screen without a GPU.
void PhoneFrame(benchmark::State& state, std::string scene, float pixelRatio) {
  engine::AppOptions o = options();
  o.width = 844;
  o.height = 390;
  o.pixelRatio = pixelRatio;
  engine::App app(o);
  if (!app.start(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(120);
  app.draw();
  timeChangedFrames(state, app);
}

// A frame of a 3D game drawn in software where it changed, on a large
// screen (a 4K display, a big phone held upright): the characters over their
// opening spins (from 1.5 s in, every row turning in turn), the colours game
// with its belts running under the help, the pinball with the ball served.
// A fixed count of frames, so that the spins are what is measured.
void LargeFrame(benchmark::State& state, std::string scene, int width, int height) {
  engine::AppOptions o = options();
  o.width = width;
  o.height = height;
  engine::App app(o);
  if (!app.start(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(90);
  if (engine::SceneObject* serve = engine::world().find("/Saque")) {
    if (auto* saque = serve->get<game::Saque>()) saque->clickSaque();
  }
  app.draw();
  timeChangedFrames(state, app);
}

// A load until its first whole frame is drawn (frames before it keep the
// last one while the scene's pictures decode; the time counts them and what
// they wait for): "again" (the same scene loaded over itself, as the result
// screen's continue does), "cold" (every cache emptied first, fonts and
// shared sounds included) or "ahead" (cold, then the menu shown with the
// scene as its likeliest next game until what it decodes ahead is in, as a
// child's finger on the game's button gives it), at 1280×720 or another
// size (a big phone's 2400×1080 decodes the whole pictures).
enum class LoadFrom { Again, Cold, Ahead };

void SceneLoad(benchmark::State& state, std::string scene, LoadFrom from, int width, int height) {
  engine::AppOptions o = options();
  o.width = width;
  o.height = height;
  o.drawEveryFrame = true;
  engine::App app(o);
  app.start(scene);
  app.frames(3);
  const game::GameEntry* entry = game::findGame(game::games(), scene);
  const std::vector<std::string> ahead = entry ? game::MainMenu::picturesAhead(*entry) : std::vector<std::string>{};
  for (auto _ : state) {
    if (from != LoadFrom::Again) {
      state.PauseTiming();
      engine::Resources::clear();
      if (from == LoadFrom::Ahead) {
        engine::world().loadNow("MainMenu");
        app.frame();
        engine::Resources::decodeAhead(scene, ahead);
        while (engine::Resources::decodingAhead()) app.frame();
      }
      state.ResumeTiming();
    }
    // As the window's loop runs it: a frame, and while the scene's pictures
    // are still decoding, a wait for them of at most 2 ms before the next.
    const int drawn = app.drawnFrames();
    engine::world().loadNow(scene);
    app.frame();
    while (app.drawnFrames() == drawn) {
      engine::Resources::waitForDecoding(std::chrono::milliseconds(2));
      app.frame();
    }
  }
}

// The pinball table in play: the ball served and rolling. One fixed step of
// its physics world, and one drawing of its 3D view at 1280×720 in software.
void PinballInPlay(benchmark::State& state, bool physicsOnly) {
  engine::App app(options());
  if (!app.start("Game4_KidsPinball")) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(2);
  engine::SceneObject* serve = engine::world().find("/Saque");
  if (auto* saque = serve ? serve->get<game::Saque>() : nullptr) saque->clickSaque();
  app.frames(90);  // up the lane and onto the table
  for (auto _ : state) {
    if (physicsOnly) {
      engine::Physics3D::world().step(engine::Time::fixedDelta());
    } else {
      app.draw();
    }
  }
  state.counters["triangles"] = engine::lastView3DStats().triangles;
  state.counters["drawCalls"] = engine::lastView3DStats().drawCalls;
}

// A frame of the painting game while a finger paints, drawn in software:
// the stroke's new piece, its upload and the whole screen drawn. The finger
// sweeps back and forth, 40 pixels a frame, as a quick child's does.
void PaintStrokeFrame(benchmark::State& state, int width, int height) {
  engine::AppOptions o = options();
  o.width = width;
  o.height = height;
  o.drawEveryFrame = true;
  engine::App app(o);
  if (!app.start("Game3_PaintNumbers")) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(2);
  engine::world().find("/Canvas/masksLayout")->setActive(false);  // the chooser closed on the white canvas
  app.frames(2);
  glm::vec2 at{300, 300};
  float dx = 40;
  const float right = static_cast<float>(width) - 320, top = static_cast<float>(height) - 280;
  engine::Input::touchDown(0, at);
  app.frame();
  for (auto _ : state) {
    if (at.x + dx > right || at.x + dx < 300) {
      dx = -dx;
      at.y = at.y > top ? 300 : at.y + 20;
    }
    at.x += dx;
    engine::Input::touchMove(0, at);
    app.frame();
  }
  engine::Input::touchUp(0, at);
  app.frame();
}

// The character drums at the start of a level, all three spinning: one
// drawing of the screen (the 3D drums under the canvas) at 1280×720 in software.
void CharactersSpinning(benchmark::State& state) {
  engine::App app(options());
  if (!app.start("Game11_Characters")) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(150);  // 2.5 s: every row spins
  for (auto _ : state) app.draw();
  state.counters["triangles"] = engine::lastView3DStats().triangles;
}

// One fixed step of a 2D world of 50 balls bouncing in a walled box, with
// their contacts delivered.
void Physics2DStep50Bodies(benchmark::State& state) {
  engine::App app(options());
  engine::Scenes::add("BenchPhysics2D", [](engine::Scene& scene) {
    engine::SceneObject& root = scene.create("World");
    root.add<engine::PhysicsWorld2D>().gravity = {0.0f, -9.81f};
    const glm::vec2 walls[4][2] = {{{0, -6}, {14, 1}}, {{0, 6}, {14, 1}}, {{-7, 0}, {1, 12}}, {{7, 0}, {1, 12}}};
    for (const auto& w : walls) {
      engine::SceneObject& wall = root.createChild("Wall");
      wall.transform().setPosition({w[0], 0});
      wall.add<engine::BoxCollider2D>().setSize(w[1]);
    }
    for (int i = 0; i < 50; ++i) {
      engine::SceneObject& ball = root.createChild("Ball");
      ball.transform().setPosition({-5.0f + static_cast<float>(i % 10), -3.0f + static_cast<float>(i / 10), 0});
      auto& circle = ball.add<engine::CircleCollider2D>();
      circle.setRadius(0.3f);
      circle.setBounciness(0.8f);
      ball.add<engine::RigidBody2D>().setVelocity({static_cast<float>(i % 7) - 3.0f, 2.0f});
    }
  });
  app.start("BenchPhysics2D");
  auto* world = engine::world().find("/World")->get<engine::PhysicsWorld2D>();
  for (int i = 0; i < 50; ++i) world->step(engine::Time::fixedDelta());  // into motion
  for (auto _ : state) world->step(engine::Time::fixedDelta());
}

// The maze in play: the ball rolling back and forth under the arrow keys,
// drawn every frame (software rendering).
void MazeRolling(benchmark::State& state, bool draw) {
  engine::AppOptions o = options();
  o.drawEveryFrame = draw;
  engine::App app(o);
  app.start("Game7_Maze");
  app.frame();
  engine::world().find("/Canvas")->get<game::Game7_Maze>()->Init(1);
  int frame = 0;
  for (auto _ : state) {
    engine::Input::setAxisOverride("Horizontal", (frame++ / 40) % 2 == 0 ? -1.0f : 1.0f);
    app.frame();
  }
  engine::Input::setAxisOverride("Horizontal", 0.0f);
}

// The breakout in play, easy mode: the ball flying through the bricks while
// the paddle follows it, drawn every frame (software rendering). The game
// restarts whenever it ends.
void BreakoutPlaying(benchmark::State& state, bool draw) {
  engine::AppOptions o = options();
  o.drawEveryFrame = draw;
  engine::App app(o);
  auto begin = [&] {
    engine::world().loadNow("Game6_Breakout");
    app.frame();
    auto* game = engine::world().find("/Field/Floor")->get<game::Game6_Breakout>();
    game->PlayMode(0);
    game->INIT->setActive(false);
    game->ball->get<game::Ball_script>()->Init();
    return game;
  };
  game::Game6_Breakout* game = begin();
  for (auto _ : state) {
    engine::SceneObject* ball = game->ball.get();
    if (!ball->activeSelf() || game->_STOP_GAME) {
      state.PauseTiming();
      game = begin();
      state.ResumeTiming();
      continue;
    }
    if (auto* paddle = game->paddle->get<engine::RigidBody2D>())
      paddle->teleport({std::clamp(ball->transform().position().x, -4.0f, 4.0f), -4.0f});
    app.frame();
  }
}

// The colours game in play: the help put away by a tap, a ball riding its
// belt while the three belts scroll and the figures bob.
void ColorsRiding(benchmark::State& state, bool draw) {
  engine::AppOptions o = options();
  o.drawEveryFrame = draw;
  engine::App app(o);
  app.start("Game12_Colors");
  app.frame();
  engine::Input::touchDown(0, {640.0f, 300.0f});
  app.frame();
  engine::Input::touchUp(0, {640.0f, 300.0f});
  app.frame();
  for (auto _ : state) app.frame();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = (std::filesystem::temp_directory_path() / "nubaro-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::perror("nubaro_bench: cannot make a temporary folder");
    return 1;
  }
  workFolder() = folder;
  engine::Log::setEcho(false);
  game::registerScenes();
  benchmark::RegisterBenchmark("StartToFirstDrawnFrame", StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ProgramStartHeadless", ProgramStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);
  benchmark::RegisterBenchmark("PeakMemoryVisitingEveryScene", PeakMemoryVisitingEveryScene)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("Frame/Game3_PaintNumbers/stroke_1920x1080", PaintStrokeFrame, 1920, 1080)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Frame/Game3_PaintNumbers/stroke_1280x720", PaintStrokeFrame, 1280, 720)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Physics2DStep50Bodies", Physics2DStep50Bodies)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game7_Maze/rolling/logic", MazeRolling, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game7_Maze/rolling/draw", MazeRolling, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game6_Breakout/playing/logic", BreakoutPlaying, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game6_Breakout/playing/draw", BreakoutPlaying, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game12_Colors/riding/logic", ColorsRiding, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/Game12_Colors/riding/draw", ColorsRiding, true)->Unit(benchmark::kMicrosecond);
  for (const std::string& name : engine::Scenes::names()) {
    benchmark::RegisterBenchmark(("Frame/" + name + "/logic").c_str(), SceneFrame, name, FrameDrawing::None)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Frame/" + name + "/draw").c_str(), SceneFrame, name, FrameDrawing::Whole)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Frame/" + name + "/changes").c_str(), SceneFrame, name, FrameDrawing::Changes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("SceneLoad/" + name + "/again").c_str(), SceneLoad, name, LoadFrom::Again, 1280, 720)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SceneLoad/" + name + "/cold").c_str(), SceneLoad, name, LoadFrom::Cold, 1280, 720)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SceneLoad/" + name + "/cold_2400x1080").c_str(), SceneLoad, name, LoadFrom::Cold, 2400, 1080)
        ->Unit(benchmark::kMillisecond);
    if (game::findGame(game::games(), name)) {
      benchmark::RegisterBenchmark(("SceneLoad/" + name + "/ahead").c_str(), SceneLoad, name, LoadFrom::Ahead, 1280, 720)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const char* scene : {"Game4_KidsPinball", "Game8_Guess", "Game9_Mole", "Game11_Characters", "Game12_Colors"}) {
    for (const float ratio : {1.0f, 2.0f}) {
      benchmark::RegisterBenchmark(("Phone/" + std::string(scene) + "/ratio" + std::to_string(static_cast<int>(ratio))).c_str(),
                                   PhoneFrame, scene, ratio)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const char* scene : {"Game4_KidsPinball", "Game11_Characters", "Game12_Colors"}) {
    for (const auto& [w, h] : {std::pair{3840, 2160}, std::pair{1170, 2532}}) {
      benchmark::RegisterBenchmark(("Large/" + std::string(scene) + "/" + std::to_string(w) + "x" + std::to_string(h)).c_str(),
                                   LargeFrame, scene, w, h)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(180);
    }
  }
  benchmark::RegisterBenchmark("Pinball/PhysicsStep", PinballInPlay, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Pinball/Draw3D", PinballInPlay, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Characters/Draw3D/spinning", CharactersSpinning)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(workFolder(), ec);
  return 0;
}
