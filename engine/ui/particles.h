#pragma once
// ParticleSystem: confetti for celebrations, drawn in the UI pass among the
// graphics of its canvas (in tree order, like any Image or Text).
//
// Each particle is a coloured rectangle that flies off in a cone, slows in
// the air, falls with gravity, spins, tumbles (its width follows a cosine,
// as a paper strip turning over) and fades out at the end of its life.
// Particles live in the object's local units (canvas units below a canvas),
// born inside `emitArea` centred on the object's pivot.
//
// Switching the object on emits a burst and then, for `emitDuration`
// seconds, `emitRate` particles a second; switching it off clears them.
// Particles move in lateUpdate by scaled time. The system draws from its own
// generator, seeded once from engine::Random when it wakes, so it never
// changes the random draws a game sees afterwards, and a seeded run looks
// the same every time. While particles live, the frame is kept dirty.
// While motion is kept down (engine/platform/motion.h) a burst and a stream
// give a quarter of their particles.

#include <cstddef>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/ui/graphic.h"

namespace engine {

class ParticleSystem : public Graphic {
 public:
  ParticleSystem() { raycastTarget = false; }

  // At most this many particles live at once; emission beyond it is dropped.
  size_t maxParticles = 200;
  int burstOnEnable = 60;
  float emitRate = 0.0f;             // particles a second after the burst
  float emitDuration = 0.0f;         // seconds of that emission after each switch-on
  glm::vec2 emitArea{0.0f};          // size of the birth rectangle, centred on the pivot
  float direction = 90.0f;           // degrees: 0 right, 90 up
  float spread = 30.0f;              // degrees either side of the direction
  glm::vec2 speed{900.0f, 1500.0f};  // units a second, from..to
  float gravity = 900.0f;            // units a second², downwards
  float drag = 1.6f;                 // speed lost a second, as a rate (e^-drag·t)
  glm::vec2 lifetime{2.5f, 3.5f};    // seconds
  glm::vec2 size{22.0f, 40.0f};      // the long side; the short side is 0.55 of it
  glm::vec2 spin{-420.0f, 420.0f};   // degrees a second
  float fadeTime = 0.7f;             // the last seconds of a life, fading out
  std::vector<Color> colors{hex(0xff3b5c), hex(0xffc400), hex(0x2ecc71), hex(0x1e90ff),
                            hex(0xb45cff), hex(0xff7f11), hex(0x00d1d1), hex(0xff5ec4)};

  // Adds `count` particles now (fewer when the cap is reached, or while motion is kept down).
  void emit(int count);
  size_t aliveCount() const { return particles_.size(); }
  void clear();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void draw(Renderer& renderer) const override;

 private:
  // Adds `count` particles, as many as the cap lets in.
  void spawn(int count);
  struct Particle {
    glm::vec2 position{0.0f}, velocity{0.0f};
    float angle = 0.0f, spinRate = 0.0f;     // degrees, degrees a second
    float tumble = 0.0f, tumbleRate = 0.0f;  // radians, radians a second
    float length = 0.0f;
    float age = 0.0f, life = 1.0f;
    Color color{1.0f};
  };
  float draw01();
  float between(glm::vec2 range);

  std::vector<Particle> particles_;
  std::mt19937 rng_;
  float emitLeft_ = 0.0f;   // seconds of continuous emission left
  float emitCarry_ = 0.0f;  // fractional particles owed
  mutable std::vector<ColoredVertex> vertices_;
  mutable std::vector<int> indices_;
};

}  // namespace engine
