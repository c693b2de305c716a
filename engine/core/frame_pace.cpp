#include "engine/core/frame_pace.h"

namespace engine::FramePace {

namespace {
bool g_decoration = false;
}  // namespace

void decoration() { g_decoration = true; }

bool takeDecorationOnly() {
  const bool asked = g_decoration;
  g_decoration = false;
  return asked;
}

}  // namespace engine::FramePace
