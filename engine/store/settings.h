#pragma once
// Deployment settings: store links, ad unit ids, test device ids and the like,
// read from settings.json at the top of the resource folder rather than kept in code.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
 public:
  // Reads the file; a missing or broken file logs an error and leaves no settings.
  static void load(const std::filesystem::path& file);
  // Reads a file of settings over the loaded ones: each key it holds replaces
  // the loaded value. A missing file is no error (nobody has written one); a
  // broken one logs an error and changes nothing. True when it was read.
  static bool overlay(const std::filesystem::path& file);
  // The files a desktop's grown-ups and schools write settings in, read in
  // this order over the shipped ones: `systemFolder`/nubaro/settings.json (for
  // every user of the computer, kept by the package across upgrades), then
  // $XDG_CONFIG_HOME/nubaro/settings.json (by default ~/.config/nubaro/).
  static std::vector<std::filesystem::path> desktopOverrides(const std::filesystem::path& systemFolder);
  static bool has(std::string_view key);
  // Whether the key holds a text (not a number, a list, ...).
  static bool isText(std::string_view key);
  static std::string text(std::string_view key, const std::string& fallback = {});
  static std::vector<std::string> list(std::string_view key);
  static double number(std::string_view key, double fallback);
  // For tests: set a value as if it were in the file.
  static void setText(const std::string& key, const std::string& value);
  static void setNumber(const std::string& key, double value);
};

}  // namespace engine
