// assetgen: turns the recipes in assets/recipes/*.json into the resource folder.
//
//   assetgen --recipes <assets dir> --out <resources dir> [--jobs N] [--force] [--verbose]
//
// Exit status: 0 when everything is up to date, 1 when a recipe is invalid or
// an entry failed, 2 for a bad command line.

#include <charconv>
#include <cstring>
#include <iostream>

#include "hash.hpp"
#include "pipeline.hpp"
#include "recipe.hpp"

namespace {

constexpr const char* kUsage =
    "usage: assetgen --recipes <assets dir> --out <resources dir> [--jobs N] [--force] [--verbose]\n"
    "  reads <assets dir>/recipes/*.json and writes each entry to <resources dir>/<path>.<ext>\n";

// Returns the exit status so that main can report and leave in one statement.
int usage(const std::string& problem) {
  std::cerr << "assetgen: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  assetgen::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i past the value, so the loop does not read it as an option; nullptr when the command
    // line ends first.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--recipes" || arg == "--out") {
      const char* v = value();
      if (!v || !*v) return usage(arg + " needs a folder");
      (arg == "--recipes" ? options.assets_dir : options.out_dir) = v;
    } else if (arg == "--jobs") {
      const char* v = value();
      unsigned n = 0;
      auto [end, ec] =
          v ? std::from_chars(v, v + std::strlen(v), n) : std::from_chars_result{nullptr, std::errc::invalid_argument};
      // The null test must come first, since *end is read later. from_chars stops at the first
      // non-digit, so "8x" fails on *end, while "-1", an empty value and an overflow fail on ec. 0
      // is refused because generate() takes it as a request to choose the thread count itself.
      if (!v || ec != std::errc{} || *end != '\0' || n == 0 || n > 256) return usage("--jobs needs a number from 1 to 256");
      options.jobs = n;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return usage("unknown argument '" + arg + "'");
    }
  }
  // Checked after the loop, so the options may come in any order.
  if (options.assets_dir.empty()) return usage("--recipes is required");
  if (options.out_dir.empty()) return usage("--out is required");

  try {
    // The running program's own bytes go into every entry's hash, so a changed generator remakes
    // all outputs. If they cannot be read, this throws and the run ends with 1.
    options.generator_id = assetgen::hash_file("/proc/self/exe");
    assetgen::Summary s = assetgen::generate(options, std::cerr);
    std::cerr << "assetgen: " << s.made << " made, " << s.unchanged << " up to date, " << s.removed << " removed";
    if (s.failed) std::cerr << ", " << s.failed << " FAILED";
    std::cerr << "\n";
    return s.failed ? 1 : 0;
  } catch (const assetgen::RecipeError& e) {
    std::cerr << "assetgen: error: " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "assetgen: error: " << e.what() << "\n";
  }
  // Both handlers fall through to here, after an error that stopped the whole run rather than one
  // entry.
  return 1;
}
