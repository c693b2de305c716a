#pragma once
// The system's own font for words whose font is missing: what the system's
// font matching (fontconfig) gives for sans-serif, bold when the missing font
// was a bold one. A web page has none (its fonts come with its packs).

#include <filesystem>
#include <optional>

namespace engine {

std::optional<std::filesystem::path> systemSansFont(bool bold);

}  // namespace engine
