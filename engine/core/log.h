#pragma once
// Diagnostics at two levels, information and error. Lines go to stderr and,
// when a capture buffer is on (headless runs), to a buffer that scripts and
// tests read back.
//
// While capturing, every error line also waits to be claimed. A test or a
// script that provokes an error on purpose claims it (`claim`, or the script's
// `expect logged`); an error line nobody claimed is a fault that fails the
// test (`expect noerrors` in a script).

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void write(LogLevel level, std::string text);

  template <class... Args>
  static void info(const Args&... args) {
    write(LogLevel::Info, join(args...));
  }
  template <class... Args>
  static void error(const Args&... args) {
    write(LogLevel::Error, join(args...));
  }

  // Capture: every line written from now on is also kept in memory.
  static void setCapture(bool on);
  // Lines kept since the last call to takeNew(); the buffer itself is kept for contains().
  static std::vector<LogLine> takeNew();
  // Whether any captured line contains the text.
  static bool contains(std::string_view text);
  static const std::vector<LogLine>& captured();
  static void clearCaptured();
  // Silence stderr (tests that provoke many errors on purpose).
  static void setEcho(bool on);

  // Claims every waiting error line that contains the text; true when there was one.
  static bool claim(std::string_view text);
  // The error lines captured and not claimed since the last call; they stop waiting.
  // clearCaptured() leaves them waiting.
  static std::vector<std::string> takeUnclaimedErrors();

  template <class... Args>
  static std::string join(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
};

}  // namespace engine
