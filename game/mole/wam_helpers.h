#pragma once
// The whack-a-mole's small helpers, placed on effects, buttons and panels.
//
//   WAMPlaySound       plays a sound on the shared sound source, at a random pitch
//   WAMRemoveAfterTime takes its object away a little after it starts (a delayed destroy)
//   WAMAnimateUI       plays a clip on its object in real time, whatever the time scale
//                      (an Animator in its real-time mode)
//   WAMLoadLevel       button operations: load a scene, restart this one, open a link,
//                      each after a delay (the back button, Exit, goes at once)
//   WAMGlobalMusic     keeps one music object playing across scene loads
//   WAMSelectButton    selects a button for key navigation when switched on
//   SkyToTop           stretches the sky up to the top of the camera's view

#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class WAMPlaySound : public engine::Behaviour {
 public:
  engine::ClipPtr sound;
  std::string soundSourceTag = "GameController";
  bool playOnStart = true;
  glm::vec2 pitchRange{0.9f, 1.1f};

  // Also answers the message "PlaySound" (an animation event) with `sound`.
  void awake() override;
  void start() override;
  // Sets the tagged object's sound player to a random pitch in the range and plays the clip once.
  // The pitch stays until something sets it again.
  void PlaySound(const engine::ClipPtr& clip);
};

class WAMRemoveAfterTime : public engine::Behaviour {
 public:
  float removeAfterTime = 0.1f;  // seconds of game time after the start

  void start() override;
};

class WAMAnimateUI : public engine::Behaviour {
 public:
  engine::AnimClip introAnimation;
  bool playOnEnabled = true;

  // From the clip's start, by real time, on its object's Animator (one in
  // real-time mode is added for it).
  void PlayAnimation();
  bool animating() const;

  void onEnable() override;

 private:
  engine::Animator* player();
};

class WAMLoadLevel : public engine::Behaviour {
 public:
  float loadDelay = 1.0f;  // seconds
  std::string urlName;
  std::string levelName;
  engine::ClipPtr soundLoad;
  std::string soundSourceTag = "GameController";
  engine::Ref<engine::AudioSource> soundSource;  // found by the tag at the start when not set

  void start() override;
  // After `loadDelay`, loads `levelName`.
  void LoadLevel();
  // After `loadDelay`, loads the active scene again.
  void RestartLevel();
  // After `loadDelay`, opens `urlName`.
  void LoadURL();

 private:
  void begin();
  engine::Sequence later(std::string scene, std::string url);
};

class WAMGlobalMusic : public engine::Behaviour {
 public:
  std::string musicTag = "Music";

  // With another music object already there, this one goes.
  void awake() override;
  // Marks its object to survive scene loads.
  void start() override;

 private:
  bool leaving_ = false;
};

class WAMSelectButton : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> selectedButton;

  void onEnable() override;
};

// The sky's picture reaches from the far edge of the field up; on a screen
// taller than the picture (an upright phone) it is stretched upward from its
// lower edge to the top of the camera's view, so sky, not grass, shows there.
class SkyToTop : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;

  void start() override;
  void lateUpdate() override;

 private:
  float lowerEdge_ = 0.0f, height_ = 0.0f, shownTop_ = 0.0f;
};

}  // namespace game
