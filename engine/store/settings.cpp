/*
 * Keeps the settings as one JSON object held by a service, and doc() is the way every function
 * here reaches it. load replaces the whole object and overlay merges a further file over it, so
 * load has to run first: run later, it would drop what the overlays brought. The typed readers
 * check a value's type before converting it, so a value of the wrong type counts as absent instead
 * of throwing.
 */
#include "engine/store/settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/services.h"

namespace engine {

using json = nlohmann::json;

namespace {
struct Doc {
  json d = json::object();
};
json& doc() { return service<Doc>().d; }
}  // namespace

void Settings::load(const std::filesystem::path& file) {
  // Emptied before the file is opened, so both early returns below leave an empty object and no
  // setting from an earlier load survives a failed one.
  doc() = json::object();
  std::ifstream in(file);
  if (!in) {
    Log::error("settings file not found: ", file.string());
    return;
  }
  // The false turns exceptions off: broken text comes back as a discarded value. Valid JSON that
  // is no object, such as [1, 2], is refused too, since the lookups need keys.
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::error("settings file ", file.string(), " is not a JSON object");
    return;
  }
  doc() = std::move(parsed);
}

bool Settings::overlay(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  json parsed = json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::error("settings file ", file.string(), " is not a JSON object; it is not used");
    return false;
  }
  // Only top-level keys are merged. Over {"a": 1, "b": {"x": 1, "y": 2}}, a file holding {"b":
  // {"x": 5}} keeps a, but b becomes {"x": 5} and its y is gone.
  doc().update(parsed);
  Log::info("settings read from ", file.string());
  return true;
}

std::vector<std::filesystem::path> Settings::desktopOverrides(const std::filesystem::path& systemFolder) {
  std::vector<std::filesystem::path> files{systemFolder / "nubaro" / "settings.json"};
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // An unset, empty or relative XDG_CONFIG_HOME falls through to HOME; when that is no absolute
  // path either, only the system file is listed. Whether the files exist is left to overlay.
  if (config && std::filesystem::path(config).is_absolute()) {
    files.push_back(std::filesystem::path(config) / "nubaro" / "settings.json");
  } else if (home && std::filesystem::path(home).is_absolute()) {
    files.push_back(std::filesystem::path(home) / ".config" / "nubaro" / "settings.json");
  }
  return files;
}

bool Settings::has(std::string_view key) { return doc().find(key) != doc().end(); }

bool Settings::isText(std::string_view key) {
  auto it = doc().find(key);
  return it != doc().end() && it->is_string();
}

std::string Settings::text(std::string_view key, const std::string& fallback) {
  auto it = doc().find(key);
  if (it == doc().end() || !it->is_string()) {
    Log::error("setting \"", key, "\" is missing");
    return fallback;
  }
  return it->get<std::string>();
}

std::vector<std::string> Settings::list(std::string_view key) {
  std::vector<std::string> out;
  auto it = doc().find(key);
  if (it == doc().end() || !it->is_array()) {
    Log::error("setting \"", key, "\" is missing");
    return out;
  }
  // Entries that are not strings are passed over: ["a", 3, "b"] gives a and b.
  for (const auto& v : *it) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

double Settings::number(std::string_view key, double fallback) {
  auto it = doc().find(key);
  // Falls back without a log line, unlike text and list.
  if (it == doc().end() || !it->is_number()) return fallback;
  return it->get<double>();
}

void Settings::setText(const std::string& key, const std::string& value) { doc()[key] = value; }
void Settings::setNumber(const std::string& key, double value) { doc()[key] = value; }

}  // namespace engine
