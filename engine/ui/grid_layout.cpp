/*
 * Puts the active children that have a RectTransform into equal cells and remembers the count and
 * settings used. lateUpdate lays out again only when one of these differs, so reordering the
 * children alone needs a call to layout().
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Must apply the same test as the loop in layout(), or the columns would not match the children
// placed.
size_t placedChildren(const SceneObject& o) {
  return static_cast<size_t>(std::count_if(o.children().begin(), o.children().end(), [](const auto& c) {
    return c->activeSelf() && c->template get<RectTransform>() != nullptr;
  }));
}
}  // namespace

int GridLayout::columnCount() const {
  const int rows = std::max(1, rowCount);
  const int n = static_cast<int>(placedChildren(object()));
  // Rounds up: 10 children in 3 rows give 12 / 3 = 4 columns. At least 1 comes back, as layout()
  // divides by it.
  return std::max(1, (n + rows - 1) / rows);
}

void GridLayout::layout() {
  const int columns = columnCount();
  int k = 0;
  for (const auto& child : object().children()) {
    auto* rt = child->get<RectTransform>();
    if (!child->activeSelf() || !rt) continue;
    const int row = k / columns, column = k % columns;
    const glm::vec2 pivot = rt->pivot();
    // Finds the pivot's place, with y negative downwards. For cells of 100, spacing 10 and a
    // centred pivot, row 1, column 2 lies at (270, -160).
    const glm::vec2 at{static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x * pivot.x,
                       -(static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * (1.0f - pivot.y))};
    rt->place({0.0f, 1.0f}, {0.0f, 1.0f}, pivot, at, cellSize);
    ++k;
  }
  laidChildren_ = static_cast<size_t>(k);
  laidCell_ = cellSize;
  laidSpacing_ = spacing;
  laidRows_ = rowCount;
}

void GridLayout::lateUpdate() {
  if (placedChildren(object()) != laidChildren_ || cellSize != laidCell_ || spacing != laidSpacing_ || rowCount != laidRows_)
    layout();
}

}  // namespace engine
