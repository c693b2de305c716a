#pragma once
// Notice: a short message on a card near the bottom of a screen, shown for a
// few seconds when something a grown-up asked for needs a word: a link that
// could not be opened, a link copied to the clipboard, progress erased.
// buildNotice makes it, switched off, as "Notice" with its "Text".

#include <string>

#include "engine/engine.h"

namespace game {

class Notice : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text;
  float showFor = 4.0f;  // seconds of real time

  // Shows the message (replacing one still up) and switches the card on.
  void show(const std::string& message);
  void update() override;

 private:
  double shownAt_ = 0;
};

// The card under `canvas`, centred at `y` canvas units from the centre.
Notice& buildNotice(engine::SceneObject& canvas, float y);

}  // namespace game
