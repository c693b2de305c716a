/*
 * Sizes an object to the smallest rectangle of its aspect that covers the parent, and centres it
 * there.
 */
#include "engine/ui/cover_fit.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void AspectCover::fit() {
  auto* rt = object().get<RectTransform>();
  SceneObject* parent = object().parent();
  const auto* parentRt = parent ? parent->get<RectTransform>() : nullptr;
  if (!rt || !parentRt || aspect <= 0.0f) return;
  const glm::vec2 room = parentRt->size();
  // For 16:9 in a 1920×1440 parent, the width grows to 2560 and the height stays 1440.
  const glm::vec2 size = {std::max(room.x, room.y * aspect), std::max(room.y, room.x / aspect)};
  rt->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
}

}  // namespace engine
