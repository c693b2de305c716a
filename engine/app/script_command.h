#pragma once
// What the script runner's parts share (script.cpp runs the lines,
// script_parse.cpp splits and checks them, script_commands.cpp holds the
// command table, script_dump.cpp and script_monkey.cpp two of its commands'
// work): the kinds of arguments a command takes, when it may run, and a
// command's row. Only the runner's own files include it.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/app/script.h"

namespace engine::script {

// One frame of a script: 1/60 s.
constexpr double kFrame = 1.0 / 60.0;

// Seconds are checked (Kind::Seconds) before they get here: at most an hour.
inline int framesFor(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 60.0))); }

// The bounds of a script's numbers: a wait of more than an hour, a count of
// more than a million or a place a million pixels off screen is a slip of the
// keyboard, and refused with the line's number rather than run for days (or,
// past an int, not at all).
constexpr double kLongestSeconds = 3600;
constexpr double kLargestCount = 1000000;
constexpr double kFarthest = 1000000;

// What an argument must be.
enum class Kind {
  Word,     // any word ("quoted text" is one word)
  Number,   // a finite number
  Whole,    // a whole number
  Seconds,  // a number of seconds from 0 to kLongestSeconds
  Count,    // a whole number from 0 to kLargestCount (frames, events)
  Place,    // a position in pixels, at most kFarthest from the origin either way
  Pixels,   // a whole number of pixels from 64 to 8192
  Colour,   // six hexadecimal digits, RRGGBB
};

struct Param {
  const char* name;  // as the help line shows it: X, PATH, SECONDS
  Kind kind;
  bool optional = false;
};

inline Param word(const char* name) { return {name, Kind::Word}; }
inline Param number(const char* name) { return {name, Kind::Number}; }
inline Param whole(const char* name) { return {name, Kind::Whole}; }
inline Param seconds(const char* name) { return {name, Kind::Seconds}; }
inline Param count(const char* name) { return {name, Kind::Count}; }
inline Param place(const char* name) { return {name, Kind::Place}; }
inline Param optional(Param p) {
  p.optional = true;
  return p;
}

// When a command may come.
enum class Stage {
  SetUp,   // before the first command that runs the app
  Either,  // before the start or after it (scene)
  Run,     // starts the app first if it has not started
};

// Checks one argument against its kind and gives its value as a number
// (0 for words). Returns the problem, or an empty text.
std::string parseArgument(const Param& p, const std::string& text, double& value);

}  // namespace engine::script

namespace engine {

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
  std::vector<script::Param> params;
  script::Stage stage;
  std::string_view help;
  void (*run)(ScriptRunner& runner, const Args& args);

  size_t nameWords() const { return static_cast<size_t>(std::count(name.begin(), name.end(), ' ')) + 1; }
  std::string signature() const {
    std::string s(name);
    for (const script::Param& p : params) s += p.optional ? std::string(" [") + p.name + "]" : std::string(" ") + p.name;
    return s;
  }
};

}  // namespace engine
