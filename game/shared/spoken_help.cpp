/*
 * Plays one voice clip after a delay and gives it up at a touch. Enabling starts the speak
 * sequence, which waits and then plays; update watches for the clip's end or a new touch. done_
 * keeps the sentence from starting again, while speaking_ marks a clip that silence() still has to
 * stop.
 */
#include "game/shared/spoken_help.h"

#include <algorithm>

#include "game/shared/game_helper.h"
#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

namespace {
bool aTouchBegan() {
  return std::any_of(Input::touches().begin(), Input::touches().end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}
}  // namespace

void SpokenHelp::onEnable() {
  if (done_) return;
  if (onlyWithShowHelp && !GameHelper::SHOW_HELP) {
    // Decided for good at this enable: SHOW_HELP turning true later does not bring the sentence
    // back, only sayAgain does.
    done_ = true;
    return;
  }
  run("speak", speak());
}

void SpokenHelp::onDisable() {
  // The help went away: what it was saying, or about to say, is over.
  done_ = true;
  silence();
}

void SpokenHelp::update() {
  if (speaking_) {
    const AudioSource* source = get<AudioSource>();
    if (!source || !source->isPlaying()) speaking_ = false;  // said to the end
  }
  // done_ is already true while the voice plays, so speaking_ must also be false before touches
  // can be ignored.
  if (done_ && !speaking_) return;
  if (aTouchBegan()) {
    stop("speak");
    done_ = true;
    silence();
  }
}

Sequence SpokenHelp::speak() {
  co_await realSeconds(delay);
  // Set before the clip is looked up, so a missing voice is not tried again at the next enable.
  done_ = true;
  const ClipPtr said = ui::sound(voice + "_" + GameHelper::languageCode());
  AudioSource* source = get<AudioSource>();
  if (!source || !said) co_return;  // a missing voice was logged by Resources
  source->clip = said;
  source->play();
  speaking_ = true;
}

void SpokenHelp::silence() {
  if (!speaking_) return;
  speaking_ = false;
  if (AudioSource* source = get<AudioSource>()) source->stop();
}

SpokenHelp& ui::spokenHelp(SceneObject& help, const std::string& voice, bool onlyWithShowHelp) {
  SceneObject& holder = node(help, "SpokenHelp", {0, 0}, {0, 0});
  holder.add<AudioSource>();
  auto& spoken = holder.add<SpokenHelp>();
  spoken.voice = voice;
  spoken.onlyWithShowHelp = onlyWithShowHelp;
  return spoken;
}

}  // namespace game
