/*
 * Sets one even scale from the sizes of the object and its parent, and changes nothing when either
 * has no area.
 */
#include "engine/ui/fit_inside.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void FitInside::fit() {
  auto* rt = get<RectTransform>();
  SceneObject* parent = object().parent();
  auto* room = parent ? parent->get<RectTransform>() : nullptr;
  if (!rt || !room) return;
  const glm::vec2 size = rt->size(), space = room->size() - margin * 2.0f;
  if (size.x <= 0 || size.y <= 0 || space.x <= 0 || space.y <= 0) return;
  // A 400 by 300 object with 200 by 300 free gets min(1, 0.5, 1) = 0.5.
  const float s = std::min({1.0f, space.x / size.x, space.y / size.y});
  if (transform().localScale().x != s) transform().setLocalScale({s, s, 1.0f});
}

}  // namespace engine
