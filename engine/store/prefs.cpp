#include "engine/store/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/core/services.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
struct Store {
  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() { releaseLock(); }
  // Closing (never unlocking) lets the lock go: a child process that shares
  // the descriptor does not take it from the parent.
  void releaseLock() {
    if (lock >= 0) ::close(lock);
    lock = -1;
  }
  int lock = -1;  // the folder's prefs.lock, held (flock) while the store is open
  int batchDepth = 0;
  bool unsaved = false;
  bool keepFile = false;  // the file could not be read or moved aside: never write over it
  fs::path file;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values;
  size_t foreign = 0;  // how many of the values are not the app's own (the ones the limit counts)
  // Keys left out when the file was read: the file is copied aside before the
  // first write that would drop them.
  std::vector<std::string> dropped;
  // Keys already reported as read as the other type (once each).
  std::set<std::string, std::less<>> misread;
  std::function<void()> onSaved;
};
Store& store() { return service<Store>(); }

// Which keys are the app's own: kept whatever else the file holds. Set once
// by the program before any app starts, so it outlives every store.
std::function<bool(std::string_view)>& ownKeys() {
  static std::function<bool(std::string_view)> own;
  return own;
}
bool isOwn(std::string_view key) { return ownKeys() && ownKeys()(key); }

// A write may take only part of the data or be interrupted by a signal, so it loops until
// everything is handed over.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class Read { Done, Missing, Failed, NotAFile, TooLarge };

// The whole file into `out`; on failure, errno tells why. Only a regular file
// of at most Prefs::kLargestFile bytes is read: opened without waiting (a FIFO
// would hold the start for ever), and never read past that size (a link to
// /dev/zero, a file of gigabytes).
Read readAll(const fs::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  const int statError = errno;
  if (!statted || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (statted && !S_ISDIR(st.st_mode)) return Read::NotAFile;
    errno = statted ? EISDIR : statError;  // a folder in its place may hold anything: left as it is
    return Read::Failed;
  }
  if (static_cast<uint64_t>(st.st_size) > Prefs::kLargestFile) {
    ::close(fd);
    return Read::TooLarge;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      errno = err;
      return Read::Failed;
    }
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > Prefs::kLargestFile) {  // grew while being read
      ::close(fd);
      return Read::TooLarge;
    }
  }
  ::close(fd);
  return Read::Done;
}

// Where the file as read is kept before dropped values go: the copy already
// holding this very content (a write cut short after copying, then the same
// file read again), else the first of prefs.json.dropped, prefs.json.dropped-2,
// ... not there yet: an older copy holds what an older file had, and is never
// written over. `same` tells which of the two it is.
fs::path copyNameFor(const fs::path& file, const std::string& content, bool& same) {
  std::error_code ec;
  fs::path copy = file.string() + ".dropped";
  for (int n = 2; fs::exists(copy, ec); ++n) {
    std::string held;
    if (readAll(copy, held) == Read::Done && held == content) {
      same = true;
      return copy;
    }
    copy = file.string() + ".dropped-" + std::to_string(n);
  }
  same = false;
  return copy;
}

// The temporary name a write goes through, this process's own, so that two
// programs writing the same file never write into one temporary file.
fs::path temporaryFor(const fs::path& target) { return target.string() + "." + std::to_string(::getpid()) + ".tmp"; }

// Whether a name in the folder is a temporary file of a write that never finished.
bool leftoverTemporary(const std::string& name) { return name.starts_with("prefs.json") && name.ends_with(".tmp"); }

// The first few keys of a list, quoted, and how many more.
std::string quotedList(const std::vector<std::string>& keys) {
  constexpr size_t kShown = 10;
  std::string out;
  for (size_t i = 0; i < keys.size() && i < kShown; ++i) out += (i == 0 ? "\"" : ", \"") + keys[i] + "\"";
  if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
  return out;
}

// Why a stored value is not one the store keeps; empty when it is.
std::string unkeptBecause(const std::string& key, const json& value) {
  if (key.size() > Prefs::kLongestText) return "a key of " + std::to_string(key.size()) + " bytes";
  if (value.is_number_integer()) {
    const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT32_MAX
                                                 : value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX;
    return fits ? std::string{} : "a number beyond an int";
  }
  if (value.is_string()) {
    const size_t n = value.get_ref<const std::string&>().size();
    return n <= Prefs::kLongestText ? std::string{} : "a text of " + std::to_string(n) + " bytes";
  }
  return "neither an int nor a text";
}
}  // namespace

bool Prefs::writeAtomically(const fs::path& target, const std::string& content) {
  const fs::path temp = temporaryFor(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::error("cannot write preferences ", temp.string(), ": ", std::strerror(errno));
    return false;
  }
  const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!written) {
    Log::error("cannot write preferences ", temp.string(), ": ", std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    Log::error("cannot replace preferences ", target.string(), ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable once the folder is synced.
  const int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

namespace {
// Takes the folder's lock for this process; false when another running
// program holds it (its process number, as it wrote it, in `holder`). A lock
// that cannot be made at all (a read-only folder) stops nothing: the store
// then cannot write either.
bool lockFolder(Store& s, const fs::path& folder, std::string& holder) {
  s.releaseLock();
  const fs::path file = folder / "prefs.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : "unknown";
    ::close(fd);
    return !held;
  }
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0) writeAll(fd, pid);
  s.lock = fd;
  return true;
}

// A file that is no regular one or too large to be preferences is put aside
// as damaged, like one that does not parse: false when it cannot be.
bool putAside(Store& s, const std::string& what) {
  std::error_code ec;
  const fs::path aside = s.file.string() + ".corrupt";
  fs::rename(s.file, aside, ec);
  if (ec) {
    s.keepFile = true;
    Log::error("preferences file ", s.file.string(), " ", what, " and cannot be moved to ", aside.string(), " (", ec.message(),
               "); running on defaults this time, and the file is left as it is");
    return false;
  }
  Log::error("preferences file ", s.file.string(), " ", what, "; moved to ", aside.string(), " and starting from defaults");
  return true;
}
}  // namespace

bool Prefs::open(const fs::path& folder) {
  Store& s = store();
  s.values.clear();
  s.foreign = 0;
  s.dropped.clear();
  s.misread.clear();
  s.keepFile = false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  s.file = folder / "prefs.json";
  std::string holder;
  if (!lockFolder(s, folder, holder)) {
    s.keepFile = true;
    Log::error("preferences folder ", folder.string(), " is in use by another running Nubaro (process ", holder,
               "); its preferences are left to it");
    return false;
  }
  // Writes that never finished (this folder is ours alone now).
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (leftoverTemporary(entry.path().filename().string())) fs::remove(entry.path(), ec);
  }
  std::string text;
  switch (readAll(s.file, text)) {
    case Read::Missing: return true;  // first run: no file yet
    case Read::Failed:
      // The family's progress may well be in there: run on defaults in memory
      // and leave the file exactly as it is.
      s.keepFile = true;
      Log::error("preferences file ", s.file.string(), " cannot be read (", std::strerror(errno),
                 "); running on defaults this time, and the file is left as it is");
      return true;
    case Read::NotAFile: putAside(s, "is not a regular file"); return true;
    case Read::TooLarge:
      putAside(s, "is larger than the " + std::to_string(kLargestFile) + " bytes preferences may have");
      return true;
    case Read::Done: break;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    putAside(s, "is unreadable");
    return true;
  }
  // The app's own keys are kept whatever else the file holds; other keys only
  // up to the most the store keeps.
  size_t beyond = 0;
  for (auto& [key, value] : doc.items()) {
    const std::string why = unkeptBecause(key, value);
    const bool own = why.empty() && isOwn(key);
    if (why.empty() && !own && s.foreign >= kMostKeys) {
      s.dropped.push_back(key.substr(0, 40));
      ++beyond;
    } else if (why.empty()) {
      s.foreign += own ? 0 : 1;
      if (value.is_number_integer()) {
        s.values[key] = value.get<int>();
      } else {
        s.values[key] = value.get<std::string>();
      }
    } else {
      s.dropped.push_back(key.substr(0, 40));
      Log::error("preferences: ignoring \"", key.substr(0, 40), key.size() > 40 ? "...\"" : "\"", ", which is ", why);
    }
  }
  if (beyond > 0)
    Log::error("preferences: ignoring ", beyond, " keys beyond the first ", kMostKeys, " that are not the app's own");
  return true;
}

void Prefs::keepAlways(std::function<bool(std::string_view)> ownKey) { ownKeys() = std::move(ownKey); }

const fs::path& Prefs::file() { return store().file; }

namespace {
// A key read as the other type than it holds: said once a key, whichever key.
void reportMisread(std::string_view key, const char* holds, const char* asked) {
  Store& s = store();
  if (s.misread.contains(key)) return;
  s.misread.emplace(key);
  Log::error("preferences: \"", key, "\" holds ", holds, ", not ", asked, "; reading the default");
}
}  // namespace

int Prefs::getInt(std::string_view key, int fallback) {
  const Store& s = store();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  reportMisread(key, ("the text \"" + std::get<std::string>(it->second).substr(0, 40) + "\"").c_str(), "a whole number");
  return fallback;
}

std::string Prefs::getString(std::string_view key, const std::string& fallback) {
  const Store& s = store();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  reportMisread(key, ("the number " + std::to_string(std::get<int>(it->second))).c_str(), "a text");
  return fallback;
}

std::optional<std::string> Prefs::valueAsText(std::string_view key) {
  const Store& s = store();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  if (const int* v = std::get_if<int>(&it->second)) return std::to_string(*v);
  return std::get<std::string>(it->second);
}

bool Prefs::hasKey(std::string_view key) { return store().values.find(key) != store().values.end(); }

namespace {
// Whether a value may go under the key.
bool fits(const std::string& key, size_t valueBytes) {
  const Store& s = store();
  if (s.foreign >= Prefs::kMostKeys && !s.values.contains(key) && !isOwn(key)) {
    Log::error("preferences: refusing the new key \"", key.substr(0, 40), "\": the store holds ", Prefs::kMostKeys,
               " keys, the most it keeps");
    return false;
  }
  if (key.size() <= Prefs::kLongestText && valueBytes <= Prefs::kLongestText) return true;
  Log::error("preferences: refusing \"", key.substr(0, 40), "\" (", key.size(), " bytes) with a value of ", valueBytes,
             " bytes: the longest kept is ", Prefs::kLongestText);
  return false;
}

// Puts a value under a key the store may take (fits).
void put(const std::string& key, std::variant<int, std::string> value) {
  Store& s = store();
  const auto [it, added] = s.values.insert_or_assign(key, std::move(value));
  if (added && !isOwn(key)) ++s.foreign;
  s.misread.erase(key);
}
}  // namespace

void Prefs::setInt(const std::string& key, int value) {
  if (!fits(key, 0)) return;
  put(key, value);
  save();
}

void Prefs::setString(const std::string& key, const std::string& value) {
  if (!fits(key, value.size())) return;
  put(key, value);
  save();
}

void Prefs::deleteKey(const std::string& key) {
  Store& s = store();
  if (!s.values.erase(key)) return;
  if (!isOwn(key) && s.foreign > 0) --s.foreign;
  save();
}

// Copies in the map's sorted order, so the caller may delete keys while going through the result.
std::vector<std::string> Prefs::keys() {
  std::vector<std::string> out;
  for (const auto& entry : store().values) out.push_back(entry.first);
  return out;
}

void Prefs::deleteAll() {
  store().values.clear();
  store().foreign = 0;
  save();
}

Prefs::Batch::Batch() { ++store().batchDepth; }

Prefs::Batch::~Batch() {
  Store& s = store();
  // The count drops first, because save() would only postpone again if it were still above zero.
  // Inner batches leave the write to the outermost one, and a batch without changes writes
  // nothing.
  if (--s.batchDepth == 0 && s.unsaved) save();
}

void Prefs::save() {
  Store& s = store();
  if (s.file.empty() || s.keepFile) return;  // memory only
  if (s.batchDepth > 0) {
    s.unsaved = true;
    return;
  }
  s.unsaved = false;
  if (!s.dropped.empty() && !keepDroppedValues()) return;
  json doc = json::object();
  for (const auto& [k, v] : s.values) {
    if (const int* i = std::get_if<int>(&v)) {
      doc[k] = *i;
    } else {
      doc[k] = std::get<std::string>(v);
    }
  }
  if (writeAtomically(s.file, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n") && s.onSaved) s.onSaved();
}

bool Prefs::keepDroppedValues() {
  Store& s = store();
  std::string original;
  const Read read = readAll(s.file, original);
  if (read != Read::Missing) {  // gone meanwhile: nothing left to keep
    bool kept = false;
    const fs::path copy = read == Read::Done ? copyNameFor(s.file, original, kept) : fs::path{};
    if (read != Read::Done || (!kept && !writeAtomically(copy, original))) {
      s.keepFile = true;
      Log::error("preferences: cannot keep a copy of ", s.file.string(), " before dropping ", quotedList(s.dropped),
                 "; the file is left as it is and changes stay in memory");
      return false;
    }
    Log::info("preferences: dropping ", quotedList(s.dropped), "; the file as it was is kept as ", copy.string());
  }
  s.dropped.clear();
  return true;
}

void Prefs::setOnSaved(std::function<void()> onSaved) { store().onSaved = std::move(onSaved); }

}  // namespace engine
