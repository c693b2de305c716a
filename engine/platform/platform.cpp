#include "engine/platform/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/locale.h"
#include "engine/core/services.h"
#include "engine/platform/user_dirs.h"
#include "engine/render/texture.h"
#include "engine/store/settings.h"

namespace engine {

namespace {
struct State {
  // Until setPlatform() installs another, platform() answers with a recording one, which opens
  // nothing.
  std::unique_ptr<Platform> platform = std::make_unique<RecordingPlatform>();
  std::vector<std::string> links;  // every link opened, for scripts and tests
  bool quit = false;
};
std::unique_ptr<Platform>& current() { return service<State>().platform; }
std::vector<std::string>& links() { return service<State>().links; }
bool& quitFlag() { return service<State>().quit; }
}  // namespace

Platform& platform() { return *current(); }
const std::vector<std::string>& openedLinks() { return links(); }
void setPlatform(std::unique_ptr<Platform> p) { current() = std::move(p); }
RecordingPlatform* recordingPlatform() { return dynamic_cast<RecordingPlatform*>(current().get()); }
bool quitRequested() { return quitFlag(); }
bool Platform::sceneResourcesReady(const std::string&) { return true; }

std::string languageName(const std::string& code) {
  // Only the first two letters count, so "pt_BR" and "pt" both give "Portuguese". A code not
  // listed comes back as those letters, "ja" for "ja_JP".
  const std::string lang = code.substr(0, 2);
  if (lang == "es") return "Spanish";
  if (lang == "pt") return "Portuguese";
  if (lang == "en") return "English";
  if (lang == "fr") return "French";
  if (lang == "de") return "German";
  if (lang == "it") return "Italian";
  if (lang == "ca") return "Catalan";
  return lang.empty() ? "Unknown" : lang;
}

const std::vector<std::string>& spokenLanguages() {
  static const std::vector<std::string> codes = {"en", "es", "pt"};
  return codes;
}

// ---- the gallery ----

namespace {
namespace fs = std::filesystem;

// The first of "name.png", "name_2.png", "name_3.png", ... not in the folder;
// empty when the first kMostNames are all taken.
constexpr int kMostNames = 10000;
fs::path freeName(const fs::path& folder, const std::string& fileName) {
  const fs::path plain(fileName);
  const std::string stem = plain.stem().string(), ext = plain.extension().string();
  fs::path candidate = folder / plain;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + ".part", ec); ++n) {
    if (n > kMostNames) return {};
    candidate = folder / (stem + "_" + std::to_string(n) + ext);
  }
  return candidate;
}

// A rename or a new file in a folder is durable once the folder is synced.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes every byte of a new file and syncs; -1 with the reason in errno,
// else the file, still open and locked (flock), so that another program's
// clean-up of half-saved pictures sees it is being written and leaves it.
int writeSynced(const fs::path& file, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  bool ok = ::flock(fd, LOCK_EX) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (ok) return fd;
  const int err = errno;
  ::close(fd);
  errno = err;
  return -1;
}
}  // namespace

Platform::SavedPicture Platform::saveToGallery(const std::string& fileName, const std::vector<uint8_t>& png) {
  SavedPicture result;
  if (png.empty()) {
    result.error = "there is no picture to save";
    return result;
  }
  const fs::path folder = galleryFolder();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::info("Create ", folder.string());
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
      result.error = "cannot create the folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
      return result;
    }
  }
  const fs::path target = freeName(folder, fileName);
  if (target.empty()) {
    result.error =
        "no free name for " + fileName + " in " + folder.string() + ": the first " + std::to_string(kMostNames) + " are taken";
    return result;
  }
  const fs::path part = target.string() + ".part";
  const int fd = writeSynced(part, png);
  if (fd < 0) {
    result.error = "cannot write " + part.string() + ": " + std::strerror(errno);
    if (errno != EEXIST) fs::remove(part, ec);  // one that was there is another save's
    return result;
  }
  const bool renamed = ::rename(part.c_str(), target.c_str()) == 0;
  if (!renamed) {
    result.error = "cannot rename " + part.string() + " to " + target.filename().string() + ": " + std::strerror(errno);
    fs::remove(part, ec);
  }
  ::close(fd);
  if (!renamed) return result;
  syncFolder(folder);
  announceToGallery(target);
  result.ok = true;
  result.file = target;
  return result;
}

namespace {
// A whole PNG: it decodes, and it ends with the closing chunk (a picture cut
// short after its pixels still decodes in some readers).
bool wholePicture(const fs::path& file) {
  static constexpr uint8_t kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  if (!in) return false;
  uint8_t tail[sizeof kEnd] = {};
  const bool ends = SDL_RWseek(in, -static_cast<Sint64>(sizeof tail), RW_SEEK_END) >= 0 &&
                    SDL_RWread(in, tail, 1, sizeof tail) == sizeof tail && std::memcmp(tail, kEnd, sizeof tail) == 0;
  SDL_RWclose(in);
  if (!ends) return false;
  const Texture::Decoded picture = Texture::decode(file.string(), ".png");
  if (picture.surface) SDL_FreeSurface(picture.surface);
  return picture.surface != nullptr;
}

void finishLeftover(Platform& gallery, const fs::path& folder, const fs::path& part) {
  // Held locked while it is judged: a program still saving it holds its
  // lock, and one that has renamed it meanwhile leaves nothing to open.
  const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;  // another program is writing it now
  }
  std::error_code ec;
  const std::string name = part.stem().string();  // "picture_....png"
  if (!wholePicture(part)) {
    fs::remove(part, ec);
    Log::info("removed ", part.string(), ", a picture whose saving was cut short before it was whole");
  } else {
    const fs::path own = folder / name;
    const fs::path target = fs::exists(own, ec) ? freeName(folder, name) : own;
    if (target.empty() || ::rename(part.c_str(), target.c_str()) != 0) {
      Log::error("cannot finish the picture ", part.string(), ": ",
                 target.empty() ? "no free name for it" : std::strerror(errno));
    } else {
      syncFolder(folder);
      Log::info("finished ", target.string(), ", a picture whose saving was cut short after it was whole");
      gallery.announceToGallery(target);
    }
  }
  ::close(fd);
}
}  // namespace

void Platform::finishLeftoverPictures() {
  const fs::path folder = galleryFolder();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() == ".part" && fs::path(p.stem()).extension() == ".png" && entry.is_regular_file(ec)) leftovers.push_back(p);
  }
  std::sort(leftovers.begin(), leftovers.end());
  for (const fs::path& part : leftovers) finishLeftover(*this, folder, part);
}

// ---- desktop ----

std::string DesktopPlatform::deviceLanguage() {
  if (!languageOverride.empty()) return languageOverride;
  return languageName(systemLocale(spokenLanguages()).language);
}

// The system's region, also under --language: the flag of the language
// chosen is that of the computer's region where it speaks it.
std::string DesktopPlatform::deviceRegion() { return systemLocale(spokenLanguages()).region; }

bool DesktopPlatform::openUrl(const std::string& url) {
  Log::info("opening link ", url);
  // Noted before the attempt, so links that fail to open are listed too.
  links().push_back(url);
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::error("cannot open link ", url, ": ", SDL_GetError());
  return false;
}

bool DesktopPlatform::copyToClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::error("cannot copy to the clipboard: ", SDL_GetError());
  return false;
}

void DesktopPlatform::share(const std::string& title, const std::string&, const std::string&) {
  // There is no share sheet on the desktop; the action is only noted.
  Log::info("share \"", title, "\": no share action on this platform");
}

// The deployment's gallery_folder when set; else the program's folder
// (picturesFolderName) in the desktop's pictures folder (user-dirs.dirs),
// else in ~/Pictures.
// A setting that is not an absolute folder name without control characters
// is refused with a line, and the default used.
std::filesystem::path DesktopPlatform::galleryFolder() {
  if (Settings::has("gallery_folder")) {
    if (!Settings::isText("gallery_folder")) {
      Log::error("setting \"gallery_folder\" is not a text; saving pictures in the desktop's pictures folder");
    } else if (const std::string folder = Settings::text("gallery_folder"); folderNameProblem(folder).empty()) {
      return folder;
    } else {
      Log::error("setting \"gallery_folder\" ", folderNameProblem(folder), "; saving pictures in the desktop's pictures folder");
    }
  }
  if (const auto pictures = userPicturesFolder()) return *pictures / picturesFolderName;
  return homeFolder() / "Pictures" / picturesFolderName;
}

void DesktopPlatform::announceToGallery(const std::filesystem::path&) {}

void DesktopPlatform::keepAwake(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void DesktopPlatform::quit() { quitFlag() = true; }
void DesktopPlatform::startTextInput() { SDL_StartTextInput(); }
void DesktopPlatform::stopTextInput() { SDL_StopTextInput(); }

// ---- recording ----

bool RecordingPlatform::openUrl(const std::string& url) {
  Log::info("opening link ", url);
  links().push_back(url);
  openedUrls.push_back(url);
  if (!failLinks) return true;
  Log::error("cannot open link ", url, ": no opener on this system");
  return false;
}

void RecordingPlatform::share(const std::string& title, const std::string& text, const std::string& subject) {
  shares.push_back({title, text, subject});
}

void RecordingPlatform::quit() {
  // Here the name means the member, for whoever holds this object; the shared flag is what the
  // free function quitRequested() reads, so both are set.
  quitRequested = true;
  quitFlag() = true;
}

}  // namespace engine
