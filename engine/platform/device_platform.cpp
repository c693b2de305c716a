/*
 * Makes the desktop platform serve as the device's, passing on the language override.
 */
#include "engine/platform/platform.h"

namespace engine {

std::unique_ptr<Platform> makeDevicePlatform(const std::string& languageOverride) {
  auto desktop = std::make_unique<DesktopPlatform>();
  desktop->languageOverride = languageOverride;
  return desktop;
}

}  // namespace engine
