/*
 * Works out the user's home and pictures folders from the environment, the system's user list and
 * the text of user-dirs.dirs. userPicturesFolder finds and opens that file and passes the stream
 * to readUserDir, which trims each line, unquotes the value, checks its characters and resolves it
 * against home. A refused value travels back as a problem text beside an empty folder, and is
 * logged only at the end.
 */
#include "engine/platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The text of a double-quoted shell word with its escapes undone, or a reason
// it is not taken. `$` is allowed only as the leading "$HOME".
struct Unquoted {
  std::string text;
  bool fromHome = false;
  std::string problem;
};

Unquoted unquote(std::string_view word) {
  Unquoted out;
  // A lone quote is both first and last character, so the length is checked too; it also keeps
  // size() - 2 below from wrapping.
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
    out.problem = "is not in double quotes";
    return out;
  }
  std::string_view inner = word.substr(1, word.size() - 2);
  constexpr std::string_view kHome = "$HOME";
  // The name must end here: "$HOMES/x" is not under home, and its dollar is refused in the loop.
  if (inner.starts_with(kHome) && (inner.size() == kHome.size() || inner[kHome.size()] == '/')) {
    out.fromHome = true;
    inner.remove_prefix(kHome.size());
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    // A backslash ending the inner text has nothing to escape and is refused by the next branch.
    if (c == '\\' && i + 1 < inner.size()) {
      out.text += inner[++i];
    } else if (c == '"' || c == '\\') {
      out.problem = "has a stray quote or backslash";
      return out;
    } else if (c == '$' || c == '`') {
      out.problem = "asks the shell to expand something other than a leading $HOME";
      return out;
    } else {
      out.text += c;
    }
  }
  return out;
}

// "/a/./b/" as "/a/b", so that two spellings of a folder compare equal.
fs::path plainFolder(const fs::path& p) {
  fs::path n = p.lexically_normal();
  // Normalizing "/a/b/" keeps the last slash, which leaves an empty filename, and the parent is
  // then "/a/b". The root has no relative part and stays "/".
  if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
  return n;
}

}  // namespace

namespace {
std::string controlCharacterProblem(std::string_view name) {
  for (const char c : name) {
    // Where char is signed, the UTF-8 bytes of "á" are negative and would pass for control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return u == 0 ? "holds a NUL character" : "holds a control character";
  }
  return {};
}
}  // namespace

std::string folderNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (std::string problem = controlCharacterProblem(name); !problem.empty()) return problem;
  if (name.front() != '/') return "is not an absolute path";
  return {};
}

UserDir readUserDir(std::istream& dirsFile, std::string_view key, const fs::path& home) {
  UserDir result;
  std::string line;
  // With "=" included, a longer key that begins the same does not match.
  const std::string prefix = std::string(key) + "=";
  while (std::getline(dirsFile, line)) {
    const std::string_view l = trimmed(line);
    if (!l.starts_with(prefix)) continue;
    // A later assignment replaces an earlier one, whether or not it is usable.
    result = {};
    const Unquoted value = unquote(trimmed(l.substr(prefix.size())));
    if (!value.problem.empty()) {
      result.problem = std::string(key) + " " + value.problem;
      continue;
    }
    if (const std::string problem = controlCharacterProblem(value.text); !problem.empty()) {
      result.problem = std::string(key) + " " + problem;
      continue;
    }
    fs::path folder(value.text);
    if (value.fromHome) {
      if (!home.is_absolute()) {
        result.problem = std::string(key) + " is under $HOME, and HOME is not set to a folder";
        continue;
      }
      // "$HOME/Pictures" arrives as "/Pictures"; joined as it is, that absolute path would replace
      // home, so its leading slash is dropped first.
      folder = home / folder.relative_path();
    } else if (!folder.is_absolute()) {
      result.problem = std::string(key) + " is neither under $HOME nor an absolute path";
      continue;
    }
    folder = plainFolder(folder);
    // The result was reset above, so folder and problem both stay empty: nothing is logged, and an
    // earlier assignment does not come back.
    if (folder == plainFolder(home)) continue;  // the home folder itself: switched off
    result.folder = folder;
  }
  return result;
}

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute() && folderNameProblem(home).empty()) return home;
  // getpwuid gives null when the user has no entry, so both pointers are tested before the name.
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && folderNameProblem(user->pw_dir).empty())
    return user->pw_dir;
  std::error_code ec;
  return fs::temp_directory_path(ec);
}

std::optional<fs::path> userPicturesFolder() {
  const char* homeVar = std::getenv("HOME");
  const fs::path home = homeVar ? fs::path(homeVar) : fs::path();
  const char* configVar = std::getenv("XDG_CONFIG_HOME");
  fs::path config = configVar ? fs::path(configVar) : fs::path();
  if (!config.is_absolute()) {  // unset, empty or relative: the default, as the XDG rules say
    if (!home.is_absolute()) return std::nullopt;
    config = home / ".config";
  }
  const fs::path file = config / "user-dirs.dirs";
  std::ifstream in(file);
  if (!in) return std::nullopt;
  UserDir dir = readUserDir(in, "XDG_PICTURES_DIR", home);
  if (!dir.problem.empty()) Log::info(file.string(), ": ", dir.problem, "; it is not used");
  return dir.folder;
}

}  // namespace engine
