/*
 * Holds one flag that any number of decoration() calls raise and that takeDecorationOnly() reads
 * and lowers.
 */
#include "engine/core/frame_pace.h"

#include "engine/core/services.h"

namespace engine::FramePace {

namespace {
struct State {
  bool decoration = false;
};
}  // namespace

void decoration() { service<State>().decoration = true; }

bool takeDecorationOnly() {
  State& s = service<State>();
  const bool asked = s.decoration;
  s.decoration = false;
  return asked;
}

}  // namespace engine::FramePace
