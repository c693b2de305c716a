#include "game/shared/room_build.h"

namespace game::room {

using namespace engine;

namespace {
// Where the hand pictures' fingertip is, as a share of their width and height.
constexpr glm::vec2 kFingertip{0.42f, 0.92f};
}  // namespace

SceneObject& close(SceneObject& canvas, const WinLayerOptions& win) {
  // The opening help that any tap puts away is reached by the keys like a playable thing.
  if (SceneObject* help = canvas.find("INIT_HELP")) help->add<Focusable>();
  ui::backButton(canvas);
  return buildWinLayer(canvas, win);
}

void sounds(std::initializer_list<Sound> table) {
  for (const Sound& row : table) row.clip = ui::sound(row.path);
}

Image& helpHand(SceneObject& parent, const std::string& picture, glm::vec2 pos, glm::vec2 size) {
  Image& hand = ui::image(parent, "Hand", picture, pos, size);
  hand.raycastTarget = false;
  hand.object().get<RectTransform>()->setPivot(kFingertip);
  return hand;
}

}  // namespace game::room
