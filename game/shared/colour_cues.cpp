/*
 * Finds a colour's shape by a linear, case-blind search of kCues and builds its picture path; an
 * unknown colour is logged in shapeOf and gives empty results.
 */
#include "game/shared/colour_cues.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace game::cues {

namespace {
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char may hold.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::string_view shapeOf(std::string_view colour) {
  for (const ColourCue& c : kCues)
    if (sameName(c.colour, colour)) return c.shape;
  engine::Log::error("colour cues: the colour \"", colour, "\" has no shape");
  return {};
}

std::string pictureOf(std::string_view colour) {
  const std::string_view shape = shapeOf(colour);
  return shape.empty() ? std::string{} : "cues/" + std::string(shape);
}

}  // namespace game::cues
