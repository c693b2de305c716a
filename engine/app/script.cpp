// The script runner: reads the lines one by one, checks each against its
// command's row and runs it, starting the app at the first command that
// needs it; counts the expectations that held and those that failed.

#include "engine/app/script.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/app/script_command.h"
#include "engine/engine.h"

namespace engine {

using namespace script;

ScriptRunner::ScriptRunner(AppOptions options, std::string startScene)
    : options_(std::move(options)), startScene_(std::move(startScene)) {
  options_.captureLog = true;
}

ScriptRunner::~ScriptRunner() = default;

// Creates and starts the app once; later calls find app_ set and return at once. The options and
// the first scene are read here, so set-up lines must have run before.
bool ScriptRunner::ensureStarted() {
  if (app_) return true;
  if (startFailed_) return false;
  app_ = std::make_unique<App>(options_);
  if (app_->prefsHeldElsewhere()) {
    *out_ << "cannot start: another running program holds the preferences folder\n";
    // app_ is already set when a start fails, so run() goes by this flag, not by app_, to end with
    // exit code 1.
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

// Advances the app by a fixed 1/60 s a frame, however long the frame really took, and ends early
// once a quit is requested. app_ must exist.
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

// Counts one check as passed or failed. A failure is printed with its line number and the script
// goes on.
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
    // A control that is missing or switched off counts as one failed expectation, and no touch is
    // sent.
    expectation(false, "a control to " + verb + " at " + path, why);
    return;
  }
  Input::touchDown(0, c);
  step(heldFrames);
  Input::touchUp(0, c);
  step();
}

// Plays one finger from press to lift, with a frame after each event so the app sees them apart.
// With moveFrames 3, a drag from x 0 to 30 visits 10, 20 and 30; with 0 there are no moves, which
// makes a tap.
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

// Checks one line against its command's row and runs it. The words must not be empty, since
// words[0] is read when no row matches; run() skips blank lines for that reason.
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
  // Optional parameters lower only the minimum: X, Y and an optional FINGER accept 2 or 3
  // arguments.
  const auto required = static_cast<size_t>(
      std::count_if(command->params.begin(), command->params.end(), [](const Param& p) { return !p.optional; }));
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
      // The options were handed to the app when it was created, so a set-up line after that is
      // refused as malformed.
      if (app_) {
        problem = std::string(command->name) + " must come before the first command that runs the app";
        return Outcome::Malformed;
      }
      command->run(*this, args);
      return Outcome::Ok;
    case Stage::Either:
      // Before the start the command runs without starting the app. Afterwards it takes the shared
      // path below, with its check for a quit.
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
    // Blank and comment lines count too, so the reported numbers match the script's own lines.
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
      // A malformed line ends the run at once, without the totals; the lines before it have
      // already taken effect.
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
  // A script in which no line started the app still starts it here, so a wrong scene name or a
  // held preferences folder is reported.
  if (!app_ && !startFailed_) ensureStarted();
  if (startFailed_) {
    // The failed start counts as one failure more than the expectations that failed.
    out << passed_ << " passed, " << (failed_ + 1) << " failed\n";
    out.flush();
    return 1;
  }
  out << passed_ << " passed, " << failed_ << " failed\n";
  out.flush();
  return failed_ > 0 ? 1 : 0;
}

}  // namespace engine
