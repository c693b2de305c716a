// The record, kept in the output folder, of which hash each output was made from.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

inline constexpr const char* kStateFile = ".assetgen-state.json";

// output path (relative, with extension) -> hash of everything it was made from
using State = std::map<std::string, std::string>;

// A missing file gives an empty state; so does an unreadable or malformed one
// (everything is then made again), with a note in `warning`.
State load_state(const std::filesystem::path& out_dir, std::string& warning);

// Written to a temporary file and renamed, so an interrupted run never leaves
// a half-written state behind. Throws std::runtime_error on failure.
void save_state(const std::filesystem::path& out_dir, const State& state);

}  // namespace assetgen
