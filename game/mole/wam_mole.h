#pragma once
// WAMMole: one mole. Told to show itself by the controller ("ShowMole",
// "ShowHelmet" or "ShowQuick" with the time it stays up), it pops up, waits
// and hides; a blow from the hammer scores through the controller and costs
// it one health. A helmet takes the first blow (the mole shakes) and breaks
// on the second; at no health left it plays one of its die animations. Its
// animations end in the event "RemoveTarget", which takes the mole away.
//
// Scene contract: on a mole template with an Animator holding the states
// named by the settings and "MoleQuick" and "MoleHit", and a trigger
// CircleCollider2D (the scene's whole-scene PhysicsWorld2D reports the
// hammer's blow entering it); the helmet is the child at `helmetPath`.

#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

class WAMMole : public engine::Behaviour, public engine::ContactReceiver2D {
 public:
  // ---- settings ----
  std::string helmetPath = "Body/Helmet";         // the helmet, a child by path
  engine::Ref<engine::SceneObject> brokenHelmet;  // template of the broken helmet (optional)
  int helmetHealth = 2;
  int bonusMultiplier = 1;
  std::string targetTag = "Player";  // the tag of what hits
  std::string animationShow = "MoleShow";
  std::string animationHide = "MoleHide";
  std::vector<std::string> animationDie{"MoleSmack", "MoleWhack", "MoleThud"};

  // The controller object, looked up by tag when the mole starts.
  engine::Ref<engine::SceneObject> gameController;

  void awake() override;
  void update() override;

  void ShowMole(float showDuration);
  void ShowHelmet(float showDuration);
  void ShowQuick(float showDuration);
  void HideMole();
  void ChangeHealth(int changeValue);
  void Die();
  // Takes the mole away (the end event of its hide, quick and die animations).
  void RemoveTarget();
  // Something entered the mole's trigger area.
  void onTriggerEnter2D(engine::Collider2D& other) override;

  // Read-outs, for tests and tools.
  int healthNow() const { return health; }
  bool dead() const { return isDead; }
  float hideDelayLeft() const { return hideDelay; }
  engine::SceneObject* helmetObject() const { return helmet.get(); }

 private:
  void showWith(bool withHelmet, int startHealth, const std::string& state, float stayUp);

  engine::Ref<engine::SceneObject> helmet;
  engine::Ref<engine::Animator> moleAnimator;
  int health = 1;
  bool isDead = false;
  float hideDelay = 0.0f;
};

}  // namespace game
