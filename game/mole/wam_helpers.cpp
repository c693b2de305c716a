#include "game/mole/wam_helpers.h"

namespace game {

using namespace engine;

// ---- WAMPlaySound ----

void WAMPlaySound::awake() {
  on("PlaySound", [this](const Message&) { PlaySound(sound); });
}

void WAMPlaySound::start() {
  if (playOnStart) PlaySound(sound);
}

void WAMPlaySound::PlaySound(const ClipPtr& clip) {
  if (soundSourceTag.empty() || !clip) return;
  SceneObject* holder = findWithTag(soundSourceTag);
  AudioSource* source = holder ? holder->get<AudioSource>() : nullptr;
  if (!source) {
    Log::error("WAMPlaySound on \"", object().name(), "\": no sound player tagged \"", soundSourceTag, "\"");
    return;
  }
  source->pitch = Random::range(pitchRange.x, pitchRange.y);
  source->playOneShot(clip);
}

// ---- WAMRemoveAfterTime ----

void WAMRemoveAfterTime::start() { destroy(&object(), removeAfterTime); }

// ---- WAMAnimateUI ----

Animator* WAMAnimateUI::player() {
  if (!introAnimation) return nullptr;
  Animator* animator = get<Animator>();
  if (!animator) {
    animator = &object().add<Animator>();
    animator->realTime = true;
  }
  if (!animator->hasState(introAnimation->name)) animator->addState(introAnimation);
  return animator;
}

void WAMAnimateUI::PlayAnimation() {
  if (Animator* animator = player()) animator->play(introAnimation->name);
}

bool WAMAnimateUI::animating() const {
  const Animator* animator = get<Animator>();
  return animator && introAnimation && animator->isPlaying(introAnimation->name);
}

void WAMAnimateUI::onEnable() {
  if (playOnEnabled) PlayAnimation();
}

// ---- WAMLoadLevel ----

void WAMLoadLevel::start() {
  if (soundSource || soundSourceTag.empty()) return;
  if (SceneObject* holder = findWithTag(soundSourceTag)) soundSource = holder->get<AudioSource>();
}

void WAMLoadLevel::begin() {
  Time::setScale(1.0f);
  if (AudioSource* s = soundSource.get(); s && soundLoad) s->playOneShot(soundLoad);
}

Sequence WAMLoadLevel::later(std::string scene, std::string url) {
  co_await seconds(loadDelay);
  if (!url.empty()) {
    platform().openUrl(url);
  } else {
    Scenes::load(scene);
  }
}

void WAMLoadLevel::LoadLevel() {
  begin();
  run(later(levelName, {}));
}

void WAMLoadLevel::RestartLevel() {
  begin();
  run(later(Scenes::activeName(), {}));
}

void WAMLoadLevel::LoadURL() {
  begin();
  if (urlName.empty()) return;
  run(later({}, urlName));
}

// ---- WAMGlobalMusic ----

void WAMGlobalMusic::awake() {
  if (findAllWithTag(musicTag).size() < 2) return;
  leaving_ = true;
  destroy(&object());
}

void WAMGlobalMusic::start() {
  if (!leaving_) keepAcrossScenes(object());
}

// ---- WAMSelectButton ----

void WAMSelectButton::onEnable() { EventSystem::setSelected(selectedButton.get()); }

}  // namespace game
