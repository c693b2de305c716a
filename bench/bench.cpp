// Benchmarks of the budgets: start to the first drawn frame, each scene's
// frame cost headless with and without drawing at 1280×720, scene loads,
// and peak memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "engine/app/app.h"
#include "engine/engine.h"
#include "game/scenes.h"

extern char** environ;

namespace {

engine::AppOptions options() {
  engine::AppOptions o;
  o.headless = true;
  o.seeded = true;
  o.seed = 1;
  return o;
}

long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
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
  const std::string script = "/tmp/nubaro-bench-start.txt";
  std::ofstream(script) << "frames 1\n";
  for (auto _ : state) {
    pid_t pid;
    const char* argv[] = {NUBARO_PROGRAM, "--headless", "--script", script.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, NUBARO_PROGRAM, &quiet, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&quiet);
  }
}

void SceneFrame(benchmark::State& state, std::string scene, bool draw) {
  engine::AppOptions o = options();
  o.drawEveryFrame = draw;
  engine::App app(o);
  if (!app.start(scene)) {
    state.SkipWithError("scene missing");
    return;
  }
  app.frames(120);  // past the opening animations
  for (auto _ : state) app.frame();
  state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

// A load and its first drawn frame: warm (pictures and sounds cached, as
// when playing again) or cold (everything read and decoded from disk).
void SceneLoad(benchmark::State& state, std::string scene, bool cold) {
  engine::App app(options());
  app.start(scene);
  app.frame();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      engine::Resources::clear();
      state.ResumeTiming();
    }
    engine::world().loadNow(scene);
    app.frame();
    app.draw();
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::setEcho(false);
  game::installServices();
  game::registerScenes();
  benchmark::RegisterBenchmark("StartToFirstDrawnFrame", StartToFirstDrawnFrame)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ProgramStartHeadless", ProgramStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);
  for (const std::string& name : engine::Scenes::names()) {
    benchmark::RegisterBenchmark(("Frame/" + name + "/logic").c_str(), SceneFrame, name, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Frame/" + name + "/draw").c_str(), SceneFrame, name, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("SceneLoad/" + name + "/warm").c_str(), SceneLoad, name, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SceneLoad/" + name + "/cold").c_str(), SceneLoad, name, true)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
