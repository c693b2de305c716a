#include "engine/store/resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/services.h"
#include "engine/core/workers.h"
#include "engine/core/world.h"
#include "engine/store/system_font.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct Cache {
  fs::path root;
  std::map<std::string, TexturePtr, std::less<>> textures;
  std::map<std::string, SpritePtr, std::less<>> sprites;
  std::map<std::string, ClipPtr, std::less<>> clips;
  std::map<std::string, std::string, std::less<>> fonts;
  std::vector<fs::path> fontFolders;
  std::string fontPackage;
  std::map<std::string, std::set<std::string>> asked;  // scene -> resource paths
  std::set<std::string, std::less<>> fromCopy;         // textures decoded from their two-thirds copy
  // Pictures decoded ahead for a scene that may come next, oldest set first.
  struct AheadSet {
    std::string scene;
    std::vector<std::pair<std::string, TexturePtr>> textures;
  };
  std::vector<AheadSet> ahead;
  bool decodingAhead = false;  // while a set is asked for: its paths are no scene's
  bool spare = false;          // while a spare picture is asked for: not awaited
  // The active scene's pictures that were still decoding when last looked at.
  std::vector<std::weak_ptr<Texture>> awaited;
  std::map<std::string, std::vector<std::string>, std::less<>> pictures;  // scene -> pictures asked, in order
};
Cache& cache() { return service<Cache>(); }

void noteAsked(std::string_view path) {
  if (!cache().decodingAhead) cache().asked[Scenes::activeName()].emplace(path);
}

// Lets go of a texture. The last hold on one still on a worker is handed to
// the workers, so that its end (which waits for the decoding) never holds up
// a frame.
void letGo(TexturePtr texture) {
  if (texture && texture.use_count() == 1 && !texture->ready()) {
    Workers::run([held = std::move(texture)]() mutable {
      held.reset();
      return true;
    });
  }
}

// Forgets a set decoded ahead: its pictures nothing else holds leave the cache.
void dropAheadSet(Cache& c, Cache::AheadSet& set) {
  for (auto& [path, texture] : set.textures) {
    texture.reset();
    auto it = c.textures.find(path);
    if (it != c.textures.end() && it->second.use_count() == 1) {
      letGo(std::move(it->second));
      c.textures.erase(it);
      c.fromCopy.erase(path);
    }
  }
  set.textures.clear();
}

constexpr std::initializer_list<const char*> kPictureExt = {".png", ".jpg"};
constexpr std::initializer_list<const char*> kSoundExt = {".wav", ".ogg"};
constexpr std::initializer_list<const char*> kFontExt = {".otf", ".ttf"};

constexpr const char* kSmallerSuffix = "-two-thirds";

// A PNG file's width and height, from its header; nullopt when it is not a PNG.
std::optional<glm::ivec2> pngSize(const fs::path& file) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  auto big = [&](size_t at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | uint32_t{head[at + 3]};
  };
  const uint32_t w = big(16), h = big(20);
  constexpr uint32_t kLargest = 1u << 16;
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return std::nullopt;
  return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

std::shared_future<Texture::Decoded> decodeOnWorker(const fs::path& file) {
  return Workers::run([file = file.string()] { return Texture::decode(file); });
}

// Keeps lookups below the root by refusing an empty path, a leading slash and any ".." part. Whole
// parts are compared, so "a/../b" is refused while "a..b" passes.
bool safeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  fs::path p{std::string(path)};
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

// Clears first because the keys don't include the root: an old entry would otherwise keep
// answering with a file from the previous folder.
void Resources::setRoot(fs::path root) {
  clear();
  cache().root = std::move(root);
}

const fs::path& Resources::root() { return cache().root; }

std::string ResourceSearch::lookedIn() const {
  std::string s = "looked in";
  for (size_t i = 0; i < looked.size(); ++i) {
    // Three folders read "looked in A, B and C": a space before the first, a comma before the
    // second, "and" before the last.
    s += i == 0 ? " " : (i + 1 == looked.size() ? " and " : ", ");
    s += looked[i].string();
  }
  return s;
}

ResourceSearch Resources::find(const fs::path& programDir) {
  ResourceSearch search;
  for (const fs::path& candidate : {programDir / "resources", programDir / ".." / "share" / "nubaro"}) {
    // Normalizing is purely textual: "app/bin/../share" becomes "app/share" without touching the
    // disk, which keeps the logged path readable.
    const fs::path folder = candidate.lexically_normal();
    search.looked.push_back(folder);
    std::error_code ec;
    // With the error code, a folder that can't be examined counts as absent instead of throwing.
    // The loop stops at the first hit, so `looked` ends with the folder found.
    if (fs::is_directory(folder, ec)) {
      search.found = folder;
      break;
    }
  }
  return search;
}

std::string Resources::folderProblem(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
  if (!fs::is_regular_file(folder / "settings.json", ec))
    return folder.string() + " holds no settings.json: it is not a folder of the program's resources";
  return {};
}

fs::path Resources::programDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // SDL hands over the string, so it is copied into the path before being freed.
  fs::path dir(base);
  SDL_free(base);
  return dir;
}

std::map<std::string, std::set<std::string>> Resources::takeAsked() { return std::exchange(cache().asked, {}); }

// A path without a slash is its own name; one ending in a slash gives an empty name.
std::string Resources::nameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<fs::path> Resources::locate(std::string_view path, std::initializer_list<const char*> extensions) {
  if (!safeRelative(path)) return std::nullopt;
  noteAsked(path);
  for (const char* ext : extensions) {
    fs::path file = cache().root / (std::string(path) + ext);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

bool Resources::exists(const std::string& path) {
  return locate(path, kPictureExt) || locate(path, kSoundExt) || locate(path, kFontExt);
}

TexturePtr Resources::texture(const std::string& path) {
  Cache& c = cache();
  noteAsked(path);
  if (!c.decodingAhead) {
    std::vector<std::string>& asked = c.pictures[Scenes::activeName()];
    if (std::find(asked.begin(), asked.end(), path) == asked.end()) asked.push_back(path);
  }
  TexturePtr tex;
  if (auto it = c.textures.find(path); it != c.textures.end()) {
    tex = it->second;
  } else {
    auto file = locate(path, kPictureExt);
    if (!file) {
      Log::error("resource not found: ", path);
      return nullptr;
    }
    // The size layouts go by, from the header, so that laying a scene out
    // never waits for its pixels; for a copy, the whole picture's.
    std::optional<glm::ivec2> size = pngSize(*file);
    std::optional<fs::path> copy;
    if (size && smallerCopiesSuffice()) copy = locate(path + kSmallerSuffix, kPictureExt);
    // Decoded on a worker: a scene asking for many pictures in a row gets them
    // decoded side by side, and the first look at the pixels waits.
    const fs::path decoded = copy ? *copy : *file;
    // A spare picture's decoding waits until it is shown (await).
    tex = c.spare ? std::make_shared<Texture>(nameOf(path), Texture::Start([decoded] { return decodeOnWorker(decoded); }))
                  : std::make_shared<Texture>(nameOf(path), decodeOnWorker(decoded));
    if (size) tex->setPictureSize(*size);
    if (copy) c.fromCopy.insert(path);
    c.textures[path] = tex;
  }
  if (!c.decodingAhead && !c.spare) await(tex);
  return tex;
}

TexturePtr Resources::spare(const std::string& path) {
  Cache& c = cache();
  c.spare = true;
  TexturePtr tex = texture(path);
  c.spare = false;
  return tex;
}

void Resources::await(const TexturePtr& texture) {
  if (!texture) return;
  texture->begin();
  if (!texture->ready()) cache().awaited.push_back(texture);
}

void Resources::decodeAhead(const std::string& scene, const std::vector<std::string>& paths) {
  Cache& c = cache();
  if (!Workers::threaded() || scene == Scenes::activeName()) return;
  Cache::AheadSet set{scene, {}};
  auto same = std::find_if(c.ahead.begin(), c.ahead.end(), [&](const Cache::AheadSet& s) { return s.scene == scene; });
  if (same != c.ahead.end()) {
    set = std::move(*same);
    c.ahead.erase(same);
  }
  // The decoded pixels a picture takes (a copy's two thirds a side).
  auto decodedPixels = [&](const std::string& path, const Texture& tex) {
    const glm::ivec2 size = tex.pictureSize();
    const int64_t whole = int64_t{size.x} * size.y;
    return c.fromCopy.count(path) ? whole * 4 / 9 : whole;
  };
  int64_t pixels = 0;
  for (const auto& [path, tex] : set.textures) pixels += decodedPixels(path, *tex);
  c.decodingAhead = true;
  for (const std::string& path : paths) {
    if (pixels >= kAheadPixels) break;
    const bool held = std::any_of(set.textures.begin(), set.textures.end(), [&](const auto& t) { return t.first == path; });
    // A picture missing here is the scene's to report when it asks for it.
    if (held || !locate(path, kPictureExt)) continue;
    if (TexturePtr tex = texture(path)) {
      pixels += decodedPixels(path, *tex);
      set.textures.emplace_back(path, std::move(tex));
    }
  }
  c.decodingAhead = false;
  c.ahead.push_back(std::move(set));
  while (c.ahead.size() > kAheadSets) {
    dropAheadSet(c, c.ahead.front());
    c.ahead.erase(c.ahead.begin());
  }
}

void Resources::keepAheadOnly(const std::vector<std::string>& scenes) {
  Cache& c = cache();
  std::erase_if(c.ahead, [&](Cache::AheadSet& set) {
    if (std::find(scenes.begin(), scenes.end(), set.scene) != scenes.end()) return false;
    dropAheadSet(c, set);
    return true;
  });
}

std::vector<std::string> Resources::aheadScenes() {
  std::vector<std::string> names;
  for (const Cache::AheadSet& set : cache().ahead) names.push_back(set.scene);
  return names;
}

bool Resources::decodingAhead() {
  for (const Cache::AheadSet& set : cache().ahead) {
    for (const auto& [path, tex] : set.textures) {
      if (!tex->ready()) return true;
    }
  }
  return false;
}

std::vector<std::string> Resources::picturesOf(const std::string& scene) {
  const Cache& c = cache();
  auto it = c.pictures.find(scene);
  return it == c.pictures.end() ? std::vector<std::string>{} : it->second;
}

void Resources::waitForDecoding(std::chrono::milliseconds most) {
  const auto until = std::chrono::steady_clock::now() + most;
  for (const std::weak_ptr<Texture>& t : cache().awaited) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const TexturePtr tex = t.lock();
    if (tex && !tex->waitReady(std::max(left, std::chrono::milliseconds(0)))) return;
  }
}

bool Resources::decoding() {
  std::erase_if(cache().awaited, [](const std::weak_ptr<Texture>& t) {
    const TexturePtr tex = t.lock();
    return !tex || tex->ready();
  });
  return !cache().awaited.empty();
}

bool Resources::smallerCopiesSuffice() {
  // A picture is drawn at most at its own size on a wide screen 1080 pixels
  // high (a canvas of 1920×1080 at its scale 1, a backdrop covering 2400×1080
  // or a narrower shape); a screen at most two thirds of 1920×1080 each way
  // draws it at most at two thirds. An upright screen covers its height
  // with the backdrop and keeps the whole pictures.
  const float ratio = Screen::pixelRatio();
  constexpr float kCopy = 2.0f / 3.0f + 1e-5f;
  return static_cast<float>(Screen::width()) * ratio <= 1920.0f * kCopy &&
         static_cast<float>(Screen::height()) * ratio <= 1080.0f * kCopy;
}

void Resources::fitToScreen() {
  Cache& c = cache();
  if (c.fromCopy.empty() || smallerCopiesSuffice()) return;
  for (const std::string& path : c.fromCopy) {
    auto it = c.textures.find(path);
    auto file = it == c.textures.end() ? std::nullopt : locate(path, kPictureExt);
    if (file) it->second->redecode(decodeOnWorker(*file));
  }
  c.fromCopy.clear();
}

TexturePtr Resources::loadTexture(const std::string& path) {
  auto file = locate(path, kPictureExt);
  if (!file) {
    Log::error("resource not found: ", path);
    return nullptr;
  }
  // Decoding on the calling thread lets a broken picture be reported here and returned as null,
  // which `texture` cannot do as it returns before the result is known.
  Texture::Decoded d = Texture::decode(file->string());
  if (!d.surface) {
    Log::error("cannot load picture ", path, ": ", d.error);
    return nullptr;
  }
  return std::make_shared<Texture>(nameOf(path), d.surface);
}

SpritePtr Resources::sprite(const std::string& path) {
  Cache& c = cache();
  if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
  TexturePtr tex = texture(path);
  if (!tex) return nullptr;
  SpritePtr s = makeSprite(tex);
  c.sprites[path] = s;
  return s;
}

ClipPtr Resources::clip(const std::string& path) {
  Cache& c = cache();
  noteAsked(path);
  if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
  auto file = locate(path, kSoundExt);
  if (!file) {
    Log::error("resource not found: ", path);
    return nullptr;
  }
  Mix_Chunk* chunk = nullptr;
  if (audio().needsSamples()) {
    chunk = Mix_LoadWAV(file->c_str());
    if (!chunk) {
      Log::error("cannot load sound ", path, ": ", Mix_GetError());
      return nullptr;
    }
  }
  float seconds = soundLength(*file);
  if (seconds < 0 && chunk) seconds = static_cast<float>(chunk->alen) / (44100.0f * 4.0f);
  auto clip = std::make_shared<AudioClip>(nameOf(path), *file, seconds < 0 ? 0.0f : seconds, chunk);
  c.clips[path] = clip;
  return clip;
}

std::string Resources::fontFile(const std::string& path) {
  Cache& c = cache();
  noteAsked(path);
  if (auto it = c.fonts.find(path); it != c.fonts.end()) return it->second;
  auto file = locate(path, kFontExt);
  if (!file && safeRelative(path)) {
    for (const fs::path& folder : c.fontFolders) {
      for (const char* ext : kFontExt) {
        std::error_code ec;
        const fs::path candidate = folder / (nameOf(path) + ext);
        if (!file && fs::is_regular_file(candidate, ec)) file = candidate;
      }
    }
  }
  if (!file) {
    // The words are still shown, in the system's own sans-serif, and the line
    // says what to install to have the games' font back.
    std::string where = (c.root / path).string();
    for (const fs::path& folder : c.fontFolders) where += ", " + folder.string();
    const std::string install = c.fontPackage.empty() ? "" : " (install the package " + c.fontPackage + ")";
    file = systemSansFont(nameOf(path).find("Bold") != std::string::npos);
    if (file) {
      Log::error("font not found: ", nameOf(path), " in ", where, install, "; its words are drawn in ", file->string());
    } else {
      Log::error("font not found: ", nameOf(path), " in ", where, install, ", and the system has no sans-serif font");
    }
  }
  // A missing font is remembered too, so that it is reported once.
  return c.fonts[path] = file ? file->string() : std::string{};
}

void Resources::setFontFolders(std::vector<fs::path> folders, std::string package) {
  Cache& c = cache();
  c.fontFolders = std::move(folders);
  c.fontPackage = std::move(package);
  c.fonts.clear();
}

void Resources::releaseUnused() {
  Cache& c = cache();
  // A set decoded ahead stays only for the scene now being built (the active
  // one), and the pictures of that scene's visit are counted anew.
  const std::string& next = Scenes::activeName();
  std::erase_if(c.ahead, [&](Cache::AheadSet& set) {
    if (set.scene == next) return false;
    for (auto& entry : set.textures) entry.second.reset();
    return true;
  });
  c.awaited.clear();
  c.pictures.erase(next);
  // Sprites first: they hold textures.
  std::erase_if(c.sprites, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(c.textures, [](auto& e) {
    if (e.second.use_count() != 1) return false;
    letGo(std::move(e.second));
    return true;
  });
  std::erase_if(c.fromCopy, [&](const std::string& path) { return !c.textures.count(path); });
  std::erase_if(c.clips, [](const auto& e) { return e.second.use_count() == 1; });
}

void Resources::clear() {
  Cache& c = cache();
  c.ahead.clear();
  c.awaited.clear();
  c.textures.clear();
  c.fromCopy.clear();
  c.sprites.clear();
  c.clips.clear();
  c.fonts.clear();
}

}  // namespace engine
