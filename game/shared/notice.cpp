#include "game/shared/notice.h"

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
  if (Time::realtime() - shownAt_ >= showFor) object().setActive(false);
}

Notice& buildNotice(SceneObject& canvas, float y) {
  Image& card = ui::panel(canvas, "Notice", hex(0x23406b, 0.92f), {0, y}, {1300, 96});
  card.raycastTarget = false;
  Text& t = ui::text(card.object(), "Text", "", {0, 0}, {1240, 84}, 44, kWhite);
  t.setBestFit(true, 24);
  auto& notice = card.object().add<Notice>();
  notice.text = &t;
  card.object().setActive(false);
  return notice;
}

}  // namespace game
