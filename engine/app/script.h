#pragma once
// The automation mode: a script of one command a line drives the app, looks
// at it and checks it. See docs/scripts.md for the commands.
// Exit codes: 0 every expectation held, 1 one failed (or the app could not
// start), 2 a malformed line.

#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/app/app.h"

namespace engine {

class SceneObject;

class ScriptRunner {
 public:
  // `options` are the program's own; set-up lines may change them before the app starts.
  ScriptRunner(AppOptions options, std::string startScene);
  ~ScriptRunner();

  // Runs every line of the stream, acting on each as it arrives; returns the exit code.
  int run(std::istream& in, std::ostream& out);

  // Splits a line into words; "quoted text" is one word (\" and \\ escape). A
  // '#' outside quotes starts a comment. Returns nullopt on an unclosed quote.
  static std::optional<std::vector<std::string>> split(const std::string& line);

  // One line a command, from the command table: "NAME ARGUMENTS  what it does".
  static void printCommands(std::ostream& out);

 private:
  // The command table (script_commands.cpp): each row names a command, its arguments,
  // when it may run, its help line and what it does. Adding a command is
  // adding a row.
  struct Command;
  class Args;
  static const std::vector<Command>& commands();
  static const Command* lookUp(const std::vector<std::string>& words);

  enum class Outcome { Ok, Malformed, Stop };
  Outcome execute(const std::vector<std::string>& words, std::string& problem);
  bool ensureStarted();
  void step(int frames = 1);
  void expectation(bool ok, const std::string& what, const std::string& found);
  SceneObject* object(const std::string& path) const;
  std::string dump(const SceneObject& o) const;
  std::string dumpRoots() const;
  bool centreOf(const std::string& path, glm::vec2& centre, std::string& why) const;
  void press(const std::string& path, const std::string& verb, int heldFrames);
  void touch(int finger, glm::vec2 from, glm::vec2 to, int moveFrames);
  void monkey(int count, uint32_t seed);

  std::ostream* out_ = nullptr;  // where run() prints
  AppOptions options_;
  std::string startScene_;
  std::unique_ptr<App> app_;
  bool startFailed_ = false;
  int line_ = 0;
  int passed_ = 0, failed_ = 0;
};

}  // namespace engine
