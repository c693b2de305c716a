/*
 * Passes the screen's shape and the nearest canvas's size to a layout function set from outside,
 * then invalidates.
 */
#include "engine/ui/shape_layout.h"

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool ShapeLayout::tallScreen() { return Screen::height() > Screen::width(); }

void ShapeLayout::fit() {
  if (!arrange) return;
  glm::vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // With no canvas above, or one without a rectangle, the size stays the screen's own.
  for (SceneObject* o = object().parent(); o; o = o->parent()) {
    const auto* canvas = o->get<Canvas>();
    if (!canvas) continue;
    if (const auto* rt = o->get<RectTransform>()) size = rt->size();
    break;
  }
  arrange(tallScreen(), size);
  invalidate();
}

}  // namespace engine
