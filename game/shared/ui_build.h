#pragma once
// Small helpers that scene builders use to lay out UI in canvas units on the
// 1920×1080 reference layout. Positions are anchored positions: by default
// anchored at the parent's centre, so (0, 0) is the middle of the screen.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game::ui {

struct Anchor {
  glm::vec2 min{0.5f}, max{0.5f}, pivot{0.5f};
};
// Common anchors.
inline constexpr Anchor kCentre{};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kBottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};

// A screen-overlay canvas at the roots of the scene. Its object is named
// "Canvas" unless given another name.
engine::SceneObject& canvas(engine::Scene& scene, const std::string& name = "Canvas", int sortOrder = 0);

// An empty UI object.
engine::SceneObject& node(engine::SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                          Anchor anchor = kCentre);
// An object stretched over its whole parent (size is a margin added on each axis).
engine::SceneObject& fill(engine::SceneObject& parent, const std::string& name, glm::vec2 grow = {0, 0});

engine::Image& image(engine::SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos,
                     glm::vec2 size, Anchor anchor = kCentre);
// A picture shown whole from a texture (none when `picture` is empty): for
// pictures a game loads or makes at run time.
engine::RawImage& rawImage(engine::SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos,
                           glm::vec2 size, Anchor anchor = kCentre);
// A plain coloured rectangle.
engine::Image& panel(engine::SceneObject& parent, const std::string& name, engine::Color color, glm::vec2 pos, glm::vec2 size,
                     Anchor anchor = kCentre);
engine::Text& text(engine::SceneObject& parent, const std::string& name, const std::string& content, glm::vec2 pos,
                   glm::vec2 size, float fontSize, engine::Color color = engine::kWhite, Anchor anchor = kCentre);
// A button with a picture (may be empty for a coloured one) calling `onClick`.
engine::Button& button(engine::SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos,
                       glm::vec2 size, std::function<void()> onClick = {}, Anchor anchor = kCentre);

// The progress bar along the top: the frame "Progress" (picture
// `room`/bar_frame) with the goal's star at its right end, and its fill
// "marcador" (`room`/bar_fill), empty. Gives the fill.
engine::Image& progressBar(engine::SceneObject& canvas, const std::string& room);

// Places an object again: anchor, position and size as the builders take them.
void place(engine::SceneObject& o, Anchor anchor, glm::vec2 pos, glm::vec2 size);
// Arranges `o`'s part of the screen for the screen's shape, now and on each
// resize: `arrange(tall, canvasSize)`, tall meaning taller than wide.
engine::ShapeLayout& onShape(engine::SceneObject& o, std::function<void(bool tall, glm::vec2 canvasSize)> arrange);

// A bar along the top edge, `width` units wide, kept between the corner
// buttons (the back button, a help button): on a canvas too narrow for it
// (upright) it is drawn smaller to the room between them.
void keepBetweenCorners(engine::SceneObject& bar, float width);

// The back button every game screen has: top-left, round, made of an Exit to
// the main menu. showInterstitial: show an ad on the way (one is preloaded).
engine::SceneObject& backButton(engine::SceneObject& canvas, bool showInterstitial = false);

// A sound clip by resource path; logs and gives null when missing.
inline engine::ClipPtr sound(const std::string& path) { return engine::Resources::clip(path); }

}  // namespace game::ui
