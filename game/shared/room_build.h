#pragma once
// What a game's scene builder opens and closes with, written once. A room
// is one of two shapes.
//
// A canvas room plays on the screen overlay; its controller is on the canvas:
//
//   auto& game = room::open<Game2_Clasificar>(scene);  // touches, canvas, controller, sound player
//   SceneObject& canvas = game.object();
//   room::sounds({{game.soundTouch, "sorting/touch"}, {game.soundIn, "sorting/in"}});
//   ... the room's own layout ...
//   game.WinLayer = room::close(canvas);               // back button, result screen
//
// A world room plays in a world seen by a camera; its controller is on its
// own object, "GameController", and the canvas is only its overlay:
//
//   auto [game, camera, fit] = room::openWorld<Game12_Colors>(scene, {.position = ..., .perspective = true});
//   fit.bounds = ...;                                   // what the camera must show
//   ... the world, then the canvas: SceneObject& canvas = ui::canvas(scene); ...
//   game.WinLayer = room::close(canvas);

#include <initializer_list>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/shared/touch_script.h"
#include "game/shared/ui_build.h"
#include "game/shared/win_layer.h"

namespace game::room {

// The opening help's object, under the canvas, in every room that has one.
inline constexpr char kOpeningHelp[] = "INIT_HELP";
// The world room's controller object: its name and its tag.
inline constexpr char kController[] = "GameController";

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

// How a world room's camera sees its world: where it stands, how far it
// looks down (degrees about its x axis), and the margins its CameraFit keeps
// for the overlay, held wide and upright.
struct View {
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  float tilt = 0.0f;
  bool perspective = false;
  engine::Color background = engine::hex(0x000000);
  engine::CameraFit::Margins wide, tall;
};

// What openWorld gives: the controller (its object is kController's) and the
// camera with its fit, whose bounds the room sets.
template <class Game>
struct World {
  Game& game;
  engine::Camera& camera;
  engine::CameraFit& fit;
};

// The main camera as `view` has it, with its CameraFit; made by openWorld.
engine::CameraFit& camera(engine::Scene& scene, const View& view);

// The opening of a world room: the touch dispatcher (unless `touches` is
// None), the main camera with its fit, and the controller object (named and
// tagged kController) with the game's controller and the scene's sound player.
template <class Game>
World<Game> openWorld(engine::Scene& scene, const View& view, Touches touches = Touches::Dispatched) {
  if (touches == Touches::Dispatched) scene.create("TouchScript").add<TouchScript>();
  engine::CameraFit& fit = camera(scene, view);
  engine::SceneObject& controller = scene.create(kController);
  controller.setTag(kController);
  controller.add<engine::AudioSource>();
  auto& game = controller.add<Game>();
  return {game, *fit.object().get<engine::Camera>(), fit};
}

// An opening help that any tap puts away: a panel over the whole canvas
// named kOpeningHelp, which the keys reach like a playable thing.
engine::SceneObject& tapAwayHelp(engine::SceneObject& canvas);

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
