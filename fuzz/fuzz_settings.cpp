// settings.json at the top of a resource folder, as a damaged install may
// have it: read, then asked for the kinds of values the program asks for.

#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/store/settings.h"
#include "fuzz_support.h"

using engine::Settings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings::load(fuzz_support::writeInput("settings.json", data, size));
  for (const char* key : {"store_app_link", "publisher_search_link", "store_web_page", "publisher_web_page", "privacy_link",
                          "ad_unit_interstitial", "ad_test_device_ids", "ad_load_delay_seconds", "gallery_folder"}) {
    Settings::has(key);
    Settings::text(key);
    Settings::list(key);
    Settings::number(key, 0.0);
  }
  engine::DesktopPlatform().galleryFolder();  // a folder name refused or taken
  engine::Log::clearCaptured();
  return 0;
}
