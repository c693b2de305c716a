/*
 * Builds UI objects from a few layers of helpers: node creates a child and places its
 * RectTransform, and the picture, text, panel and button helpers add their component to such a
 * node. The composite pieces, the progress bar and the back button, are assembled from those.
 * Layout that depends on the canvas size goes through onShape, which stores a callback on the
 * object itself.
 */
#include "game/shared/ui_build.h"

#include <algorithm>

#include "game/shared/exit.h"
#include "game/shared/touch_script.h"

namespace game::ui {

using namespace engine;

SceneObject& canvas(Scene& scene, const std::string& name, int sortOrder) {
  SceneObject& c = scene.create(name);
  c.add<RectTransform>();
  auto& cv = c.add<Canvas>();
  cv.sortOrder = sortOrder;
  cv.fit();
  return c;
}

SceneObject& node(SceneObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, Anchor anchor) {
  SceneObject& o = parent.createChild(name);
  o.add<RectTransform>().place(anchor.min, anchor.max, anchor.pivot, pos, size);
  return o;
}

// Works on an object with or without a RectTransform: one is added when missing, so callers need
// not check.
void place(SceneObject& o, Anchor anchor, glm::vec2 pos, glm::vec2 size) {
  RectTransform* rt = o.get<RectTransform>();
  if (!rt) rt = &o.add<RectTransform>();
  rt->place(anchor.min, anchor.max, anchor.pivot, pos, size);
}

ShapeLayout& onShape(SceneObject& o, std::function<void(bool tall, glm::vec2 canvasSize)> arrange) {
  auto& shape = o.add<ShapeLayout>();
  shape.arrange = std::move(arrange);
  return shape;
}

// The corners take 240 units a side. On a 1920-wide canvas 1440 units remain, so a 930-unit bar
// keeps scale 1; on a 1080-wide one 600 remain and it is drawn at 600 / 930, about 0.65.
void keepBetweenCorners(SceneObject& bar, float width) {
  // A corner button, its margin and a gap, on each side.
  constexpr float kCorner = 40.0f + 180.0f + 20.0f;
  // The stored callback outlives this call, so it holds a Ref and does nothing once the bar is
  // gone.
  Ref<SceneObject> ref(bar);
  onShape(bar, [ref, width](bool, glm::vec2 canvasSize) {
    if (!ref) return;
    const float scale = std::min(1.0f, (canvasSize.x - 2 * kCorner) / width);
    ref->transform().setLocalScale({scale, scale, 1.0f});
  });
}

// With stretched anchors the size is added to the parent's: a grow of {20, 20} reaches 10 units
// past each edge.
SceneObject& fill(SceneObject& parent, const std::string& name, glm::vec2 grow) {
  return node(parent, name, {0, 0}, grow, kStretch);
}

Image& image(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size,
             Anchor anchor) {
  SceneObject& o = node(parent, name, pos, size, anchor);
  return o.add<Image>(picture.empty() ? nullptr : Resources::sprite(picture));
}

Image& progressBar(SceneObject& canvas, const std::string& room) {
  SceneObject& progress = image(canvas, "Progress", room + "/bar_frame", {0, -30}, {800, 90}, kTop).object();
  Image& bar = image(progress, "marcador", room + "/bar_fill", {0, 0}, {760, 54});
  bar.setFilled(FillMethod::Horizontal, 0);
  bar.setFillAmount(0);
  // Centred on the frame's right end, 400 units from its middle, so half of the star, 65 units,
  // sticks out.
  image(progress, "Goal", "ui/star", {400, 0}, {130, 130});
  // The bar shrinks about its middle, so the star's overhang is counted on both sides: 800 + 2 *
  // 65 = 930.
  keepBetweenCorners(progress, 800 + 130);
  return bar;
}

RawImage& rawImage(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size,
                   Anchor anchor) {
  auto& raw = node(parent, name, pos, size, anchor).add<RawImage>();
  if (!picture.empty()) raw.setTexture(Resources::texture(picture));
  return raw;
}

Image& panel(SceneObject& parent, const std::string& name, Color color, glm::vec2 pos, glm::vec2 size, Anchor anchor) {
  Image& img = node(parent, name, pos, size, anchor).add<Image>();
  img.setColor(color);
  return img;
}

Text& text(SceneObject& parent, const std::string& name, const std::string& content, glm::vec2 pos, glm::vec2 size,
           float fontSize, Color color, Anchor anchor) {
  Text& t = node(parent, name, pos, size, anchor).add<Text>(content, fontSize);
  t.setColor(color);
  return t;
}

Button& button(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size,
               std::function<void()> onClick, Anchor anchor) {
  Image& img = image(parent, name, picture, pos, size, anchor);
  Button& b = img.object().add<Button>();
  // An empty function is not registered, so a button may be made without an action, as backButton
  // does.
  if (onClick) b.addOnClick(std::move(onClick));
  return b;
}

SceneObject& backButton(SceneObject& canvas, bool showInterstitial) {
  Button& b = button(canvas, "BackButton", "ui/back", {40, -40}, {150, 150}, {}, kTopLeft);
  auto& exit = b.object().add<Exit>();
  exit.showIntestitial = showInterstitial;
  return b.object();
}

}  // namespace game::ui
