#include "pipeline.hpp"

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "audio.hpp"
#include "hash.hpp"
#include "recipe.hpp"
#include "render.hpp"
#include "state.hpp"

namespace assetgen {

namespace {

constexpr const char* kScratch = ".assetgen-tmp";

// Joins the lambdas into one object whose call operators overload each other, so std::visit picks
// by the type held. A type that no lambda accepts fails to compile.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Hash of everything an output is made from: the generator, the entry itself
// and the bytes of its input files.
std::vector<std::string> entry_hashes(const std::vector<Entry>& entries, const std::string& generator_id) {
  // Remembers hashes by path, so a file shared by several entries is read once.
  std::map<fs::path, std::string> files;
  std::vector<std::string> out;
  for (const Entry& e : entries) {
    Hasher h;
    h.field(generator_id);
    h.field(e.canonical);
    for (const fs::path& input : e.inputs) {
      auto it = files.find(input);
      if (it == files.end()) {
        try {
          it = files.emplace(input, hash_file(input)).first;
        } catch (const std::runtime_error& err) {
          // Thrown before generate has touched the output folder, so an unreadable input stops the
          // whole run, not just its entry.
          throw RecipeError(e.where + ": " + err.what());
        }
      }
      // Only the bytes: the path as written is already in the entry, and an
      // absolute path would tie the state to one checkout.
      h.field(it->second);
    }
    out.push_back(h.hex());
  }
  return out;
}

// Deletes a file this generator made earlier, and then any folders it leaves empty.
bool remove_output(const fs::path& out_dir, const std::string& output) {
  try {
    check_resource_path(output);  // never follow a tampered state file out of the folder
  } catch (const RecipeError&) {
    return false;
  }
  std::error_code ec;
  fs::path file = out_dir / output;
  bool removed = fs::remove(file, ec);
  // Climbs from the file's folder towards out_dir and stops at the first folder that still holds
  // something, or at out_dir itself, which is kept. Removing a/b/c.png can thus take away a/b and
  // then a.
  for (fs::path dir = file.parent_path(); dir != out_dir && fs::is_empty(dir, ec) && !ec; dir = dir.parent_path()) {
    if (!fs::remove(dir, ec)) break;
  }
  return removed;
}

// The scratch file of an entry's two-thirds copy, beside its own.
fs::path smaller_scratch(const fs::path& tmp) { return fs::path(tmp).replace_filename("smaller.png"); }

// A picture, and its copy at two thirds of its size when the entry has one.
void save_pictures(const Image& img, const Entry& e, const fs::path& tmp) {
  save_png(img, tmp);
  if (!e.smaller.empty()) save_png(resample(img, smaller_side(img.w), smaller_side(img.h)), smaller_scratch(tmp));
}

void make(const Entry& e, Renderer& renderer, const fs::path& work, const fs::path& target, const fs::path& smaller) {
  fs::create_directories(work);
  fs::path tmp = work / ("out" + target.extension().string());
  std::visit(Overload{
                 [&](const EmojiSpec& s) { save_pictures(renderer.emoji(s), e, tmp); },
                 [&](const SvgSpec& s) { save_pictures(renderer.svg(s, read_file(s.source)), e, tmp); },
                 [&](const TextSpec& s) { save_pictures(renderer.text(s), e, tmp); },
                 [&](const VoiceSpec& s) {
                   if (!s.variant.empty()) check_voice_variant(s.variant);
                   run_commands(voice_commands(s, work / "speech.wav", tmp), tmp);
                 },
                 [&](const SoundSpec& s) { run_commands(sound_commands(s, work, tmp), tmp); },
                 [&](const CopySpec& s) { fs::copy_file(s.source, tmp); },
             },
             e.details);
  // Renamed into place only when complete, so a failed or interrupted run
  // never leaves a truncated resource behind.
  if (!e.smaller.empty()) fs::rename(smaller_scratch(tmp), smaller);
  fs::rename(tmp, target);
}

}  // namespace

Summary generate(const Options& options, std::ostream& log) {
  const std::vector<Entry> entries = load_recipes(options.assets_dir);
  const std::vector<std::string> hashes = entry_hashes(entries, options.generator_id);
  const fs::path& out_dir = options.out_dir;
  fs::create_directories(out_dir);

  std::string warning;
  const State old = load_state(out_dir, warning);
  if (!warning.empty()) log << "assetgen: " << warning << "\n";

  Summary summary;
  State next;
  std::vector<std::size_t> todo;
  std::set<std::string> produced;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    produced.insert(e.output);
    if (!e.smaller.empty()) produced.insert(e.smaller);
    auto it = old.find(e.output);
    std::error_code ec;
    const bool smallerKept = e.smaller.empty() || (old.count(e.smaller) && fs::exists(out_dir / e.smaller, ec));
    if (!options.force && it != old.end() && it->second == hashes[i] && fs::exists(out_dir / e.output, ec) && smallerKept) {
      next[e.output] = hashes[i];
      if (!e.smaller.empty()) next[e.smaller] = hashes[i];
      ++summary.unchanged;
    } else {
      todo.push_back(i);
    }
  }

  for (const auto& [output, hash] : old) {
    if (!produced.count(output) && remove_output(out_dir, output)) {
      ++summary.removed;
      if (options.verbose) log << "  removed " << output << "\n";
    }
  }

  std::vector<std::string> errors(todo.size());
  if (!todo.empty()) {
    const fs::path scratch = out_dir / kScratch;
    fs::remove_all(scratch);
    // Folders are made up front, on one thread.
    for (std::size_t k = 0; k < todo.size(); ++k) {
      std::error_code ec;
      fs::create_directories((out_dir / entries[todo[k]].output).parent_path(), ec);
      if (ec) errors[k] = "cannot create folder for " + entries[todo[k]].output + ": " + ec.message();
    }

    Renderer renderer;
    std::atomic<std::size_t> next_job{0};
    auto worker = [&] {
      for (std::size_t k; (k = next_job++) < todo.size();) {
        if (!errors[k].empty()) continue;
        const Entry& e = entries[todo[k]];
        try {
          make(e, renderer, scratch / std::to_string(k), out_dir / e.output, out_dir / e.smaller);
        } catch (const std::exception& err) {
          errors[k] = err.what();
        }
      }
    };
    unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, todo.size()));
    {
      std::vector<std::jthread> pool;
      for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  for (std::size_t k = 0; k < todo.size(); ++k) {
    const Entry& e = entries[todo[k]];
    if (errors[k].empty()) {
      next[e.output] = hashes[todo[k]];
      if (!e.smaller.empty()) next[e.smaller] = hashes[todo[k]];
      ++summary.made;
      if (options.verbose) log << "  made " << e.output << "\n";
    } else {
      ++summary.failed;
      log << "assetgen: error: " << e.where << ": " << errors[k] << "\n";
      remove_output(out_dir, e.output);  // whatever an older recipe made there is stale
      if (!e.smaller.empty()) remove_output(out_dir, e.smaller);
    }
  }
  save_state(out_dir, next);
  return summary;
}

}  // namespace assetgen
