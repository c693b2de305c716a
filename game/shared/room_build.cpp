/*
 * Sets up the parts a room's scene starts and ends with, keeping no state between calls. The
 * camera step comes first in a world room, because openWorld reads the camera back from what it
 * returns.
 */
#include "game/shared/room_build.h"

namespace game::room {

using namespace engine;

namespace {
// Where the hand pictures' fingertip is, as a share of their width and height.
constexpr glm::vec2 kFingertip{0.42f, 0.92f};
}  // namespace

CameraFit& camera(Scene& scene, const View& view) {
  SceneObject& o = scene.create("Main Camera");
  o.setTag("MainCamera");
  o.transform().setLocalPosition(view.position);
  // A positive tilt turns the object's +z axis towards -y: at 90 degrees it points straight down.
  if (view.tilt != 0.0f) o.transform().setLocalRotation(glm::angleAxis(glm::radians(view.tilt), glm::vec3(1, 0, 0)));
  auto& cam = o.add<Camera>();
  cam.orthographic = !view.perspective;
  cam.background = view.background;
  // Must sit on the same object as the Camera, since openWorld finds that camera through
  // fit.object().
  auto& fit = o.add<CameraFit>();
  fit.wide = view.wide;
  fit.tall = view.tall;
  return fit;
}

SceneObject& tapAwayHelp(SceneObject& canvas) {
  SceneObject& help = ui::fill(canvas, kOpeningHelp);
  help.add<Focusable>();
  return help;
}

SceneObject& close(SceneObject& canvas, const WinLayerOptions& win) {
  ui::backButton(canvas);
  return buildWinLayer(canvas, win);
}

void sounds(std::initializer_list<Sound> table) {
  // The row is const, but its clip is a reference, so this assignment fills the caller's own
  // field.
  for (const Sound& row : table) row.clip = ui::sound(row.path);
}

Image& helpHand(SceneObject& parent, const std::string& picture, glm::vec2 pos, glm::vec2 size) {
  Image& hand = ui::image(parent, "Hand", picture, pos, size);
  hand.raycastTarget = false;
  hand.object().get<RectTransform>()->setPivot(kFingertip);
  return hand;
}

}  // namespace game::room
