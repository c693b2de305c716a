// An automation script, as anyone may write one: every command with any
// arguments, headless, over the program's own scenes. Lines that would write
// files where the input says (shot, prefs) are left out, and so are inputs
// asking for long runs (a wait of an hour is a slow script, not a fault);
// places and every other number go through whole, as the script checks them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/store/resources.h"
#include "game/scenes.h"

namespace {

// The argument of each command that says how long it runs (seconds, frames
// or events), by its place after the command's name, and the most of it run.
struct Duration {
  std::string_view command;
  size_t argument;
};
constexpr Duration kDurations[] = {{"wait", 1}, {"frames", 1}, {"drag", 5}, {"hold", 2}, {"key", 2}, {"monkey", 1}};
constexpr double kLongest = 60;

// Whether the script is one to run: no file-writing lines, nothing long, a
// screen no larger than a laptop's.
bool runnable(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (++count > 64) return false;
    const auto words = engine::ScriptRunner::split(line);
    if (!words || words->empty()) continue;
    const std::string& first = words->front();
    if (first == "shot" || first == "prefs") return false;
    for (size_t i = 1; i < words->size(); ++i) {
      double most = -1;  // no bound of its own
      if ((first == "size" || first == "resize") && i <= 2) most = 1280;
      for (const Duration& d : kDurations) {
        if (first == d.command && i == d.argument) most = kLongest;
      }
      if (most < 0) continue;
      char* end = nullptr;
      const double v = std::strtod((*words)[i].c_str(), &end);
      if (end != (*words)[i].c_str() && !(v <= most)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEcho(false);
  game::registerScenes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!runnable(text)) return -1;
  engine::AppOptions options;
  options.headless = true;
  options.installServices = game::installServices;
  options.resources = engine::Resources::find(engine::Resources::programDir()).found;
  std::istringstream in(text);
  std::ostringstream out;
  {
    engine::ScriptRunner runner(options, "MainMenu");
    runner.run(in, out);
  }
  engine::Log::clearCaptured();
  engine::Log::takeUnclaimedErrors();
  return 0;
}
