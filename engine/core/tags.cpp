/*
 * Finds objects by tag with one recursive walk that both lookups share; the visitor's return value
 * decides whether the search ends at the first match or goes through the whole tree. The active
 * scene is walked before the persistent objects, so its matches come first.
 */
#include "engine/core/tags.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Walks the active objects below `top` in tree order; stops when `visit` returns true.
template <class Visit>
bool walk(const SceneObject& top, std::string_view tag, Visit&& visit) {
  for (const auto& child : top.children()) {
    // Skipping a child skips its whole subtree, so its own flag is enough and no parent chain has
    // to be checked.
    if (!child->activeSelf() || child->destroyPending()) continue;
    if (child->tag() == tag && visit(*child)) return true;
    if (walk(*child, tag, visit)) return true;
  }
  return false;
}
}  // namespace

SceneObject* findWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  auto first = [&](SceneObject& o) {
    found = &o;
    return true;
  };
  if (!walk(world().scene().top(), tag, first)) walk(world().persistent(), tag, first);
  return found;
}

std::vector<SceneObject*> findAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  auto all = [&](SceneObject& o) {
    out.push_back(&o);
    return false;
  };
  walk(world().scene().top(), tag, all);
  walk(world().persistent(), tag, all);
  return out;
}

}  // namespace engine
