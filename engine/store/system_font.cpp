/*
 * Asks fontconfig for its best sans-serif match and gives that font's file, or nothing when any
 * step fails or the file has an extension not listed here. Configuration, pattern and match are
 * each owned by this call and released before it returns.
 */
#include "engine/store/system_font.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace engine {

std::optional<std::filesystem::path> systemSansFont(bool bold) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::filesystem::path> found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "sans-serif:bold" : "sans-serif"));
  if (pattern) {
    // Both substitutions have to come before the match: they apply the configuration's rules and
    // fill in the defaults that FcFontMatch relies on.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to the match, so it is copied into a path before the match is
        // destroyed.
        const std::filesystem::path path(reinterpret_cast<const char*>(file));
        const std::string ext = path.extension().string();
        // What SDL_ttf (FreeType) reads as a whole font file.
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".TTF" || ext == ".OTF") found = path;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace engine
