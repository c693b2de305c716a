// nubaro: the desktop program. Opens the collection in a window, or runs an
// automation script (--script FILE, or - for standard input), headless or in a window.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/store/resources.h"
#include "engine/store/settings.h"
#include "game/catalogue.h"
#include "game/scenes.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: nubaro [--headless] [--script FILE|-] [--scene NAME] [--size W H] [--fullscreen]\n"
         "              [--prefs DIR] [--resources DIR] [--seed N] [--language English|Spanish|Portuguese]\n"
         "       nubaro --version | --scenes | --help\n";
}

// The resource folder: the one given, else the one found from the program's
// own folder. Empty, after one line saying where it looked, when there is none.
std::filesystem::path resourceFolder(const std::filesystem::path& given) {
  std::error_code ec;
  if (!given.empty()) {
    if (std::filesystem::is_directory(given, ec)) return given;
    std::cerr << "nubaro: no resources folder at " << given.string() << "\n";
    return {};
  }
  const engine::ResourceSearch search = engine::Resources::find(engine::Resources::programDir());
  if (search.found.empty()) std::cerr << "nubaro: no resources folder: " << search.lookedIn() << "\n";
  return search.found;
}

void help() {
  usage(std::cout);
  std::cout << "\n--headless without --script starts the scene without a window, plays 60 frames\n"
               "(one second) and exits 0: a check that the program and its resources start.\n";
  std::cout << "\nA script has one command a line (positions in screen pixels, origin bottom-left):\n";
  engine::ScriptRunner::printCommands(std::cout);
}

bool parseInt(const char* s, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end != '\0' || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::AppOptions options;
  options.headless = false;
  std::string script;
  std::string scene = "MainMenu";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "nubaro: " << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--script") {
      script = value("a file, or - for standard input");
    } else if (a == "--scene") {
      scene = value("a scene name");
    } else if (a == "--prefs") {
      options.prefsDir = value("a folder");
    } else if (a == "--resources") {
      options.resources = value("a folder");
    } else if (a == "--language") {
      options.language = value("a language");
    } else if (a == "--seed") {
      int s = 0;
      if (!parseInt(value("a number"), s)) {
        std::cerr << "nubaro: --seed needs a whole number\n";
        return 2;
      }
      options.seeded = true;
      options.seed = static_cast<uint32_t>(s);
    } else if (a == "--size") {
      int w = 0, h = 0;
      const char* ws = value("a width and a height");
      const char* hs = value("a height");
      std::string problem = engine::screenSideProblem(ws, w);
      if (problem.empty()) problem = engine::screenSideProblem(hs, h);
      if (!problem.empty()) {
        std::cerr << "nubaro: --size: " << problem << "\n";
        return 2;
      }
      options.width = w;
      options.height = h;
    } else if (a == "--scenes") {
      // The menu and every game this build has, one a line (for the window probe).
      std::cout << "MainMenu\n";
      for (const game::GameEntry& g : game::games()) {
        if (g.built()) std::cout << g.scene << "\n";
      }
      return 0;
    } else if (a == "--version") {
      std::cout << "nubaro " << NUBARO_VERSION << "\n";
      return 0;
    } else if (a == "--help" || a == "-h") {
      help();
      return 0;
    } else {
      std::cerr << "nubaro: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }

  options.resources = resourceFolder(options.resources);
  if (options.resources.empty()) return 1;
  // An installed package leaves its fonts to Debian's font packages.
  options.fontFolders = {NUBARO_SYSTEM_FONTS};
  // A window reads what grown-ups set over the shipped settings; headless runs
  // (tests, automation) stay with the resources' own.
  if (!options.headless) options.settingsOverrides = engine::Settings::desktopOverrides(NUBARO_SYSCONFDIR);

  options.installServices = game::installServices;
  game::registerScenes();

  if (!script.empty()) {
    engine::ScriptRunner runner(options, scene);
    if (script == "-") return runner.run(std::cin, std::cout);
    std::ifstream in(script);
    if (!in) {
      std::cerr << "nubaro: cannot read script " << script << "\n";
      return 2;
    }
    return runner.run(in, std::cout);
  }

  engine::App app(options);
  if (app.prefsHeldElsewhere()) {
    std::cerr << "nubaro: Nubaro is already running on these preferences; this one stops\n";
    return 1;
  }
  if (!app.start(scene)) return 1;
  if (app.headless()) {  // a start-up check: one second of play, then exit
    app.frames(60);
    return 0;
  }
  app.runWindow();
  return 0;
}
