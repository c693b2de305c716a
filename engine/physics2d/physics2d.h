#pragma once
// The engine's 2D physics on Box2D: worlds, bodies, colliders, the target
// joint and contacts delivered to behaviours. The maze (a ball among UI wall
// cells on a canvas) and the breakout (a ball, paddle and bricks under a world
// camera) play on it.

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/physics_world2d.h"
#include "engine/physics2d/rigid_body2d.h"
#include "engine/physics2d/target_joint2d.h"
