#pragma once
// The second cue of a colour: wherever a colour decides something in the
// collection, the colour also carries a shape of its own, the same one in
// every game (red is always the square, blue the circle), so a child who
// does not tell red from green can still play. The shapes are pictures
// "cues/NAME", white with a dark outline so they read on any colour.

#include <array>
#include <string>
#include <string_view>

namespace game::cues {

// A colour's name in English, lower case ("red"), and its shape's name ("square").
struct ColourCue {
  std::string_view colour;
  std::string_view shape;
};

inline constexpr std::array<ColourCue, 9> kCues{{
    {"red", "square"},
    {"yellow", "triangle"},
    {"blue", "circle"},
    {"green", "star"},
    {"pink", "heart"},
    {"orange", "diamond"},
    {"black", "moon"},
    {"brown", "drop"},
    {"white", "plus"},
}};

// The shape of a colour (any case); empty, with a line in the log, for a colour without one.
std::string_view shapeOf(std::string_view colour);
// The picture of a colour's shape: "cues/square" for "red"; empty when it has none.
std::string pictureOf(std::string_view colour);

}  // namespace game::cues
