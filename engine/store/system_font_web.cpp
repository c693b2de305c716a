/*
 * Has no system font to offer, so callers get nullopt for either weight.
 */
#include "engine/store/system_font.h"

namespace engine {

std::optional<std::filesystem::path> systemSansFont(bool) { return std::nullopt; }

}  // namespace engine
