#pragma once
// WAMGameController: the whack-a-mole. A big hammer follows the child's
// finger (or the mouse, or the arrow keys) over a sunny field of holes; every
// few seconds a wave of moles pops up, some in a helmet that takes two blows,
// some popping up and down in a flash. Lifting the finger (or the mouse
// button, or the space key) brings the hammer down; every blow shows a score
// that grows through the wave and fills the bar a little, and a full bar wins.
//
// Scene contract: the controller sits on the object tagged "GameController",
// which also carries the scene's shared AudioSource. The hammer is the object
// tagged "Player" with an Animator holding the state "HammerDown", which
// switches on a child tagged "Player" with a kinematic trigger (the blow). The
// holes are `spawnPositions`; `moles` are switched-off templates, each with a
// WAMMole, an Animator and a trigger CircleCollider2D. `bonusEffect` and
// `readyGoEffect` are switched-off templates on the canvas; the popup has a
// child "Text" with a Text. The world is seen through the main camera.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class WAMGameController : public engine::Behaviour {
 public:
  // ---- settings ----
  float playerObjectSpeed = 15.0f;                               // hammer speed under the arrow keys, world units a second
  float quickChance = 0.05f;                                     // the chance of a quick mole
  float helmetChance = 0.2f;                                     // the chance of a helmet, for a mole that is not quick
  float startDelay = 1.0f;                                       // seconds after the start before anything moves
  engine::Ref<engine::SceneObject> readyGoEffect;                // template, copied once at the start (optional)
  std::vector<engine::Ref<engine::SceneObject>> spawnPositions;  // the holes
  std::vector<engine::Ref<engine::SceneObject>> moles;           // the mole templates
  int maximumTargets = 5;                                        // moles a wave
  float showDelay = 3.0f;                                        // seconds between waves
  float hideDelay = 2.0f;                                        // seconds a normal or helmeted mole stays up
  std::string attackButton = "Fire1";                            // released, it brings the hammer down
  int hitTargetBonus = 10;                                       // the base value of a blow
  engine::Ref<engine::SceneObject> bonusEffect;                  // the score popup template (optional)
  // How far (canvas units) the popup's burst and rising number reach above
  // its place: a popup is lowered so that all of it stays under the bar.
  float popupReach = 250.0f;
  engine::Ref<engine::Image> marcador;  // the progress bar, fill 0..1
  engine::Ref<engine::SceneObject> WinLayer;
  engine::ClipPtr soundVictory;
  std::string soundSourceTag = "GameController";  // the object whose AudioSource is shared

  void awake() override;
  void start() override;
  void update() override;

  // Starts a wave: the moles up from the last one go, up to `targetCount` new ones come.
  void ShowTargets(int targetCount);
  // Scores a blow on the mole `hitSource` (called by the message "HitBonus").
  void HitBonus(engine::SceneObject* hitSource);
  // The highest screen y a popup's place may have to stay under the bar.
  float popupCeiling(const engine::SceneObject& popup) const;
  // Waits `time` seconds, then switches the win layer on (started by name "openWinLayer").
  engine::Sequence openWinLayer(float time);

  // Read-outs of the working state, for tests and tools.
  bool stopped() const { return _STOP_GAME; }
  glm::vec3 aim() const { return aimPosition; }
  float timeToNextWave() const { return showDelayCount; }

 private:
  // Moves and tilts the hammer, and brings it down on a release.
  void moveHammer();
  // Whether a hole holds a mole (one going at the end of this frame counts).
  static bool holdsMole(const engine::SceneObject& hole);

  engine::Ref<engine::SceneObject> playerObject;
  engine::Ref<engine::Animator> playerAnimator;
  bool usingMouse = false;
  glm::vec3 aimPosition{0.0f};
  float showDelayCount = 0.0f;
  int streak = 1;
  engine::Ref<engine::SceneObject> soundSource;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  bool _STOP_GAME = false;
};

// A switched-on copy of a switched-off template under `parent` (null: the
// template's own parent).
engine::SceneObject& spawnCopy(const engine::SceneObject& templateObject, engine::SceneObject* parent = nullptr);

}  // namespace game
