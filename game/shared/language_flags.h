#pragma once
// The flag pictures of the three languages, by GameHelper::IDIOMA (0 English,
// 1 Spanish, 2 Portuguese). The language is the same wherever it is spoken;
// only the flag follows the device's region: Brazil's for Portuguese on a
// device in Brazil, Portugal's elsewhere.

#include <array>
#include <string>

namespace game {

std::array<std::string, 3> languageFlags();

}  // namespace game
