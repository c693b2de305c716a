/*
 * Keeps the map from output to hash as one JSON file in the output folder, tagged with a version
 * number that must match before the stored hashes are used.
 */
#include "state.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "hash.hpp"

namespace assetgen {

namespace {
constexpr int kStateVersion = 1;
}

State load_state(const std::filesystem::path& out_dir, std::string& warning) {
  State state;
  const auto file = out_dir / kStateFile;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return state;
  try {
    auto j = nlohmann::json::parse(read_file(file));
    if (j.value("version", 0) != kStateVersion) {
      warning = "state file has another version; regenerating everything";
      return state;
    }
    for (const auto& [output, hash] : j.at("outputs").items()) state[output] = hash.get<std::string>();
  } catch (const std::exception& e) {
    warning = "ignoring unreadable state file " + file.string() + ": " + e.what();
    // Entries read before the bad one may already be in the map; dropping them makes the result
    // all or nothing.
    state.clear();
  }
  return state;
}

void save_state(const std::filesystem::path& out_dir, const State& state) {
  nlohmann::json j;
  j["version"] = kStateVersion;
  j["outputs"] = nlohmann::json::object();
  for (const auto& [output, hash] : state) j["outputs"][output] = hash;
  const auto file = out_dir / kStateFile;
  auto tmp = file;
  // The temporary file sits in the same folder, so the rename stays on one file system and
  // replaces the old state in one step.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << j.dump(1) << '\n';
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file);
}

}  // namespace assetgen
