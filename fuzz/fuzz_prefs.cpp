// prefs.json as a family's machine may hand it over: damaged, hand-edited,
// hostile. The store reads it, is read back under the keys the games use,
// and writes once (the path that drops values and keeps a copy aside).

#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "fuzz_support.h"
#include "game/scenes.h"

using engine::Prefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEcho(false);
  game::registerScenes();  // and with them, which keys are the collection's own
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz_support::scratch() / "prefs";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  fuzz_support::writeInput("prefs/prefs.json", data, size);
  Prefs::open(folder);
  for (const char* key : {"GAME2", "GAME5", "GAME6", "RATE_COUNT", "SOUND_ON", "LANGUAGE", "GDPR_ACCEPTED"}) {
    Prefs::getInt(key, -1);
    Prefs::getString(key, "");
    Prefs::valueAsText(key);
  }
  for (const std::string& key : Prefs::keys()) Prefs::valueAsText(key);
  Prefs::setInt("RATE_COUNT", 1);
  Prefs::open(folder);  // what was written reads back
  engine::Log::clearCaptured();
  return 0;
}
