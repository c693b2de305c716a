// nubaro: the desktop program. Opens the collection in a window, or runs an
// automation script (--script FILE, or - for standard input), headless or in a window.
//
// Exit codes: 0 done, 1 the program could not do what was asked (no resources
// found, a script's check failed, standard output could not be written),
// 2 a bad command line (an unknown option, language or scene, a missing value
// or folder) or a malformed script line.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <strings.h>

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/resources.h"
#include "engine/store/settings.h"
#include "game/catalogue.h"
#include "game/scenes.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr std::array<const char*, 3> kLanguages = {"English", "Spanish", "Portuguese"};

void usage(std::ostream& out) {
  out << "usage: nubaro [--headless] [--script FILE|-] [--scene NAME] [--size W H] [--fullscreen]\n"
         "              [--prefs DIR] [--resources DIR] [--seed N] [--language English|Spanish|Portuguese]\n"
         "       nubaro --version | --scenes | --help\n";
}

void help() {
  usage(std::cout);
  std::cout << "\nOpens the games in a window, or plays a script of taps, waits, screenshots and checks.\n\n"
               "  --headless         no window and no sound, with a fresh preferences folder removed\n"
               "                     afterwards; without --script: start, play 60 frames (one second), exit 0\n"
               "  --script FILE|-    play the script in FILE (- reads standard input line by line); exit 1\n"
               "                     when a check fails, 2 when a line is malformed\n"
               "  --scene NAME       start in that scene instead of the main menu (--scenes lists them)\n"
               "  --size W H         the window's size in pixels (64 to 8192 each); without it the window\n"
               "                     opens at its last size and place, else at most nine tenths of the\n"
               "                     screen, 16:9 (1280x720 where that fits)\n"
               "  --fullscreen       start full screen (F11 switches it on and off)\n"
               "  --prefs DIR        keep the preferences in DIR instead of ~/.local/share/Tolvimar/Nubaro\n"
               "  --resources DIR    take the pictures and sounds from DIR instead of the folder found from\n"
               "                     the program's own (resources/ beside it, or ../share/nubaro)\n"
               "  --seed N           seed the random choices with the whole number N, to repeat a run\n"
               "  --language NAME    English, Spanish or Portuguese instead of the computer's language\n"
               "                     (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
               "  --version          print the version and exit\n"
               "  --scenes           print the main menu and every game of this build, one a line, and exit\n"
               "  --help, -h         print this help and exit\n"
               "\nExit status: 0 done, 1 resources not found, a script's check failed or standard output\n"
               "could not be written, 2 a bad command line or a malformed script line.\n";
  std::cout << "\nA script has one command a line (positions in screen pixels, origin bottom-left):\n";
  engine::ScriptRunner::printCommands(std::cout);
}

// Everything printed on standard output must have reached it: a full disk or
// a closed pipe turns a success into exit code 1, with a line saying so.
int finish(int code) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0) return code;
  std::cerr << "nubaro: cannot write to standard output: " << std::strerror(errno) << "\n";
  return code == 0 ? 1 : code;
}

// The resource folder: the one given (which must be a folder of the
// program's resources, with its settings.json), else the one found from the
// program's own folder. nullopt, after one line, with the exit code: 2 for a
// bad --resources, 1 when none was found.
std::optional<std::filesystem::path> resourceFolder(const std::filesystem::path& given, int& code) {
  std::error_code ec;
  if (!given.empty()) {
    code = kBadCommandLine;
    if (!std::filesystem::is_directory(given, ec)) {
      std::cerr << "nubaro: --resources: no folder at " << given.string() << "\n";
      return std::nullopt;
    }
    if (const std::string problem = engine::Resources::folderProblem(given); !problem.empty()) {
      std::cerr << "nubaro: --resources: " << problem << "\n";
      return std::nullopt;
    }
    return given;
  }
  const engine::ResourceSearch search = engine::Resources::find(engine::Resources::programDir());
  if (search.found.empty()) {
    std::cerr << "nubaro: no resources folder: " << search.lookedIn() << "\n";
    code = 1;
    return std::nullopt;
  }
  return search.found;
}

// One of the languages the games speak, in the case they are written with.
std::optional<std::string> knownLanguage(const std::string& name) {
  for (const char* language : kLanguages) {
    if (strcasecmp(name.c_str(), language) == 0) return language;
  }
  return std::nullopt;
}

bool parseInt(const char* s, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (!end || end == s || *end != '\0' || errno != 0 || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::AppOptions options;
  options.headless = false;
  options.programName = "Nubaro";
  options.publisher = "Tolvimar";
#ifndef __EMSCRIPTEN__
  options.keepWindowPlace = true;  // a web page's canvas is the page's to size
#endif
  std::string script;
  std::string scene = "MainMenu";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "nubaro: " << a << " needs " << what << "\n";
        std::exit(kBadCommandLine);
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
      if (options.resources.empty()) {
        std::cerr << "nubaro: --resources needs a folder\n";
        return kBadCommandLine;
      }
    } else if (a == "--language") {
      const std::string name = value("a language");
      const std::optional<std::string> language = knownLanguage(name);
      if (!language) {
        std::cerr << "nubaro: unknown language " << name << " (English, Spanish or Portuguese)\n";
        return kBadCommandLine;
      }
      options.language = *language;
    } else if (a == "--seed") {
      int s = 0;
      if (!parseInt(value("a number"), s)) {
        std::cerr << "nubaro: --seed needs a whole number\n";
        return kBadCommandLine;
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
        return kBadCommandLine;
      }
      options.width = w;
      options.height = h;
      options.keepWindowPlace = false;  // a size asked for is neither replaced nor remembered
    } else if (a == "--scenes") {
      // The menu and every game this build has, one a line (for the window probe).
      std::cout << "MainMenu\n";
      for (const game::GameEntry& g : game::games()) {
        if (g.built()) std::cout << g.scene << "\n";
      }
      return finish(0);
    } else if (a == "--version") {
      std::cout << "nubaro " << NUBARO_VERSION << "\n";
      return finish(0);
    } else if (a == "--help" || a == "-h") {
      help();
      return finish(0);
    } else {
      std::cerr << "nubaro: unknown option " << a << "\n";
      usage(std::cerr);
      return kBadCommandLine;
    }
  }

  game::registerScenes();
  if (!engine::Scenes::has(scene)) {
    std::cerr << "nubaro: unknown scene " << scene << " (nubaro --scenes lists them)\n";
    return kBadCommandLine;
  }

  int code = 0;
  const std::optional<std::filesystem::path> resources = resourceFolder(options.resources, code);
  if (!resources) return code;
  options.resources = *resources;
  // An installed package leaves its fonts to Debian's font packages; a font
  // not there either is drawn with the system's own sans-serif.
  options.fontFolders = {NUBARO_SYSTEM_FONTS};
  options.fontPackage = NUBARO_FONT_PACKAGE;
  // A window reads what grown-ups set over the shipped settings; headless runs
  // (tests, automation) stay with the resources' own.
  if (!options.headless) options.settingsOverrides = engine::Settings::desktopOverrides(NUBARO_SYSCONFDIR);

  options.installServices = game::installServices;

  if (!script.empty()) {
    engine::ScriptRunner runner(options, scene);
    if (script == "-") return finish(runner.run(std::cin, std::cout));
    std::ifstream in(script);
    if (!in) {
      std::cerr << "nubaro: cannot read script " << script << "\n";
      return kBadCommandLine;
    }
    return finish(runner.run(in, std::cout));
  }

  engine::App app(options);
  if (app.prefsHeldElsewhere()) {
    std::cerr << "nubaro: Nubaro is already running on these preferences; this one stops\n";
    return 1;
  }
  if (!app.start(scene)) return 1;
  if (app.headless()) {  // a start-up check: one second of play, then exit
    app.frames(60);
    return finish(0);
  }
  app.runWindow();
  return finish(0);
}
