/*
 * Builds the desktop platform object, with the caller's language override and the program name as
 * its pictures folder.
 */
#include "engine/platform/platform.h"

namespace engine {

std::unique_ptr<Platform> makeDevicePlatform(const std::string& languageOverride, const std::string& programName) {
  auto desktop = std::make_unique<DesktopPlatform>();
  desktop->languageOverride = languageOverride;
  desktop->picturesFolderName = programName;
  return desktop;
}

}  // namespace engine
