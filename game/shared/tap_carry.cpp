/*
 * Shows a piece as lifted by scaling and rocking it, and undoes both when it is put down. The
 * rocking is a chain of tweens, each starting the next in the opposite direction until putDown
 * stops it.
 */
#include "game/shared/tap_carry.h"

#include "game/shared/access.h"

namespace game {

using namespace engine;

namespace {
glm::quat turnedBy(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
std::string rockKey(const SceneObject& piece) { return "TapCarryRock" + piece.name(); }
}  // namespace

bool TapCarry::enabled() { return access::tapToPlace(); }

void TapCarry::lift(SceneObject& piece, const Behaviour& game) {
  // Restores a piece still held; without this, lifting the same piece twice would record the
  // enlarged scale as its rest scale.
  putDown();
  piece_ = &piece;
  game_ = &game;
  restScale_ = piece.transform().localScale();
  piece.transform().setLocalScale(restScale_ * kLiftScale);
  if (!motion::less()) rock(kRockDegrees);
}

void TapCarry::rock(float towards) {
  SceneObject* piece = piece_.get();
  if (!piece) return;
  Ref<SceneObject> ref(piece);
  TapCarry* self = this;
  // With towards at 6 the swing runs from -6 to 6 degrees, and the next from 6 to -6.
  tweens().start(
      rockKey(*piece), -towards, towards, kRockSeconds, Ease::CubicInOut,
      [ref](float degrees) {
        if (SceneObject* p = ref.get()) p->transform().setRotation(turnedBy(degrees));
      },
      // Owned by the game this carry is a member of, so never run after it is gone.
      [self, towards] { self->rock(-towards); }, game_);
}

void TapCarry::putDown() {
  SceneObject* piece = piece_.get();
  piece_ = nullptr;
  if (!piece) return;
  // Stopped before the reset, or a running swing would tilt the piece again.
  tweens().stop(rockKey(*piece));
  piece->transform().setLocalScale(restScale_);
  piece->transform().setRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
