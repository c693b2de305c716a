#include "engine/store/prefs.h"

#include <fcntl.h>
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
  int batchDepth = 0;
  bool unsaved = false;
  bool keepFile = false;  // the file could not be read or moved aside: never write over it
  fs::path file;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values;
  // Keys left out when the file was read: the file is copied aside before the
  // first write that would drop them.
  std::vector<std::string> dropped;
  // Keys already reported as read as the other type (once each).
  std::set<std::string, std::less<>> misread;
  std::function<void()> onSaved;
};
Store& store() { return service<Store>(); }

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

enum class Read { Done, Missing, Failed };

// The whole file into `out`; on failure, errno tells why.
Read readAll(const fs::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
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
  }
  ::close(fd);
  return Read::Done;
}

// The first of prefs.json.dropped, prefs.json.dropped-2, ... not there yet:
// an older copy holds what an older file had, and is never written over.
fs::path freeCopyName(const fs::path& file) {
  std::error_code ec;
  fs::path copy = file.string() + ".dropped";
  for (int n = 2; fs::exists(copy, ec); ++n) copy = file.string() + ".dropped-" + std::to_string(n);
  return copy;
}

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
  const fs::path temp = target.string() + ".tmp";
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

void Prefs::open(const fs::path& folder) {
  Store& s = store();
  s.values.clear();
  s.dropped.clear();
  s.misread.clear();
  s.keepFile = false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  s.file = folder / "prefs.json";
  fs::remove(s.file.string() + ".tmp", ec);  // a write that never finished
  std::string text;
  switch (readAll(s.file, text)) {
    case Read::Missing:
      return;  // first run: no file yet
    case Read::Failed:
      // The family's progress may well be in there: run on defaults in memory
      // and leave the file exactly as it is.
      s.keepFile = true;
      Log::error("preferences file ", s.file.string(), " cannot be read (", std::strerror(errno),
                 "); running on defaults this time, and the file is left as it is");
      return;
    case Read::Done:
      break;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    const fs::path aside = s.file.string() + ".corrupt";
    fs::rename(s.file, aside, ec);
    if (ec) {
      s.keepFile = true;
      Log::error("preferences file ", s.file.string(), " does not parse and cannot be moved to ", aside.string(), " (",
                 ec.message(), "); running on defaults this time, and the file is left as it is");
    } else {
      Log::error("preferences file ", s.file.string(), " is unreadable; moved to ", aside.string(),
                 " and starting from defaults");
    }
    return;
  }
  size_t beyond = 0;
  for (auto& [key, value] : doc.items()) {
    const std::string why = unkeptBecause(key, value);
    if (why.empty() && s.values.size() >= kMostKeys) {
      s.dropped.push_back(key.substr(0, 40));
      ++beyond;
    } else if (why.empty() && value.is_number_integer()) {
      s.values[key] = value.get<int>();
    } else if (why.empty()) {
      s.values[key] = value.get<std::string>();
    } else {
      s.dropped.push_back(key.substr(0, 40));
      Log::error("preferences: ignoring \"", key.substr(0, 40), key.size() > 40 ? "...\"" : "\"", ", which is ", why);
    }
  }
  if (beyond > 0) Log::error("preferences: ignoring ", beyond, " keys beyond the first ", kMostKeys);
}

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
bool fits(const std::string& key, size_t valueBytes) {
  const Store& s = store();
  if (s.values.size() >= Prefs::kMostKeys && !s.values.contains(key)) {
    Log::error("preferences: refusing the new key \"", key.substr(0, 40), "\": the store holds ", Prefs::kMostKeys,
               " keys, the most it keeps");
    return false;
  }
  if (key.size() <= Prefs::kLongestText && valueBytes <= Prefs::kLongestText) return true;
  Log::error("preferences: refusing \"", key.substr(0, 40), "\" (", key.size(), " bytes) with a value of ", valueBytes,
             " bytes: the longest kept is ", Prefs::kLongestText);
  return false;
}
}  // namespace

void Prefs::setInt(const std::string& key, int value) {
  if (!fits(key, 0)) return;
  store().values[key] = value;
  store().misread.erase(key);
  save();
}

void Prefs::setString(const std::string& key, const std::string& value) {
  if (!fits(key, value.size())) return;
  store().values[key] = value;
  store().misread.erase(key);
  save();
}

void Prefs::deleteKey(const std::string& key) {
  if (store().values.erase(key)) save();
}

std::vector<std::string> Prefs::keys() {
  std::vector<std::string> out;
  for (const auto& entry : store().values) out.push_back(entry.first);
  return out;
}

void Prefs::deleteAll() {
  store().values.clear();
  save();
}

Prefs::Batch::Batch() { ++store().batchDepth; }

Prefs::Batch::~Batch() {
  Store& s = store();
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
    const fs::path copy = freeCopyName(s.file);
    if (read == Read::Failed || !writeAtomically(copy, original)) {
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
