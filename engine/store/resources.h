#pragma once
// Resources by path without extension ("animals/1/01"), from the resource
// folder the asset generator fills. A loaded resource is named after the last
// part of its path ("01"). A missing resource logs an error naming the path
// and gives null. Loaded resources are cached for the app run.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/texture.h"

namespace engine {

// Where a program's resource folder was looked for, and the first one found.
struct ResourceSearch {
  std::filesystem::path found;                // empty when none exists
  std::vector<std::filesystem::path> looked;  // the folders tried, in order
  // "looked in A and B": for the line that says none was found.
  std::string lookedIn() const;
};

class Resources {
 public:
  static void setRoot(std::filesystem::path root);
  static const std::filesystem::path& root();

  // The resource folder of a program living in `programDir`: its own
  // "resources" folder (a build tree), else "../share/nubaro" (installed, or a
  // package unpacked anywhere). Nothing depends on where it was built.
  static ResourceSearch find(const std::filesystem::path& programDir);
  // Why a folder is not a resource folder (not a folder; no settings.json at
  // its top, which the asset build always writes, as in an empty folder);
  // empty when it is one. For a program to refuse a folder it is given.
  static std::string folderProblem(const std::filesystem::path& folder);
  // The folder of the running program (SDL_GetBasePath); empty when unknown.
  static std::filesystem::path programDir();

  // A big picture comes with a copy at two thirds of its size ("PATH-two-thirds"),
  // which is decoded instead when the screen never draws it larger than that
  // (the pictures are made for a screen of 1920×1080 pixels and up); the
  // texture keeps the whole picture's size for layouts.
  static TexturePtr texture(const std::string& path);
  // Whether this screen (its size and pixel ratio) is served by the copies.
  static bool smallerCopiesSuffice();
  // After the screen changed size: the pictures decoded from a copy are
  // decoded whole when the screen now needs them whole.
  static void fitToScreen();
  // A picture decoded now and not kept in the cache: for big pictures used
  // once, such as a canvas to paint on, that should go as soon as they are let go.
  static TexturePtr loadTexture(const std::string& path);
  // A picture the scene may show later (one of a game's many to choose
  // from): decoded on a worker only once it is shown (await) or its pixels
  // are looked at, so a scene holds only the decoded pictures it has shown.
  static TexturePtr spare(const std::string& path);
  // Begins a spare picture's decoding; the scene's frames wait for it while
  // it is decoding (see decoding()).
  static void await(const TexturePtr& texture);
  static SpritePtr sprite(const std::string& path);
  static ClipPtr clip(const std::string& path);
  // The file of a font resource ("fonts/ComicNeue-Bold"). A font the resource
  // folder does not hold is looked for by its last part ("ComicNeue-Bold.otf")
  // in the font folders, as in the system's own fonts; one found nowhere is
  // replaced by the system's sans-serif (system_font.h), with one line naming
  // the package that has it. Empty only when the system has no font at all.
  static std::string fontFile(const std::string& path);
  // `package`: the system's package that fills the font folders, for that line.
  static void setFontFolders(std::vector<std::filesystem::path> folders, std::string package = {});
  // The file behind a resource path, trying the extensions given.
  static std::optional<std::filesystem::path> locate(std::string_view path, std::initializer_list<const char*> extensions);
  static bool exists(const std::string& path);
  static void clear();
  // Forgets every cached resource nothing else holds (after a scene is gone),
  // so memory follows the scene in use rather than every scene visited.
  static void releaseUnused();

  // Decoding ahead: the pictures a scene that may come next asks for (the
  // menu's likely next games), decoded on the workers now, before the scene
  // is asked for, and kept under the scene's name. A scene built while its
  // set is kept finds them decoded; the set goes once that scene has gone
  // again (or at once, when another scene is loaded). At most kAheadSets sets
  // are kept: a new one lets the oldest go. Nothing is decoded ahead where
  // the workers have no threads of their own (a web page), since the frame
  // itself would decode it.
  // A set stops taking pictures once it holds kAheadPixels decoded pixels
  // (about 16 MB), so two sets never hold more than two busy scenes' worth.
  static constexpr size_t kAheadSets = 2;
  static constexpr int64_t kAheadPixels = 4'000'000;
  static void decodeAhead(const std::string& scene, const std::vector<std::string>& paths);
  // Lets go of every set decoded ahead but those of the scenes named.
  static void keepAheadOnly(const std::vector<std::string>& scenes);
  // The scenes whose pictures are decoded ahead, oldest first.
  static std::vector<std::string> aheadScenes();
  // Whether a picture decoded ahead is still on a worker.
  static bool decodingAhead();
  // The pictures `scene` asked for the last time it was active in this run
  // (empty before its first visit), in the order asked.
  static std::vector<std::string> picturesOf(const std::string& scene);
  // Whether a picture the active scene asked for is still being decoded: its
  // frame would wait for it.
  static bool decoding();
  // Waits until those pictures are in, or at most `most`.
  static void waitForDecoding(std::chrono::milliseconds most);

  // Every resource path asked for since the last call, by the scene active
  // when it was asked for (a scene being built is already the active one):
  // how the web build learns which packs each scene needs.
  static std::map<std::string, std::set<std::string>> takeAsked();

  // The last part of a path: "animals/1/01" -> "01".
  static std::string nameOf(std::string_view path);
};

}  // namespace engine
