#pragma once
// The pizza builder's animation clips, as tables. Paths are those the scene
// builder gives the children.

#include "engine/engine.h"

namespace game::pizza_clips {

// "Appear", on a topping: it pops out of nothing onto the pizza. Leaves the
// topping's rotation alone (each lies at its own angle).
engine::AnimClip appear();

// "Cut", on the cut layer: the cutter wheel ("Arm/Wheel", at the end of
// "Arm", which turns about the pizza's centre) rolls once round the pizza,
// clockwise from the top as the cut's fill grows, spinning, with its sound
// ("PlaySound"); then it is gone. It lasts the cut's hundred frames at 60
// frames a second.
engine::AnimClip cut();

}  // namespace game::pizza_clips
