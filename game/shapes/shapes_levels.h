#pragma once
// The 27 levels of the shapes puzzle: nine picture sets, each played on three
// slot layouts. Level L shows picture set L mod 9: the level picture
// "game5_level" + (L mod 9 + 1) and the set's nine object pictures
// ("animals/1/01" … "animals/1/09" for set 0), one per slot.

#include <array>
#include <string>

namespace game::shapes {

inline constexpr int kLevelCount = 27;
inline constexpr int kSlotCount = 9;
inline constexpr int kSetCount = 9;

using LevelTable = std::array<std::array<int, kSlotCount>, kLevelCount>;

// Names kept as designed (capitals, "_", spellings): docs/glossary.md.
// Local position of each slot (and of its shadow) inside its parent, in canvas
// units from the screen's centre; row = level, column = slot.
extern const LevelTable _listPosX;
extern const LevelTable _listPosY;
// Resource path of the object picture of each slot; row = level, column = slot.
extern const std::array<std::array<std::string, kSlotCount>, kLevelCount> _listPathTexture;
// Resource path of each level's picture.
extern const std::array<std::string, kLevelCount> _listImageTexture;

}  // namespace game::shapes
