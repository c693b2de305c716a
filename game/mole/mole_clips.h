#pragma once
// The whack-a-mole's animation clips, as tables: the mole's states, the
// hammer's, the broken helmet's, and the popup's and "ready, go" sign's
// real-time clips. Paths are those the scene builder gives the children.

#include "engine/engine.h"

namespace game::mole_clips {

// The mole, on its root: "Body" (the picture), "Body/Helmet", "Body/Stars".
engine::AnimClip show();   // "MoleShow": up from the hole
engine::AnimClip hide();   // "MoleHide": back down, then RemoveTarget
engine::AnimClip quick();  // "MoleQuick": up and down in a flash, then RemoveTarget
engine::AnimClip hit();    // "MoleHit": a shake under the helmet, with the clang ("PlaySound")
engine::AnimClip smack();  // "MoleSmack": flattened, then down; RemoveTarget
engine::AnimClip whack();  // "MoleWhack": spun, then down; RemoveTarget
engine::AnimClip thud();   // "MoleThud": knocked down with a bounce; RemoveTarget

// The hammer, on its root: "Arm" (turns about the grip), "Strike" (the blow's
// trigger), "Arm/Impact" (the bang picture).
engine::AnimClip hammerIdle();  // "HammerIdle": raised, the default state
engine::AnimClip hammerDown();  // "HammerDown": the blow, with its whoosh ("PlaySound")

// The broken helmet: "Left" and "Right" fly apart and fade.
engine::AnimClip helmetBreak();

// The score popup: "Burst" and "Text" (placed 70 canvas units above the popup) pop, rise and fade.
engine::AnimClip popup();
// The "ready, go" sign: "Ready" pops in, then "Go".
engine::AnimClip readyGo();

}  // namespace game::mole_clips
