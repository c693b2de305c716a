/*
 * Builds the three flag picture paths in language-code order, reading the device region on each
 * call.
 */
#include "game/shared/language_flags.h"

#include "engine/platform/platform.h"

namespace game {

std::array<std::string, 3> languageFlags() {
  const bool brazil = engine::platform().deviceRegion() == "BR";
  return {"menu/flag_usa", "menu/flag_es", brazil ? "menu/flag_br" : "menu/flag_pt"};
}

}  // namespace game
