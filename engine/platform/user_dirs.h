#pragma once
// The desktop's own folders, as xdg-user-dirs keeps them in
// $XDG_CONFIG_HOME/user-dirs.dirs (by default ~/.config/user-dirs.dirs), one
// shell assignment a line:
//   XDG_PICTURES_DIR="$HOME/Imágenes"
// The file is shell syntax but is never run: a value is taken only when it is
// "$HOME/..." or an absolute path in double quotes, with backslash escapes and
// nothing else the shell would expand. A value that is the home folder itself
// means the folder is switched off.

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct UserDir {
  std::optional<std::filesystem::path> folder;  // set when the file names a usable folder
  std::string problem;                          // why a value in the file was not taken (empty when none)
};

// The folder of `key` ("XDG_PICTURES_DIR") in the lines of a user-dirs.dirs
// file; the last assignment of the key counts, as in the shell.
UserDir readUserDir(std::istream& dirsFile, std::string_view key, const std::filesystem::path& home);

// Why a folder's name from outside (a setting, user-dirs.dirs) is not one to
// write into: empty, not absolute, or holding a NUL or another control
// character (the system would see a NUL as the name's end). Empty when it is.
std::string folderNameProblem(std::string_view name);

// The user's home folder: HOME when it is an absolute path, else the one the
// system's user list gives, else the temporary folder (never a relative path).
std::filesystem::path homeFolder();

// The desktop's pictures folder from the user's user-dirs.dirs, when it names one.
// A value it cannot take is logged, naming the file.
std::optional<std::filesystem::path> userPicturesFolder();

}  // namespace engine
