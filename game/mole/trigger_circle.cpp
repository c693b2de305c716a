/*
 * Circles join a shared list when enabled and leave it when disabled; a reporting circle checks
 * that whole list in each update.
 */
#include "game/mole/trigger_circle.h"

#include <algorithm>

namespace game {

using namespace engine;

namespace {
// The switched-on circles of the running scene.
std::vector<Ref<TriggerCircle>>& active() {
  static std::vector<Ref<TriggerCircle>> circles;
  return circles;
}
}  // namespace

glm::vec2 TriggerCircle::centre() const {
  return glm::vec2(transform().transformPoint(glm::vec3(offset, 0.0f)));
}

// Touching exactly does not count. The radii ignore the object's scale, though the centre follows
// it: 0.8 and 0.45 meet below 1.25 units at whatever scale.
bool TriggerCircle::overlaps(const TriggerCircle& other) const {
  const float reach = radius + other.radius;
  const glm::vec2 d = centre() - other.centre();
  return glm::dot(d, d) < reach * reach;
}

void TriggerCircle::onEnable() { active().emplace_back(this); }

void TriggerCircle::onDisable() {
  std::erase_if(active(), [this](const Ref<TriggerCircle>& c) { return !c || c.get() == this; });
  inside_.clear();
}

void TriggerCircle::update() {
  if (!reportEntries) return;
  std::erase_if(inside_, [this](const Ref<TriggerCircle>& c) {
    return !c || !c->isActiveAndEnabled() || !overlaps(*c);
  });
  // A copy: a handler may switch circles on or off.
  const std::vector<Ref<TriggerCircle>> others = active();
  const Ref<TriggerCircle> self(this);
  for (const Ref<TriggerCircle>& other : others) {
    TriggerCircle* c = other.get();
    if (!c || c == this || !c->isActiveAndEnabled() || !overlaps(*c)) continue;
    if (std::find(inside_.begin(), inside_.end(), other) != inside_.end()) continue;
    // Recorded before sending, since the handler may switch off or destroy this circle; the check
    // after it then stops the loop before members are used again.
    inside_.push_back(other);
    send(object(), "OnTriggerEnter2D", Ref<SceneObject>(c->object()));
    if (!self || !isActiveAndEnabled()) return;
  }
}

}  // namespace game
