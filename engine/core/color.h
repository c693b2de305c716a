#pragma once
// Colours are RGBA with channels from 0 to 1.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

// From 0xRRGGBB and an alpha from 0 to 1.
constexpr Color hex(uint32_t rgb, float alpha = 1.0f) {
  return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f, alpha);
}

// From 8-bit channels (the painting game's palette pixels and paint colour).
constexpr Color rgba8(int r, int g, int b, int a = 255) {
  return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
               static_cast<float>(a) / 255.0f);
}

// The colour with each channel rounded to 8 bits, as a 32-bit RGBA pixel holds it.
inline Color rounded8(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return rgba8(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace engine
