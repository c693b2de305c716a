// Recipe files: what assetgen reads and how each entry is checked.
//
// A recipe file is assets/recipes/NAME.json holding either a JSON array of
// entries or an object {"entries": [...]}. Every entry has "kind" and "path"
// (the resource path without extension, e.g. "animals/1/01") plus the fields of
// its kind. Everything is validated up front, so a typo fails the build with
// the file, the entry number and the field named, before any work starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

namespace fs = std::filesystem;

inline constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
inline constexpr const char* kRegularFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
inline constexpr int kMaxImageSide = 4096;

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};

struct Size {
  int w = 0, h = 0;
};

enum class Shape { Circle, Rounded, Square };

struct Border {
  int width = 0;  // pixels
  Color color;
};

struct Background {
  Shape shape = Shape::Circle;
  Color color;
  double radius = 0.2;  // corner radius of "rounded", as a fraction of the shorter side
  std::optional<Border> border;
};

struct EmojiSpec {
  std::string text;   // UTF-8
  std::vector<char32_t> codepoints;
  Size size;
  double scale = 0.85;  // share of the shorter side the emoji's larger side fills
  std::optional<Background> background;
};

struct SvgSpec {
  fs::path source;
  Size size;
  double scale = 1.0;
  std::optional<Background> background;
};

struct TextSpec {
  std::string text;
  fs::path font;
  Size size;
  Color color;
  int font_size = 0;  // upper bound; shrunk until the text fits
  int padding = 0;
  std::optional<Background> background;
};

struct VoiceSpec {
  std::string text;
  std::string lang;
  std::string variant;  // empty: the language's default voice
  std::optional<int> speed;
  std::optional<int> pitch;
};

struct SoundPart {
  std::optional<double> silence;  // seconds of silence instead of synth
  std::vector<std::string> synth;
  std::vector<std::string> effects;
};

struct SoundSpec {
  std::vector<SoundPart> parts;
  bool mix = false;  // mix the parts together instead of playing them one after another
  std::vector<std::string> effects;  // applied after the parts are joined
};

struct CopySpec {
  fs::path source;
};

using Details = std::variant<EmojiSpec, SvgSpec, TextSpec, VoiceSpec, SoundSpec, CopySpec>;

struct Entry {
  std::string where;      // for messages: "recipes/base.json entry 3 (ui/star)"
  std::string kind;
  std::string path;       // resource path without extension
  std::string output;     // path plus extension, relative to the output folder
  // A big picture's copy at two thirds of its size ("PATH-two-thirds.png"),
  // which a smaller screen decodes instead; empty for every other entry.
  std::string smaller;
  std::string canonical;  // the entry as JSON with sorted keys, part of its change hash
  std::vector<fs::path> inputs;  // files whose bytes the output depends on
  Details details;
};

// Pictures of at least this many pixels also get a copy at two thirds of
// their size (Entry::smaller).
constexpr int kSmallerCopyArea = 160 * 160;
constexpr const char* kSmallerSuffix = "-two-thirds";
// The copy's side for a picture's side: two thirds, rounded, at least 1.
constexpr int smaller_side(int side) { return side < 2 ? 1 : (2 * side + 1) / 3; }

// Reads every recipes/*.json below assets_dir in file-name order, checks each
// entry and that no two entries share a resource path.
std::vector<Entry> load_recipes(const fs::path& assets_dir);

// Parses one recipe document. `name` appears in messages; relative source
// paths resolve against assets_dir.
std::vector<Entry> parse_recipe(const nlohmann::json& doc, const std::string& name,
                                const fs::path& assets_dir);

// "#RRGGBB" or "#RRGGBBAA".
Color parse_color(const std::string& text);

// Throws RecipeError unless `path` is a clean relative resource path.
void check_resource_path(const std::string& path);

}  // namespace assetgen
