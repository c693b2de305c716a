#pragma once
// AccessPage: the grown-ups' access settings, a page over the grown-ups'
// screen. Each setting is a wide button with its picture and its word, which
// says its state; a press changes it and keeps it in the preferences:
// tap to pick up and put down, less motion, one-switch play and how long the
// highlight rests on each thing in it (1 to 4 s). Every button clicks.

#include "engine/engine.h"

namespace game {

class ParentalScreen;

class AccessPage : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> layer;  // the page, switched off until opened
  engine::Ref<ParentalScreen> screen;      // for its click
  engine::Ref<engine::Text> txtTapPlace, txtLessMotion, txtSwitch, txtSwitchMs;

  void start() override;

  void open();
  void close();
  void toggleTapPlace();
  void toggleLessMotion();
  void toggleSwitch();
  void nextSwitchMs();

  // The captions as they stand, in the run's language.
  void show();
};

}  // namespace game
