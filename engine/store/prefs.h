#pragma once
// The persistent key-value store: ints and strings under text keys. A missing
// key reads as the caller's default. Every change is written through to a
// JSON file, replaced atomically (temporary file, fsync, rename, fsync of the
// folder), so a crash or power loss at any instant leaves either the old or
// the new file whole. A file that does not parse is moved aside to
// prefs.json.corrupt, logged, and the store starts empty. A file that exists
// but cannot be read (a permission problem, a read error) is logged and never
// written over: the store runs on defaults in memory until the next open.
//
// Values the app never writes (arrays, objects, null, booleans, fractions,
// numbers beyond an int, texts or keys longer than kLongestText bytes, keys
// not the app's own beyond kMostKeys) are
// logged and left out when the file is read; before the first write that
// would drop them, the file as it was is copied beside it, once, to
// prefs.json.dropped (or prefs.json.dropped-2, ... when an older copy is
// there), so nothing a family had is lost. Reading a key as the other type
// (a text as a number: "GAME5":"3") gives the caller's default and is logged
// once per key, the same for every key.
//
// Writes go through a temporary file named for the process
// (prefs.json.PID.tmp), and one copy is kept of each content dropped.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
 public:
  // Opens (or starts) the store in a folder, creating the folder if needed,
  // and takes the folder's lock (prefs.lock, holding this process's number):
  // one program at a time per folder. False, with a line, when another
  // running program holds it: the store then runs on defaults in memory and
  // never touches the folder, and the program should say so and stop.
  static bool open(const std::filesystem::path& folder);
  // Says which keys are the app's own (its levels, settings, counters and
  // scores): they are kept, and a new one taken, whatever else the file holds
  // (the limit on keys below counts against the others only). Set once,
  // before the first open; it holds for every later store.
  static void keepAlways(std::function<bool(std::string_view)> ownKey);
  static const std::filesystem::path& file();

  static int getInt(std::string_view key, int fallback = 0);
  static std::string getString(std::string_view key, const std::string& fallback = {});
  static bool hasKey(std::string_view key);
  // The value under a key as written, whichever its type (an int in digits),
  // for scripts and diagnostics; empty when the key is missing.
  static std::optional<std::string> valueAsText(std::string_view key);
  static void setInt(const std::string& key, int value);
  static void setString(const std::string& key, const std::string& value);
  static void deleteKey(const std::string& key);
  static void deleteAll();
  // Every key held, in sorted order.
  static std::vector<std::string> keys();
  // The longest key or text the store takes, in bytes: far above anything the
  // app writes (a player's name is 12 letters), so that a damaged or hostile
  // file of huge texts is not rewritten, whole and synced, on every change.
  static constexpr size_t kLongestText = 256;
  // The most keys the store holds: some four times what the app writes (the
  // high-score tables of every game, the levels and a few counters); keys
  // not the app's own read beyond it are dropped as above, and a new one
  // beyond it is refused.
  static constexpr size_t kMostKeys = 1024;
  // The largest file read: a few megabytes, thousands of times what the app
  // writes. A larger one, or one that is not a regular file (a FIFO, a
  // device), is moved aside to prefs.json.corrupt as a damaged one is.
  static constexpr size_t kLargestFile = 4 * 1024 * 1024;

  // Groups several changes into one write: while a Batch lives, changes stay
  // in memory; the last Batch to end writes them all at once (still
  // atomically), so a table of twenty entries costs one file write, not twenty.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Called after each completed write of the file (a web page then copies
  // the folder to the browser's storage). Null: nothing.
  static void setOnSaved(std::function<void()> onSaved);

  // Writes the given content atomically; exposed for tests of the write path.
  static bool writeAtomically(const std::filesystem::path& target, const std::string& content);

 private:
  using Value = std::variant<int, std::string>;
  static void save();
  // Copies the file as read aside before its dropped values go; false when
  // no copy could be made (the file is then never written over).
  static bool keepDroppedValues();
};

}  // namespace engine
