#pragma once
// What a game's scene builder opens and closes with, written once.
//
//   auto& game = room::open<Game2_Clasificar>(scene);  // touches, canvas, controller, sound player
//   SceneObject& canvas = game.object();
//   room::sounds({{game.soundTouch, "sorting/touch"}, {game.soundIn, "sorting/in"}});
//   ... the room's own layout ...
//   game.WinLayer = room::close(canvas);               // back button, result screen
//
// A builder whose scene differs (a 3D world, a controller off the canvas)
// takes only the parts that fit.

#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/shared/touch_script.h"
#include "game/shared/ui_build.h"
#include "game/shared/win_layer.h"

namespace game::room {

// Whether the scene takes touches through the touch dispatcher.
enum class Touches { Dispatched, None };

// The opening: the scene's one touch dispatcher (unless `touches` is None), a
// screen-overlay canvas named "Canvas", the game's controller on it and the
// scene's sound player beside the controller. Gives the controller; its
// object is the canvas.
template <class Game>
Game& open(engine::Scene& scene, Touches touches = Touches::Dispatched) {
  if (touches == Touches::Dispatched) scene.create("TouchScript").add<TouchScript>();
  engine::SceneObject& canvas = ui::canvas(scene);
  auto& game = canvas.add<Game>();
  canvas.add<engine::AudioSource>();
  return game;
}

// The closing: the back button, then the result screen above everything
// (built switched off). Gives the result screen's object.
engine::SceneObject& close(engine::SceneObject& canvas, const WinLayerOptions& win = {});

// One row of a room's sound table: where a clip goes and its resource path.
struct Sound {
  engine::ClipPtr& clip;
  const char* path;
};
// Loads every clip of the table (a missing one is logged and left null).
void sounds(std::initializer_list<Sound> table);

// The opening help's hand: a picture held by its fingertip (the pivot), so
// that moving it to a point puts the finger there. Taps go through it.
engine::Image& helpHand(engine::SceneObject& parent, const std::string& picture, glm::vec2 pos, glm::vec2 size);

}  // namespace game::room
