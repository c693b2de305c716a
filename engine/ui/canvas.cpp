/*
 * Sizes a canvas to the screen and finds what to draw on it. fit notes the anchored positions of
 * everything below, resizes the canvas's own rectangle, puts the positions back and only then runs
 * the shape layouts and fits, which measure against the new rectangles. Drawing walks the same
 * tree depth first, so tree order decides what lies on top within a canvas, and sortOrder decides
 * between canvases.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_fit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shape_layout.h"

namespace engine {

glm::vec2 Canvas::referenceFor(int width, int height) const {
  const glm::vec2 r = referenceResolution;
  const bool turned = height > width && r.x > r.y;
  return turned ? glm::vec2{r.y, r.x} : r;
}

float Canvas::scaleFactorFor(int width, int height) const {
  if (width <= 0 || height <= 0) return 1.0f;
  const glm::vec2 r = referenceFor(width, height);
  if (r.x <= 0 || r.y <= 0) return 1.0f;
  // The smaller ratio keeps the whole reference visible. On 1440×1080 the ratios are 0.75 and 1,
  // so the scale is 0.75 and fit makes the canvas 1440 / 0.75 = 1920 by 1080 / 0.75 = 1440 units.
  return std::min(static_cast<float>(width) / r.x, static_cast<float>(height) / r.y);
}

namespace {
// Lists parents before their children and takes in inactive objects too, so something hidden
// during a resize is already in place when it is shown.
void gather(SceneObject& obj, std::vector<std::pair<RectTransform*, glm::vec2>>& out, std::vector<CanvasFit*>& fits,
            std::vector<ShapeLayout*>& shapes) {
  for (const auto& ch : obj.children()) {
    if (auto* rt = ch->get<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
    if (auto* fit = ch->get<CanvasFit>()) fits.push_back(fit);
    if (auto* shape = ch->get<ShapeLayout>()) shapes.push_back(shape);
    gather(*ch, out, fits, shapes);
  }
}

void walk(const SceneObject& obj, std::vector<Graphic*>& out) {
  // An inactive object hides its whole subtree, while a disabled graphic leaves out only itself:
  // its children are still walked.
  if (!obj.activeSelf()) return;
  for (const auto& c : obj.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->isActiveAndEnabled()) out.push_back(g);
  }
  for (const auto& ch : obj.children()) walk(*ch, out);
}
}  // namespace

void Canvas::fit() {
  const int w = Screen::width(), h = Screen::height();
  const float s = scaleFactorFor(w, h);
  std::vector<std::pair<RectTransform*, glm::vec2>> placed;
  std::vector<CanvasFit*> fits;
  std::vector<ShapeLayout*> shapes;
  // Has to run before the canvas's rectangle changes, since these saved positions are the ones
  // written back below.
  gather(object(), placed, fits, shapes);
  scale_ = s;
  insets_ = Screen::insets();
  Transform& t = object().transform();
  t.setLocalPosition({static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 0.0f});
  t.setLocalScale({s, s, 1.0f});
  RectTransform* rt = object().get<RectTransform>();
  if (!rt) rt = &object().add<RectTransform>();
  rt->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, rt->anchoredPosition(),
            {static_cast<float>(w) / s, static_cast<float>(h) / s});
  // Set once more after place, so the canvas ends up centred on the screen whatever place did to
  // the position.
  t.setLocalPosition({static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 0.0f});
  // Parents come before their children in the list, so each child is placed
  // against its parent's new rectangle.
  for (auto& [child, ap] : placed) child->setAnchoredPosition(ap);
  // Parts arranged for the screen's shape first, over the kept positions,
  // then the fits, which fit what the arrangements made.
  for (ShapeLayout* shape : shapes) shape->fit();
  // Only the fit's own switch is asked, not whether its object is active. The pointers were
  // gathered at the start, so no arrangement or fit may destroy objects below the canvas.
  for (CanvasFit* fit : fits) {
    if (fit->enabled()) fit->fit();
  }
}

void Canvas::graphicsInOrder(std::vector<Graphic*>& out) const { walk(object(), out); }

void Canvas::draw(Renderer& renderer) const {
  std::vector<Graphic*> graphics;
  graphicsInOrder(graphics);
  for (const Graphic* g : graphics) g->draw(renderer);
}

std::vector<Canvas*> Canvas::inDrawOrder() {
  std::vector<Canvas*> out;
  auto scan = [&](SceneObject& top) {
    // Only direct children of the two tops are looked at; a canvas nested deeper is not listed.
    for (const auto& root : top.children()) {
      if (!root->activeSelf()) continue;
      if (auto* c = root->get<Canvas>(); c && c->isActiveAndEnabled()) out.push_back(c);
    }
  };
  scan(world().scene().top());
  scan(world().persistent());
  // Stable, so canvases of equal sortOrder keep the scan's order: the scene's first, the
  // persistent ones after them and so on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

}  // namespace engine
