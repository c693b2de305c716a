#pragma once
// The figures' animation clips, played on a figure's root and driving its
// child "Body" (and the mouth below it): a gentle bob while waiting, a big
// gulp for a right ball, a scared shake for a wrong one and a flip for joy
// at the end.

#include "engine/engine.h"

namespace game::figure_clips {

engine::AnimClip idle();        // "idle": a slow bob, looping
engine::AnimClip attack();      // "attack_1": leans to the ball and gulps it, mouth open
engine::AnimClip panic();       // "panic": shakes side to side, eyes wide
engine::AnimClip loopDaLoop();  // "loop_da_loop": jumps and turns a full loop, over and over

}  // namespace game::figure_clips
