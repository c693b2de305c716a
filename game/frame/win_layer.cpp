/*
 * Lays a translucent black sheet over the canvas and returns it inactive.
 */
#include "game/frame/win_layer.h"

#include "game/frame/ui_build.h"

namespace game {

using namespace engine;

SceneObject& buildWinLayer(SceneObject& canvas, const WinLayerOptions& options) {
  SceneObject& layer = ui::fill(canvas, options.name);
  // The image also keeps taps off whatever lies behind.
  layer.add<Image>().setColor(hex(0x000000, 0.6f));
  layer.setActive(false);
  return layer;
}

}  // namespace game
