// An automation script, as anyone may write one: every command with any
// arguments, headless, over the program's own scenes. Lines that would write
// files where the input says (shot, prefs) are left out, and so are inputs
// asking for long runs (a wait of an hour is a slow script, not a fault).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/store/resources.h"
#include "game/scenes.h"

namespace {

// Whether the script is one to run: no file-writing lines, nothing long.
bool runnable(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (++count > 64) return false;
    std::istringstream words(line);
    std::string first, word;
    words >> first;
    if (first == "shot" || first == "prefs") return false;
    const double most = first == "size" ? 1280 : 60;
    while (words >> word) {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && (!std::isfinite(v) || std::abs(v) > most)) return false;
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
