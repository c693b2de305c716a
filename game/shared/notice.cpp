/*
 * Puts a short message on a card: showing it stamps the clock and activates the card, and update
 * switches the card off once showFor seconds have passed since that stamp.
 */
#include "game/shared/notice.h"

#include <algorithm>

#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

void Notice::show(const std::string& message) {
  if (Text* t = text.get()) t->setText(message);
  shownAt_ = Time::realtime();
  object().setActive(true);
  Log::info("notice: ", message);
}

void Notice::update() {
  // A newer message moves the stamp, so it gets its own full time.
  if (Time::realtime() - shownAt_ >= showFor) object().setActive(false);
}

Notice& buildNotice(SceneObject& canvas, float y) {
  Image& card = ui::panel(canvas, "Notice", hex(0x23406b, 0.92f), {0, y}, {1300, 96});
  card.raycastTarget = false;
  Text& t = ui::text(card.object(), "Text", "", {0, 0}, {1240, 84}, 44, kWhite);
  t.setBestFit(true, 24);
  // Upright the card spans the narrow canvas at its foot, under every button.
  Ref<SceneObject> cardRef(card.object()), textRef(t.object());
  ui::onShape(card.object(), [cardRef, textRef, y](bool tall, glm::vec2 canvasSize) {
    if (!cardRef || !textRef) return;
    const float width = tall ? std::min(1300.0f, canvasSize.x - 60.0f) : 1300.0f;
    // 48 is half the card's height, so its lower edge stays 40 units above the canvas's foot: a
    // height of 1600 gives -800 + 88 = -712.
    const float at = tall ? -canvasSize.y / 2 + 40.0f + 48.0f : y;
    ui::place(*cardRef, ui::kCentre, {0, at}, {width, 96});
    ui::place(*textRef, ui::kCentre, {0, 0}, {width - 60.0f, 84});
  });
  auto& notice = card.object().add<Notice>();
  notice.text = &t;
  card.object().setActive(false);
  return notice;
}

}  // namespace game
