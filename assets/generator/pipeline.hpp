// One generation run: read the recipes, work out what is out of date, make it
// (in parallel), remove what no recipe makes any more, and record the state.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace assetgen {

struct Options {
  std::filesystem::path assets_dir;  // holds recipes/, svg/, ...
  std::filesystem::path out_dir;     // the resource folder
  unsigned jobs = 0;                 // worker threads; 0: one per core
  bool force = false;                // make everything, whatever the state says
  bool verbose = false;              // one line per output made
  // Changes whenever the generator changes (main passes a hash of its own
  // binary), so a new generator remakes everything.
  std::string generator_id;
};

struct Summary {
  std::size_t made = 0, unchanged = 0, removed = 0, failed = 0;
};

// Throws RecipeError if a recipe is invalid (nothing is made then). A failing
// entry does not stop the others; it is reported on `log` and counted in
// Summary::failed, and will be tried again on the next run.
Summary generate(const Options& options, std::ostream& log);

}  // namespace assetgen
