#pragma once
// How often the window needs a frame. Motion that is only a decoration (an
// opening help's hand, a hint's arrow) reads as well at 30 frames a second as
// at 60: a behaviour moving such a thing calls FramePace::decoration() in the
// frames it moves it. While that is all that moves (no touch held, no tween
// running, nothing else asked for full pace) the window loop waits 1/30 s
// between frames instead of 1/60 s. Each frame shows the same picture it would
// at 60; there are only half as many. Headless runs are not paced.
//
// Used by the opening helps of the sorting game, the shapes puzzle and the
// pizza builder, by the result screen's coming buttons and the lose screen's
// smiling ball, and by animations marked as decoration (Animator::decoration:
// the colours game's swiping hand).

namespace engine::FramePace {

// This frame's motion is decoration only.
void decoration();
// Whether the frame just run asked for the decoration pace, and forgets it
// for the next frame; read by the frame loop.
bool takeDecorationOnly();

}  // namespace engine::FramePace
