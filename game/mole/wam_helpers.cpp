/*
 * Gives scene objects small behaviours that share no state in code and run from engine callbacks,
 * messages or button calls. Sounds go through an AudioSource found by tag. A load button calls
 * begin at once, then hands its target to later, which waits before acting. The music object
 * decides in awake whether to leave, and start respects that choice. The sky is measured once in
 * start and refitted in lateUpdate when the top of the view moves.
 */
#include "game/mole/wam_helpers.h"

#include <algorithm>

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
  // Added once under the clip's own name, so playing again reuses the state.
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

// The strings are taken by value because the coroutine still needs them after the wait. A
// non-empty url wins over the scene.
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
  // destroy takes effect only at the end of the frame, so start may still run; the flag stops it
  // from keeping a departing object.
  leaving_ = true;
  destroy(&object());
}

void WAMGlobalMusic::start() {
  if (!leaving_) keepAcrossScenes(object());
}

// ---- WAMSelectButton ----

void WAMSelectButton::onEnable() { EventSystem::setSelected(selectedButton.get()); }

void SkyToTop::start() {
  const auto* sky = get<SpriteRenderer>();
  if (!sky || !sky->sprite()) return;
  height_ = sky->sprite()->size().y / sky->pixelsPerUnit;
  lowerEdge_ = transform().localPosition().y - height_ / 2.0f;
  lateUpdate();
}

void SkyToTop::lateUpdate() {
  const Camera* cam = camera.get();
  // A height of zero means start found no picture; leaving here also avoids dividing by it below.
  if (!cam || height_ <= 0.0f) return;
  const float top = cam->transform().position().y + cam->orthographicSize;
  if (top == shownTop_) return;
  shownTop_ = top;
  // Never shorter than the picture. With height 10, lower edge -5 and view top 7, this gives 12.1,
  // so the centre moves to 1.05 and the scale is 1.21.
  const float height = std::max(height_, top - lowerEdge_ + 0.1f);
  glm::vec3 at = transform().localPosition();
  at.y = lowerEdge_ + height / 2.0f;
  transform().setLocalPosition(at);
  transform().setLocalScale({1.0f, height / height_, 1.0f});
  invalidate();
}

}  // namespace game
