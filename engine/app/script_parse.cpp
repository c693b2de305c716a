// Reading a script's lines: words from a line, and each argument checked
// against its kind before the command runs.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/app/screen_rect.h"
#include "engine/app/script_command.h"

namespace engine {

namespace script {

namespace {
// Turns a script line into words and checks a word against the kind its parameter asks for. The
// splitter answers nullopt for a quote left open, and an empty list for a blank or comment line.
// The argument check answers with a message for the script's writer, empty when the word is good,
// and hands the number back through `value`. Numeric kinds share one strict reader, which wants
// the whole word used and a finite result.
bool parseNumber(const std::string& s, double& out) {
  // Without this, strtod would stop at once on the closing '\0' and an empty word would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

// Look at the returned message before using `value`: a refused number may still be left there, as
// 1.5 is for a Whole. A Word is accepted as it stands, with `value` 0.
std::string parseArgument(const Param& p, const std::string& text, double& value) {
  value = 0;
  switch (p.kind) {
    case Kind::Word: return {};
    case Kind::Number: return parseNumber(text, value) ? std::string{} : "\"" + text + "\" is not a number";
    case Kind::Whole:
      // Judged by value, not spelling: "1e3" passes as 1000, "2.5" does not.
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
      const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
      if (!hex) return "\"" + text + "\" is not a colour (six hexadecimal digits, RRGGBB)";
      // Six hex digits always fit, so stoul cannot throw here; "FF8000" gives 16744448.
      value = static_cast<double>(std::stoul(text, nullptr, 16));
      return {};
    }
  }
  return {};
}

}  // namespace script

// Quotes join onto the text around them: `tap "a b"c # x` gives `tap` and `a bc`.
std::optional<std::vector<std::string>> ScriptRunner::split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A backslash ending the line is kept as a plain character, and the open quote then fails
      // the line.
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
      // Set at the quote itself, so that "" counts as an empty word.
      inWord = true;
    } else if (c == '#' && !inWord) {
      // Only a # outside a word starts a comment; `a#b` stays whole.
      break;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(cur));
      // A moved-from string has no promised content, so it is emptied before the next word.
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

}  // namespace engine
