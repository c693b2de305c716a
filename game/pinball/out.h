#pragma once
// Out: the pinball's controller. It owns the score, the drain and the result:
// when the scene starts it sets the table's gravity (rolling the ball towards
// the player) and clears the score; every piece of the table scores through
// PinballAddPoints (scoring.h); the counter shows the score in ten digits on
// every frame. The first time the ball reaches the drain the game ends: the
// drain sound, the lane opens again, and 3 seconds later the win layer comes
// up. There is one ball and no losing.
//
// Scene contract: on the world room's controller object ("GameController"),
// which is the drain, a solid collider at the bottom of the table; the ball
// is the body tagged kBallTag (game/shared/ball_tag.h).

#include "engine/engine.h"

namespace game {

class Out : public engine::Behaviour, public engine::ContactHandler3D {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> boundaryTapa;  // the launch lane's lid (optional)
  engine::Ref<engine::Text> txtPoints;            // the score counter
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> INIT_HELP;  // the help panel
  engine::ClipPtr soundClip;                   // the drain sound (optional)
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::SceneObject> _winLayer;
  bool soccerGame = false;

  // The current score: 0 when the scene starts and at every serve.
  static int PINBALL_POINTS;
  // The table's gravity, units a second².
  static constexpr glm::vec3 kGravity{0.0f, -4.0f, -10.0f};

  // The scoring rule: −1 sets the score to 0; any other value is added.
  static void PinballAddPoints(int points);
  // The score in the counter's form: ten digits with leading zeros.
  static std::string counterText(int points);

  void start() override;
  void update() override;
  void onCollisionEnter3D(const engine::Collision3D& collision) override;

  bool stopped() const { return _STOP_GAME; }

 private:
  engine::Sequence openWinLayer(float time);
  bool _STOP_GAME = false;
};

}  // namespace game
