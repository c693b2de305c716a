#include "engine/app/script.h"

#include "engine/app/focus_navigator.h"
#include "engine/app/screen_rect.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Seconds are checked (Kind::Seconds) before they get here: at most an hour.
int framesFor(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 60.0))); }

// The bounds of a script's numbers: a wait of more than an hour, a count of
// more than a million or a place a million pixels off screen is a slip of the
// keyboard, and refused with the line's number rather than run for days (or,
// past an int, not at all).
constexpr double kLongestSeconds = 3600;
constexpr double kLargestCount = 1000000;
constexpr double kFarthest = 1000000;

// What an argument must be.
enum class Kind {
  Word,    // any word ("quoted text" is one word)
  Number,  // a finite number
  Whole,   // a whole number
  Seconds, // a number of seconds from 0 to kLongestSeconds
  Count,   // a whole number from 0 to kLargestCount (frames, events)
  Place,   // a position in pixels, at most kFarthest from the origin either way
  Pixels,  // a whole number of pixels from 64 to 8192
  Colour,  // six hexadecimal digits, RRGGBB
};

struct Param {
  const char* name;  // as the help line shows it: X, PATH, SECONDS
  Kind kind;
  bool optional = false;
};

Param word(const char* name) { return {name, Kind::Word}; }
Param number(const char* name) { return {name, Kind::Number}; }
Param whole(const char* name) { return {name, Kind::Whole}; }
Param seconds(const char* name) { return {name, Kind::Seconds}; }
Param count(const char* name) { return {name, Kind::Count}; }
Param place(const char* name) { return {name, Kind::Place}; }
Param optional(Param p) {
  p.optional = true;
  return p;
}

// When a command may come.
enum class Stage {
  SetUp,   // before the first command that runs the app
  Either,  // before the start or after it (scene)
  Run,     // starts the app first if it has not started
};

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Checks one argument against its kind and gives its value as a number
// (0 for words). Returns the problem, or an empty text.
std::string parseArgument(const Param& p, const std::string& text, double& value) {
  value = 0;
  switch (p.kind) {
    case Kind::Word:
      return {};
    case Kind::Number:
      return parseNumber(text, value) ? std::string{} : "\"" + text + "\" is not a number";
    case Kind::Whole:
      if (!parseNumber(text, value) || value != std::floor(value) || std::abs(value) > 1e9)
        return "\"" + text + "\" is not a whole number";
      return {};
    case Kind::Seconds:
      if (!parseNumber(text, value) || value < 0 || value > kLongestSeconds)
        return "\"" + text + "\" is not a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestSeconds));
      return {};
    case Kind::Count:
      if (!parseNumber(text, value) || value != std::floor(value) || value < 0 || value > kLargestCount)
        return "\"" + text + "\" is not a whole number from 0 to " + std::to_string(static_cast<int>(kLargestCount));
      return {};
    case Kind::Place:
      if (!parseNumber(text, value) || std::abs(value) > kFarthest)
        return "\"" + text + "\" is not a place in pixels (at most " + std::to_string(static_cast<int>(kFarthest)) +
               " either way)";
      return {};
    case Kind::Pixels: {
      int side = 0;
      std::string problem = screenSideProblem(text, side);
      value = side;
      return problem;
    }
    case Kind::Colour: {
      const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                       });
      if (!hex) return "\"" + text + "\" is not a colour (six hexadecimal digits, RRGGBB)";
      value = static_cast<double>(std::stoul(text, nullptr, 16));
      return {};
    }
  }
  return {};
}

// "(x, y), d away", as a failed expect near reports the place it found.
std::string placeText(glm::vec3 at, float away) {
  std::ostringstream s;
  s << "(" << at.x << ", " << at.y << "), " << away << " away";
  return s.str();
}
}  // namespace

// The arguments of one line, checked against the command's parameters.
class ScriptRunner::Args {
 public:
  Args(std::vector<std::string> words, std::vector<double> values) : words_(std::move(words)), values_(std::move(values)) {}
  size_t count() const { return words_.size(); }
  bool has(size_t i) const { return i < words_.size(); }
  const std::string& word(size_t i) const { return words_[i]; }
  double number(size_t i) const { return values_[i]; }
  float real(size_t i) const { return static_cast<float>(values_[i]); }
  int whole(size_t i) const { return static_cast<int>(values_[i]); }
  glm::vec2 point(size_t i) const { return {real(i), real(i + 1)}; }

 private:
  std::vector<std::string> words_;
  std::vector<double> values_;
};

struct ScriptRunner::Command {
  std::string_view name;  // one word, or two: "expect near"
  std::vector<Param> params;
  Stage stage;
  std::string_view help;
  void (*run)(ScriptRunner& runner, const Args& args);

  size_t nameWords() const { return static_cast<size_t>(std::count(name.begin(), name.end(), ' ')) + 1; }
  std::string signature() const {
    std::string s(name);
    for (const Param& p : params) s += p.optional ? std::string(" [") + p.name + "]" : std::string(" ") + p.name;
    return s;
  }
};

// ---- the command table ----

const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
  using R = ScriptRunner;
  static const std::vector<Command> table = {
      // Set-up, before anything runs.
      {"size", {{"W", Kind::Pixels}, {"H", Kind::Pixels}}, Stage::SetUp,
       "the window or surface size in pixels (default 1280 720)",
       [](R& r, const Args& a) {
         r.options_.width = a.whole(0);
         r.options_.height = a.whole(1);
         r.options_.keepWindowPlace = false;  // a size asked for is neither replaced nor remembered
       }},
      {"seed", {whole("N")}, Stage::SetUp, "seeds the random generator",
       [](R& r, const Args& a) {
         r.options_.seeded = true;
         r.options_.seed = static_cast<uint32_t>(a.whole(0));
       }},
      {"language", {word("NAME")}, Stage::SetUp, "the device's language: English, Spanish or Portuguese",
       [](R& r, const Args& a) { r.options_.language = a.word(0); }},
      {"prefs", {word("DIR")}, Stage::SetUp, "the preferences folder (default: a fresh temporary one)",
       [](R& r, const Args& a) { r.options_.prefsDir = a.word(0); }},
      {"scene", {word("NAME")}, Stage::Either, "before the start: the first scene (default MainMenu); later: loads it",
       [](R& r, const Args& a) {
         if (!r.app_) {
           r.startScene_ = a.word(0);
           return;
         }
         Scenes::load(a.word(0));
         r.step();
       }},

      {"setting", {word("KEY"), number("VALUE")}, Stage::Run,
       "a number among the deployment settings, as if settings.json held it (ad_pause_seconds 0)",
       [](R&, const Args& a) { Settings::setNumber(a.word(0), a.number(1)); }},

      {"resize", {{"W", Kind::Pixels}, {"H", Kind::Pixels}}, Stage::Run,
       "the screen changes size in the middle of play (a phone turned, a window resized), then a frame",
       [](R& r, const Args& a) {
         if (SDL_Window* window = r.app_->window()) SDL_SetWindowSize(window, a.whole(0), a.whole(1));
         r.app_->resize(a.whole(0), a.whole(1));
         r.step();
       }},

      // Time and input.
      {"wait", {seconds("SECONDS")}, Stage::Run, "runs frames of 1/60 s for that long",
       [](R& r, const Args& a) { r.step(framesFor(a.number(0))); }},
      {"frames", {count("N")}, Stage::Run, "runs N frames", [](R& r, const Args& a) { r.step(a.whole(0)); }},
      {"down", {place("X"), place("Y"), optional(whole("FINGER"))}, Stage::Run, "a finger goes down, then a frame",
       [](R& r, const Args& a) {
         Input::touchDown(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"move", {place("X"), place("Y"), optional(whole("FINGER"))}, Stage::Run, "a finger moves, then a frame",
       [](R& r, const Args& a) {
         Input::touchMove(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"up", {place("X"), place("Y"), optional(whole("FINGER"))}, Stage::Run, "a finger lifts, then a frame",
       [](R& r, const Args& a) {
         Input::touchUp(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"cancel", {place("X"), place("Y"), optional(whole("FINGER"))}, Stage::Run,
       "a touch is cancelled, then a frame",
       [](R& r, const Args& a) {
         Input::touchCancel(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"tap", {place("X"), place("Y")}, Stage::Run, "down, a frame, up, a frame",
       [](R& r, const Args& a) { r.touch(0, a.point(0), a.point(0), 0); }},
      {"drag", {place("X1"), place("Y1"), place("X2"), place("Y2"), seconds("SECONDS"), optional(whole("FINGER"))},
       Stage::Run, "down, moves over the time, up",
       [](R& r, const Args& a) {
         r.touch(a.has(5) ? a.whole(5) : 0, a.point(0), a.point(2), std::max(1, framesFor(a.number(4))));
       }},
      {"click", {word("PATH")}, Stage::Run, "a tap on the centre of the control; a missing one fails",
       [](R& r, const Args& a) { r.press(a.word(0), "click", 1); }},
      {"hold", {word("PATH"), seconds("SECONDS")}, Stage::Run,
       "pointer down on the control's centre, frames pass, pointer up; a missing one fails",
       [](R& r, const Args& a) { r.press(a.word(0), "hold", std::max(1, framesFor(a.number(1)))); }},
      {"key", {word("NAME"), optional(seconds("SECONDS"))}, Stage::Run,
       "a key pressed (one frame by default) and released",
       [](R& r, const Args& a) {
         Input::keyPress(a.word(0));
         r.step(std::max(1, framesFor(a.has(1) ? a.number(1) : 0.0)));
         Input::keyRelease(a.word(0));
         r.step();
       }},
      {"axis", {word("NAME"), number("VALUE")}, Stage::Run, "sets a named axis until set again",
       [](R& r, const Args& a) {
         Input::setAxisOverride(a.word(0), a.real(1));
         r.step();
       }},
      {"tilt", {number("X"), number("Y"), number("Z")}, Stage::Run, "the device's acceleration, in g",
       [](R& r, const Args& a) {
         Input::setAcceleration({a.real(0), a.real(1), a.real(2)});
         r.step();
       }},
      {"type", {word("TEXT")}, Stage::Run, "typed text",
       [](R& r, const Args& a) {
         Input::typeText(a.word(0));
         r.step();
       }},
      {"monkey", {count("N"), optional(whole("SEED"))}, Stage::Run,
       "N random events (taps, drags, two fingers, cancels, keys, axes, tilts) at random frames",
       [](R& r, const Args& a) { r.monkey(a.whole(0), static_cast<uint32_t>(a.has(1) ? a.whole(1) : 1)); }},

      // Looking.
      {"shot", {word("FILE.png")}, Stage::Run, "draws and saves the screen",
       [](R& r, const Args& a) {
         if (!r.app_->saveScreenshot(a.word(0))) r.expectation(false, "a screenshot in " + a.word(0), "it could not be written");
       }},
      {"dump", {word("PATH")}, Stage::Run,
       "one JSON line describing the object (\"/\": the scene's top objects); a missing one fails",
       [](R& r, const Args& a) {
         if (a.word(0) == "/") {
           *r.out_ << r.dumpRoots() << "\n";
         } else if (SceneObject* o = r.object(a.word(0))) {
           *r.out_ << r.dump(*o) << "\n";
         } else {
           r.expectation(false, "an object to dump at " + a.word(0), "no such object");
         }
       }},
      {"scenes", {}, Stage::Run, "one JSON line: the names of the scenes there are",
       [](R& r, const Args&) { *r.out_ << nlohmann::json(Scenes::names()).dump() << "\n"; }},
      {"resources", {}, Stage::Run,
       "one JSON line: the resource paths asked for since the last resources, by the scene that asked",
       [](R& r, const Args&) { *r.out_ << nlohmann::json(Resources::takeAsked()).dump() << "\n"; }},
      {"log", {}, Stage::Run, "prints the log lines since the last log",
       [](R& r, const Args&) {
         for (const LogLine& l : Log::takeNew()) *r.out_ << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text << "\n";
       }},

      // Expectations.
      {"expect scene", {word("NAME")}, Stage::Run, "the active scene",
       [](R& r, const Args& a) {
         r.expectation(Scenes::activeName() == a.word(0), "scene " + a.word(0), "scene " + Scenes::activeName());
       }},
      {"expect active", {word("PATH")}, Stage::Run, "the object is active in the hierarchy",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         r.expectation(o && o->activeInHierarchy(), a.word(0) + " active", o ? "inactive" : "no such object");
       }},
      {"expect inactive", {word("PATH")}, Stage::Run, "the object is not active in the hierarchy",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         r.expectation(o && !o->activeInHierarchy(), a.word(0) + " inactive", o ? "active" : "no such object");
       }},
      {"expect text", {word("PATH"), word("TEXT")}, Stage::Run, "the text of a Text or an input field",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const Text* t = o ? o->get<Text>() : nullptr;
         const InputField* f = o ? o->get<InputField>() : nullptr;
         const std::string what = "text \"" + a.word(1) + "\" at " + a.word(0);
         if (!t && !f) {
           r.expectation(false, what, o ? "no text there" : "no such object");
           return;
         }
         const std::string has = t ? t->text() : f->text();
         r.expectation(has == a.word(1), what, "\"" + has + "\"");
       }},
      {"expect fill", {word("PATH"), number("VALUE"), optional(number("TOLERANCE"))}, Stage::Run,
       "an Image's fill amount (tolerance 0.001)",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const Image* img = o ? o->get<Image>() : nullptr;
         const std::string what = "fill " + a.word(1) + " at " + a.word(0);
         if (!img) {
           r.expectation(false, what, o ? "no image there" : "no such object");
           return;
         }
         const double tolerance = a.has(2) ? a.number(2) : 0.001;
         r.expectation(std::abs(img->fillAmount() - a.number(1)) <= tolerance, what, std::to_string(img->fillAmount()));
       }},
      {"expect near", {word("PATH"), place("X"), place("Y"), number("TOLERANCE")}, Stage::Run,
       "the object's world position is within TOLERANCE of (X, Y)",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const std::string what = a.word(0) + " within " + a.word(3) + " of (" + a.word(1) + ", " + a.word(2) + ")";
         if (!o) {
           r.expectation(false, what, "no such object");
           return;
         }
         const glm::vec3 p = o->transform().position();
         const float away = glm::length(glm::vec2(p) - a.point(1));
         r.expectation(away <= a.real(3), what, placeText(p, away));
       }},
      {"expect pixel", {place("X"), place("Y"), {"COLOUR", Kind::Colour}, number("TOLERANCE")}, Stage::Run,
       "the drawn screen's pixel, each of red, green and blue within TOLERANCE (0 to 255) of RRGGBB",
       [](R& r, const Args& a) {
         const std::string what = "pixel (" + a.word(0) + ", " + a.word(1) + ") of " + a.word(2);
         Renderer* renderer = r.app_->renderer();
         const int x = a.whole(0), y = a.whole(1);
         if (!renderer || x < 0 || y < 0 || x >= renderer->width() || y >= renderer->height()) {
           r.expectation(false, what, renderer ? "a point outside the screen" : "no screen");
           return;
         }
         r.app_->draw();
         uint8_t px[4] = {0, 0, 0, 0};
         // The middle of the screen pixel, on a target that may hold several pixels to one.
         const float k = renderer->pixelRatio();
         const int tx = std::min(renderer->pixelWidth() - 1, static_cast<int>((static_cast<float>(x) + 0.5f) * k));
         const int ty = std::min(renderer->pixelHeight() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) * k));
         const SDL_Rect one{tx, renderer->pixelHeight() - 1 - ty, 1, 1};
         if (SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) {
           r.expectation(false, what, std::string("an unreadable screen: ") + SDL_GetError());
           return;
         }
         const auto want = static_cast<uint32_t>(a.number(2));
         const int wanted[3] = {static_cast<int>((want >> 16) & 0xff), static_cast<int>((want >> 8) & 0xff),
                                static_cast<int>(want & 0xff)};
         bool close = true;
         for (int c = 0; c < 3; ++c) close = close && std::abs(px[c] - wanted[c]) <= a.number(3);
         std::ostringstream found;
         found << std::hex << std::setfill('0') << std::setw(2) << int{px[0]} << std::setw(2) << int{px[1]} << std::setw(2)
               << int{px[2]};
         r.expectation(close, what, found.str());
       }},
      {"expect gallery", {whole("N")}, Stage::Run,
       "the platform's gallery folder holds N pictures and nothing else, each a PNG of the screen's size",
       [](R& r, const Args& a) {
         const std::filesystem::path folder = platform().galleryFolder();
         int pictures = 0;
         std::string problem;
         std::error_code ec;
         for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
           const std::string name = entry.path().filename().string();
           SDL_Surface* s = entry.path().extension() == ".png" ? Texture::decode(entry.path().string()).surface : nullptr;
           if (!s) {
             problem = name + ", which is not a picture";
             continue;
           }
           const Renderer* screen = r.app_->renderer();
           if (screen && (s->w != screen->pixelWidth() || s->h != screen->pixelHeight())) {
             problem = name + " of " + std::to_string(s->w) + "x" + std::to_string(s->h);
           }
           SDL_FreeSurface(s);
           ++pictures;
         }
         r.expectation(pictures == a.whole(0) && problem.empty(), a.word(0) + " pictures in " + folder.string(),
                       std::to_string(pictures) + (problem.empty() ? "" : ", and " + problem));
       }},
      {"expect pref", {word("KEY"), word("VALUE")}, Stage::Run, "the preferences store holds VALUE under KEY",
       [](R& r, const Args& a) {
         // A key holds either an int or a text; both compare as written.
         const std::string has = Prefs::valueAsText(a.word(0)).value_or("no such key");
         r.expectation(has == a.word(1), "pref " + a.word(0) + " = " + a.word(1), has);
       }},
      {"pref", {word("KEY"), whole("VALUE")}, Stage::Run, "sets a whole number in the preferences store (a grown-ups' setting)",
       [](R&, const Args& a) { Prefs::setInt(a.word(0), a.whole(1)); }},
      {"expect focused", {word("PATH")}, Stage::Run, "the keys' highlight is shown and rests on the object",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         SceneObject* on = FocusNavigator::focused();
         const std::string found = !FocusNavigator::shown() ? "no highlight" : (on ? on->path() : "nothing");
         r.expectation(o && FocusNavigator::shown() && on == o, "highlight on " + a.word(0), o ? found : "no such object");
       }},
      {"expect nopref", {word("KEY")}, Stage::Run, "the preferences store has no KEY",
       [](R& r, const Args& a) { r.expectation(!Prefs::hasKey(a.word(0)), "no pref " + a.word(0), "it is set"); }},
      {"expect logged", {word("TEXT")}, Stage::Run, "some log line contains the text; error lines with it are claimed",
       [](R& r, const Args& a) {
         Log::claim(a.word(0));
         r.expectation(Log::contains(a.word(0)), "a log line with \"" + a.word(0) + "\"", "none");
       }},
      {"claim", {word("TEXT")}, Stage::Run,
       "claims the error lines logged so far that contain the text, if there are any (a storm may or may not provoke them)",
       [](R&, const Args& a) { Log::claim(a.word(0)); }},
      {"expect noerrors", {}, Stage::Run, "no error line was logged that an expect logged has not claimed",
       [](R& r, const Args&) {
         const std::vector<std::string> errors = Log::takeUnclaimedErrors();
         r.expectation(errors.empty(), "no unclaimed error line",
                       errors.empty() ? "" : std::to_string(errors.size()) + ", the first \"" + errors.front() + "\"");
       }},
      {"expect played", {word("CLIP")}, Stage::Run, "a sound of that name was played",
       [](R& r, const Args& a) {
         const auto& plays = playLog();
         const bool found = std::any_of(plays.begin(), plays.end(), [&](const PlayRecord& p) { return p.clip == a.word(0); });
         r.expectation(found, "clip " + a.word(0) + " played", std::to_string(plays.size()) + " other plays");
       }},
      {"expect opened", {word("URL")}, Stage::Run, "a link was opened",
       [](R& r, const Args& a) {
         const auto& links = openedLinks();
         r.expectation(std::find(links.begin(), links.end(), a.word(0)) != links.end(), "link " + a.word(0) + " opened",
                       std::to_string(links.size()) + " other links");
       }},
      {"expect state", {word("PATH"), word("STATE")}, Stage::Run, "the object's animation player plays (or holds) that state",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const std::string what = a.word(0) + " in state " + a.word(1);
         const Animator* anim = o ? o->get<Animator>() : nullptr;
         if (!anim) {
           r.expectation(false, what, o ? "no animation player" : "no such object");
           return;
         }
         r.expectation(anim->currentState() == a.word(1), what,
                       anim->currentState().empty() ? "no state" : anim->currentState());
       }},
      {"expect children", {word("PATH"), whole("N")}, Stage::Run, "the object has N active children",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const std::string what = a.word(0) + " with " + a.word(1) + " active children";
         if (!o) {
           r.expectation(false, what, "no such object");
           return;
         }
         int active = 0;
         for (const auto& ch : o->children()) active += ch->activeSelf() ? 1 : 0;
         r.expectation(active == a.whole(1), what, std::to_string(active));
       }},
  };
  return table;
}

const ScriptRunner::Command* ScriptRunner::lookUp(const std::vector<std::string>& words) {
  const Command* best = nullptr;
  for (const Command& c : commands()) {
    const size_t n = c.nameWords();
    if (words.size() < n) continue;
    std::string name = words[0];
    for (size_t i = 1; i < n; ++i) name += " " + words[i];
    if (name == c.name && (!best || n > best->nameWords())) best = &c;
  }
  return best;
}

void ScriptRunner::printCommands(std::ostream& out) {
  size_t width = 0;
  for (const Command& c : commands()) width = std::max(width, c.signature().size());
  for (const Command& c : commands()) {
    out << "  " << std::left << std::setw(static_cast<int>(width)) << c.signature() << "  " << c.help
        << (c.stage == Stage::SetUp ? ", before anything runs" : "") << "\n";
  }
}

// ---- the runner ----

ScriptRunner::ScriptRunner(AppOptions options, std::string startScene)
    : options_(std::move(options)), startScene_(std::move(startScene)) {
  options_.captureLog = true;
}

ScriptRunner::~ScriptRunner() = default;

std::optional<std::vector<std::string>> ScriptRunner::split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size()) {
        const char n = line[++i];
        cur += n == 'n' ? '\n' : n;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == '#' && !inWord) {
      break;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(cur));
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(std::move(cur));
  return words;
}

bool ScriptRunner::ensureStarted() {
  if (app_) return true;
  if (startFailed_) return false;
  app_ = std::make_unique<App>(options_);
  if (app_->prefsHeldElsewhere()) {
    *out_ << "cannot start: another running program holds the preferences folder\n";
    startFailed_ = true;
    return false;
  }
  if (!app_->start(startScene_)) {
    *out_ << "cannot start: no scene named " << startScene_ << "\n";
    startFailed_ = true;
    return false;
  }
  return true;
}

void ScriptRunner::step(int frames) {
  for (int i = 0; i < frames && !quitRequested(); ++i) {
    const auto began = std::chrono::steady_clock::now();
    app_->frame(kFrame);
    if (!options_.headless) {
      // In a window the script plays at the speed a person would see.
      std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
    }
  }
}

SceneObject* ScriptRunner::object(const std::string& path) const { return world().find(path); }

void ScriptRunner::expectation(bool ok, const std::string& what, const std::string& found) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  *out_ << "FAIL line " << line_ << ": expected " << what << ", found " << found << "\n";
}

bool ScriptRunner::centreOf(const std::string& path, glm::vec2& centre, std::string& why) const {
  SceneObject* o = object(path);
  if (!o) {
    why = "no object " + path;
    return false;
  }
  if (!o->activeInHierarchy()) {
    why = path + " is switched off";
    return false;
  }
  if (auto* rt = o->get<RectTransform>()) {
    centre = rt->screenRect().center();
  } else {
    centre = glm::vec2(o->transform().position());
  }
  return true;
}

void ScriptRunner::press(const std::string& path, const std::string& verb, int heldFrames) {
  glm::vec2 c;
  std::string why;
  if (!centreOf(path, c, why)) {
    expectation(false, "a control to " + verb + " at " + path, why);
    return;
  }
  Input::touchDown(0, c);
  step(heldFrames);
  Input::touchUp(0, c);
  step();
}

void ScriptRunner::touch(int finger, glm::vec2 from, glm::vec2 to, int moveFrames) {
  Input::touchDown(finger, from);
  step();
  for (int k = 1; k <= moveFrames; ++k) {
    Input::touchMove(finger, from + (to - from) * (static_cast<float>(k) / static_cast<float>(moveFrames)));
    step();
  }
  Input::touchUp(finger, to);
  step();
}

std::string ScriptRunner::dump(const SceneObject& o) const {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  const glm::vec3 p = o.transform().position();
  j["position"] = {p.x, p.y, p.z};
  // World rotation as angles in degrees about x, y and z (z turns a picture on the screen).
  const glm::vec3 turn = glm::degrees(glm::eulerAngles(o.transform().rotation()));
  j["rotation"] = {turn.x, turn.y, turn.z};
  const glm::vec3 scale = o.transform().lossyScale();
  j["scale"] = {scale.x, scale.y, scale.z};
  if (const std::optional<Rect> r = screenRectOf(o)) j["rect"] = {r->x, r->y, r->width, r->height};
  if (auto* t = o.get<Text>()) j["text"] = t->text();
  if (auto* img = o.get<Image>()) {
    j["picture"] = img->spriteName();
    j["fill"] = img->fillAmount();
  } else if (auto* raw = o.get<RawImage>()) {
    j["picture"] = raw->textureName();
  } else if (auto* mesh = o.get<MeshRenderer3D>()) {
    if (mesh->texture()) j["picture"] = mesh->texture()->name();
    const Color c = mesh->color();
    j["color"] = {c.r, c.g, c.b, c.a};
  }
  if (auto* g = o.get<Graphic>()) {
    const Color c = g->color();
    j["color"] = {c.r, c.g, c.b, c.a};
  }
  if (auto* b = o.get<Button>()) j["buttonEnabled"] = b->interactable();
  if (auto* anim = o.get<Animator>()) j["state"] = anim->currentState();
  j["children"] = nlohmann::json::array();
  for (const auto& ch : o.children()) j["children"].push_back(ch->name());
  j["components"] = nlohmann::json::array();
  for (const auto& c : o.components()) {
    const Behaviour& component = *c;
    j["components"].push_back(typeName(typeid(component)));
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ScriptRunner::dumpRoots() const {
  nlohmann::json j;
  j["path"] = "/";
  j["scene"] = Scenes::activeName();
  j["children"] = nlohmann::json::array();
  for (const auto& root : world().scene().top().children()) j["children"].push_back(root->name());
  // Objects kept across scene loads (a shown ad's card) are found from "/" too.
  for (const auto& kept : world().persistent().children()) j["children"].push_back(kept->name());
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ScriptRunner::monkey(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto anywhere = [&]() {
    return glm::vec2(static_cast<float>(pick(std::max(1, Screen::width()))), static_cast<float>(pick(std::max(1, Screen::height()))));
  };
  static const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Return", "Backspace"};
  for (int i = 0; i < count && !quitRequested(); ++i) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const glm::vec2 at = anywhere();
        Input::touchDown(0, at);
        step();
        Input::touchUp(0, at);
        break;
      }
      case 4:
      case 5: {
        glm::vec2 a = anywhere();
        const glm::vec2 b = anywhere();
        const int n = 2 + pick(20);
        Input::touchDown(0, a);
        step();
        for (int k = 1; k <= n; ++k) {
          Input::touchMove(0, a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
          step();
        }
        Input::touchUp(0, b);
        break;
      }
      case 6: {
        const glm::vec2 a = anywhere(), b = anywhere();
        Input::touchDown(1, a);
        Input::touchDown(2, b);
        step();
        Input::touchMove(1, anywhere());
        Input::touchMove(2, anywhere());
        step(1 + pick(5));
        Input::touchUp(2, b);
        Input::touchUp(1, a);
        break;
      }
      case 7: {
        const glm::vec2 a = anywhere();
        Input::touchDown(0, a);
        step(1 + pick(5));
        Input::touchCancel(0, anywhere());
        break;
      }
      case 8: {
        const char* k = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        Input::keyPress(k);
        step(1 + pick(10));
        Input::keyRelease(k);
        break;
      }
      default:
        if (pick(2) == 0) {
          Input::setAxisOverride(pick(2) ? "Horizontal" : "Vertical", static_cast<float>(pick(201) - 100) / 100.0f);
        } else {
          Input::setAcceleration({static_cast<float>(pick(201) - 100) / 100.0f, static_cast<float>(pick(201) - 100) / 100.0f, -1.0f});
        }
        break;
    }
    step(1 + pick(10));
  }
  Input::setAxisOverride("Horizontal", 0);
  Input::setAxisOverride("Vertical", 0);
  step(2);
}

ScriptRunner::Outcome ScriptRunner::execute(const std::vector<std::string>& words, std::string& problem) {
  const Command* command = lookUp(words);
  if (!command) {
    if (words[0] != "expect") {
      problem = "unknown command \"" + words[0] + "\"";
    } else {
      problem = words.size() < 2 ? "expect needs what to check" : "unknown expectation \"" + words[1] + "\"";
    }
    return Outcome::Malformed;
  }

  // The arguments are checked before anything runs.
  const std::vector<std::string> given(words.begin() + static_cast<long>(command->nameWords()), words.end());
  const auto required = static_cast<size_t>(std::count_if(command->params.begin(), command->params.end(),
                                                          [](const Param& p) { return !p.optional; }));
  const size_t most = command->params.size();
  if (given.size() < required || given.size() > most) {
    problem = std::string(command->name) + " takes " +
              (required == most ? std::to_string(most) : std::to_string(required) + " to " + std::to_string(most)) +
              " arguments, got " + std::to_string(given.size());
    return Outcome::Malformed;
  }
  std::vector<double> values(given.size());
  for (size_t i = 0; i < given.size(); ++i) {
    problem = parseArgument(command->params[i], given[i], values[i]);
    if (!problem.empty()) return Outcome::Malformed;
  }
  const Args args(given, std::move(values));

  switch (command->stage) {
    case Stage::SetUp:
      if (app_) {
        problem = std::string(command->name) + " must come before the first command that runs the app";
        return Outcome::Malformed;
      }
      command->run(*this, args);
      return Outcome::Ok;
    case Stage::Either:
      if (!app_) {
        command->run(*this, args);
        return Outcome::Ok;
      }
      break;
    case Stage::Run:
      if (!ensureStarted()) return Outcome::Stop;
      break;
  }
  command->run(*this, args);
  if (quitRequested()) {
    *out_ << "the app quit\n";
    return Outcome::Stop;
  }
  return Outcome::Ok;
}

int ScriptRunner::run(std::istream& in, std::ostream& out) {
  out_ = &out;
  std::string text;
  bool stopped = false;
  while (!stopped && std::getline(in, text)) {
    ++line_;
    auto words = split(text);
    std::string problem;
    Outcome outcome = Outcome::Ok;
    if (!words) {
      problem = "a quote is not closed";
      outcome = Outcome::Malformed;
    } else if (!words->empty()) {
      outcome = execute(*words, problem);
    }
    if (outcome == Outcome::Malformed) {
      out << "line " << line_ << ": " << problem << "\n";
      out.flush();
      return 2;
    }
    if (outcome == Outcome::Stop) stopped = true;
    out.flush();
  }
  if (in.bad()) {  // a folder, a read error: not an empty script
    out << "line " << line_ + 1 << ": the script cannot be read\n";
    out.flush();
    return 2;
  }
  if (!app_ && !startFailed_) ensureStarted();
  if (startFailed_) {
    out << passed_ << " passed, " << (failed_ + 1) << " failed\n";
    out.flush();
    return 1;
  }
  out << passed_ << " passed, " << failed_ << " failed\n";
  out.flush();
  return failed_ > 0 ? 1 : 0;
}

}  // namespace engine
