#pragma once
// TriggerCircle: a round trigger area in the world plane (x, y), the game's
// own stand-in for a 2D physics trigger. Each frame, in its update, a circle
// that reports entries finds the other switched-on circles that overlap it
// and sends "OnTriggerEnter2D" with the other circle's object to its own
// object's behaviours, once per entry: a circle that stays inside is not
// reported again until it has left (or been switched off) and come back.
//
// The hammer's blow is a circle switched on for an instant; a mole's circle
// reports it. A mole that appears under a blow still in progress is hit,
// since its first look finds the blow already inside.

#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class TriggerCircle : public engine::Behaviour {
 public:
  float radius = 0.5f;        // world units
  glm::vec2 offset{0.0f};     // the centre, in the object's local units
  bool reportEntries = false; // sends "OnTriggerEnter2D" to its own object

  // The centre in world units.
  glm::vec2 centre() const;
  bool overlaps(const TriggerCircle& other) const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  std::vector<engine::Ref<TriggerCircle>> inside_;
};

}  // namespace game
