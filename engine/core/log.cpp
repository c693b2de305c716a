/*
 * Keeps the log's state in one function-local static, created at first use. An error written while
 * capturing goes to two lists: the captured lines, which takeNew() walks with an index and
 * contains() searches, and the unclaimed errors, which claim() and takeUnclaimedErrors() empty
 * without touching the first list.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
  bool capture = false;
  bool echo = true;
  std::vector<LogLine> lines;
  size_t firstNew = 0;
  std::vector<std::string> unclaimed;  // error lines waiting to be claimed
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::write(LogLevel level, std::string text) {
  LogState& s = state();
  if (s.echo) {
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info] ", text.c_str());
  }
  if (!s.capture) return;
  // Copied here because the next line moves the text away.
  if (level == LogLevel::Error) s.unclaimed.push_back(text);
  s.lines.push_back({level, std::move(text)});
}

void Log::setCapture(bool on) { state().capture = on; }
void Log::setEcho(bool on) { state().echo = on; }

std::vector<LogLine> Log::takeNew() {
  LogState& s = state();
  // firstNew is the index of the first line not yet handed out: after 5 lines taken and 2 more
  // written it is 5, and the copy holds those 2.
  std::vector<LogLine> out(s.lines.begin() + static_cast<long>(s.firstNew), s.lines.end());
  s.firstNew = s.lines.size();
  return out;
}

bool Log::contains(std::string_view text) {
  for (const LogLine& line : state().lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

const std::vector<LogLine>& Log::captured() { return state().lines; }

bool Log::claim(std::string_view text) {
  return std::erase_if(state().unclaimed, [&](const std::string& line) { return line.find(text) != std::string::npos; }) > 0;
}

std::vector<std::string> Log::takeUnclaimedErrors() { return std::exchange(state().unclaimed, {}); }

void Log::clearCaptured() {
  state().lines.clear();
  state().firstNew = 0;
}

}  // namespace engine
