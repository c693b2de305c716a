/*
 * Runs one mole from its appearance to its removal. A show message goes through showWith, which
 * sets helmet, health, clip and countdown together; update then counts down to HideMole. A blow
 * from the tagged hammer scores first and then lowers health, ending in a shake or in Die. Removal
 * waits for the clip's RemoveTarget event, unless the controller's next wave clears the mole
 * earlier.
 */
#include "game/mole/wam_mole.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kQuickState = "MoleQuick";
constexpr const char* kHitState = "MoleHit";
}  // namespace

void WAMMole::awake() {
  // The controller sends its messages right after making the copy, before
  // the copy's first frame: everything they need is taken here.
  if (!gameController) gameController = findWithTag("GameController");
  moleAnimator = get<Animator>();
  helmet = object().find(helmetPath);
  on("ShowMole", [this](const Message& m) { ShowMole(messageFloat(m)); });
  on("ShowHelmet", [this](const Message& m) { ShowHelmet(messageFloat(m)); });
  on("ShowQuick", [this](const Message& m) { ShowQuick(messageFloat(m)); });
  on("HideMole", [this](const Message&) { HideMole(); });
  on("ChangeHealth", [this](const Message& m) { ChangeHealth(messageInt(m)); });
  on("Die", [this](const Message&) { Die(); });
  on("RemoveTarget", [this](const Message&) { RemoveTarget(); });
}

void WAMMole::update() {
  // A countdown at zero is off, so HideMole is called from here only once per showing.
  if (isDead || hideDelay <= 0.0f) return;
  hideDelay -= Time::delta();
  if (hideDelay <= 0.0f) HideMole();
}

void WAMMole::showWith(bool withHelmet, int startHealth, const std::string& state, float stayUp) {
  isDead = false;
  if (SceneObject* h = helmet.get()) h->setActive(withHelmet);
  health = startHealth;
  if (Animator* anim = moleAnimator.get()) anim->play(state);
  hideDelay = stayUp;
}

void WAMMole::ShowMole(float showDuration) { showWith(false, 1, animationShow, showDuration); }
void WAMMole::ShowHelmet(float showDuration) { showWith(true, helmetHealth, animationShow, showDuration); }
// The duration is ignored: the quick clip goes down by itself, and a zero countdown keeps update
// from starting the hide clip.
void WAMMole::ShowQuick(float) { showWith(false, 1, kQuickState, 0.0f); }

void WAMMole::HideMole() {
  if (Animator* anim = moleAnimator.get()) anim->play(animationHide);
}

void WAMMole::onTriggerEnter2D(Collider2D& other) {
  if (isDead || other.object().tag() != targetTag) return;
  // Each blow counts, even one that only shakes the helmet. With helmetHealth 2, the first leaves
  // health 1 and plays the shake; the second reaches 0 and calls Die.
  if (SceneObject* controller = gameController.get()) send(*controller, "HitBonus", Ref<SceneObject>(object()));
  ChangeHealth(-1);
}

void WAMMole::ChangeHealth(int changeValue) {
  health += changeValue;
  if (health <= 0) {
    Die();
  } else if (Animator* anim = moleAnimator.get()) {
    anim->play(kHitState);
  }
}

void WAMMole::Die() {
  // Stops both the countdown and further scoring while the die clip plays.
  isDead = true;
  SceneObject* h = helmet.get();
  // The helmet is active only if this mole was shown with one, so a bare mole drops no pieces.
  if (h && h->activeSelf()) {
    if (SceneObject* broken = brokenHelmet.get()) {
      // At the scene's roots: the pieces outlive the mole.
      SceneObject& pieces = clone(*broken, nullptr);
      pieces.transform().setPosition(h->transform().position());
      pieces.transform().setRotation(h->transform().rotation());
      pieces.setActive(true);
    }
    h->setActive(false);
  }
  if (!animationDie.empty()) {
    const std::string& state = animationDie[static_cast<size_t>(Random::range(0, static_cast<int>(animationDie.size())))];
    if (Animator* anim = moleAnimator.get()) anim->play(state);
  }
}

void WAMMole::RemoveTarget() { destroy(&object()); }

}  // namespace game
