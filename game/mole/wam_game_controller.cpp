#include "game/mole/wam_game_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "game/mole/wam_mole.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {
constexpr float kTiltPerUnit = -10.0f;  // degrees of hammer tilt per world unit of lag
constexpr float kFillPerBlow = 0.05f;   // the bar's share of a blow of multiplier 1
constexpr float kPopupRise = 1.0f;      // world units above the hit mole
constexpr float kWinLayerDelay = 2.5f;  // seconds from the winning blow to the win layer
}  // namespace

// Without a parent the copy becomes a sibling of its template. Templates are kept inactive, so the
// copy has to be switched on here.
SceneObject& spawnCopy(const SceneObject& templateObject, SceneObject* parent) {
  SceneObject* at = parent ? parent : templateObject.parent();
  SceneObject& copy = clone(templateObject, at);
  copy.setActive(true);
  return copy;
}

void WAMGameController::awake() {
  on("HitBonus", [this](const Message& m) { HitBonus(messageObject(m)); });
  // The animator is looked up only along with the hammer; a playerObject assigned beforehand needs
  // its playerAnimator assigned too.
  if (!playerObject) {
    if (SceneObject* player = findWithTag("Player")) {
      playerObject = player;
      playerAnimator = player->get<Animator>();
    }
  }
}

void WAMGameController::start() {
  soundSource = findWithTag(soundSourceTag);
  showDelayCount = 0.0f;
  // One-switch play: the waves come and the moles stay up for longer.
  showDelay /= FocusNavigator::timedPace();
  hideDelay /= FocusNavigator::timedPace();
  if (SceneObject* effect = readyGoEffect.get()) spawnCopy(*effect);
  if (spawnPositions.empty() || moles.empty()) Log::error("WAMGameController: the scene has no holes or no mole templates");
}

void WAMGameController::update() {
  if (_STOP_GAME) return;
  if (startDelay > 0.0f) {
    startDelay -= Time::delta();
    return;
  }
  if (playerObject) moveHammer();

  if (showDelayCount > 0.0f) {
    showDelayCount -= Time::delta();
  } else {
    showDelayCount = showDelay;
    ShowTargets(maximumTargets);
  }
}

void WAMGameController::moveHammer() {
  Camera* camera = Camera::main();
  SceneObject& hammer = *playerObject;
  // While a full-screen ad is up the pointer is the ad's (its close button in
  // a corner): the hammer waits where the child left it, and after the ad it
  // follows the pointer again only once the child moves or touches.
  if (Input::modal()) {
    usingMouse = false;
    return;
  }
  const glm::vec2 pointer = Input::pointerPosition();
  if (Input::axis("Mouse X") != 0.0f || Input::axis("Mouse Y") != 0.0f || Input::pointerDown() || Input::touchCount() > 0) {
    usingMouse = true;
  }
  // Points on the world plane z = 0 under screen points.
  auto toWorld = [&](glm::vec2 screen) {
    if (!camera) return glm::vec3(screen, 0.0f);
    const float depth = -camera->transform().position().z;
    glm::vec3 p = camera->screenToWorldPoint(glm::vec3(screen, depth));
    p.z = 0.0f;
    return p;
  };
  if (usingMouse) aimPosition = toWorld(pointer);

  const float h = Input::axis("Horizontal"), v = Input::axis("Vertical");
  if (h != 0.0f || v != 0.0f) usingMouse = false;
  aimPosition += glm::vec3(h, v, 0.0f) * playerObjectSpeed * Time::delta();

  const glm::vec3 lowLeft = toWorld({0.0f, 0.0f});
  const glm::vec3 right = toWorld({static_cast<float>(Screen::width()), 0.0f});
  const glm::vec3 top = toWorld({0.0f, static_cast<float>(Screen::height())});
  aimPosition.x = std::clamp(aimPosition.x, lowLeft.x, right.x);
  aimPosition.y = std::clamp(aimPosition.y, lowLeft.y, top.y);
  aimPosition.z = 0.0f;

  // Set only when they change: a hammer at rest costs no drawing.
  const float tilt = kTiltPerUnit * (hammer.transform().position().x - aimPosition.x);
  const glm::quat turned = glm::angleAxis(glm::radians(tilt), glm::vec3(0, 0, 1));
  if (std::abs(glm::dot(hammer.transform().rotation(), turned)) < 1.0f - 1e-7f) hammer.transform().setRotation(turned);
  if (hammer.transform().position() != aimPosition) hammer.transform().setPosition(aimPosition);

  if (!EventSystem::isPointerOverControl() && Input::buttonUp(attackButton)) {
    if (Animator* anim = playerAnimator.get()) anim->play("HammerDown");
  }
}

bool WAMGameController::holdsMole(const SceneObject& hole) {
  for (const auto& child : hole.children()) {
    if (child->get<WAMMole>()) return true;
  }
  return false;
}

void WAMGameController::ShowTargets(int targetCount) {
  // Every mole up goes at the end of this frame; until then it holds its hole.
  for (WAMMole* mole : world().scene().top().getAllInChildren<WAMMole>()) destroy(&mole->object());

  const int holes = static_cast<int>(spawnPositions.size());
  const int templates = static_cast<int>(moles.size());
  int left = targetCount;
  for (int attempt = 0; attempt < 5 * targetCount && left > 0 && holes > 0 && templates > 0; ++attempt) {
    const int which = Random::range(0, templates);
    int at = Random::range(0, holes);
    for (int step = 0;
         step < holes && spawnPositions[static_cast<size_t>(at)] && holdsMole(*spawnPositions[static_cast<size_t>(at)]); ++step) {
      at = (at + 1) % holes;
    }
    SceneObject* hole = spawnPositions[static_cast<size_t>(at)].get();
    const SceneObject* mole = moles[static_cast<size_t>(which)].get();
    if (!hole || !mole || holdsMole(*hole)) continue;

    SceneObject& copy = spawnCopy(*mole, hole);
    copy.transform().setLocalPosition(glm::vec3(0.0f));
    copy.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Random::value() < quickChance) {
      send(copy, "ShowQuick", hideDelay);
    } else if (Random::value() < helmetChance) {
      send(copy, "ShowHelmet", hideDelay);
    } else {
      send(copy, "ShowMole", hideDelay);
    }
    --left;
  }
  streak = 1;
}

float WAMGameController::popupCeiling(const SceneObject& popup) const {
  const Image* bar = marcador.get();
  const SceneObject* frame = bar ? bar->object().parent() : nullptr;
  const RectTransform* frameRect = frame ? frame->get<RectTransform>() : nullptr;
  const Canvas* canvas = popup.getInParents<Canvas>();
  if (!frameRect || !canvas) return std::numeric_limits<float>::max();
  return frameRect->screenRect().y - popupReach * canvas->scaleFactor();
}

void WAMGameController::HitBonus(SceneObject* hitSource) {
  if (!hitSource) return;
  const WAMMole* mole = hitSource->get<WAMMole>();
  const int multiplier = mole ? mole->bonusMultiplier : 1;

  if (SceneObject* effect = bonusEffect.get()) {
    SceneObject& popup = spawnCopy(*effect);
    glm::vec3 at = hitSource->transform().position() + glm::vec3(0.0f, kPopupRise, 0.0f);
    // The popup lives on the canvas, whose world positions are screen pixels.
    if (Camera* camera = Camera::main()) at = glm::vec3(glm::vec2(camera->worldToScreenPoint(at)), 0.0f);
    at.y = std::min(at.y, popupCeiling(popup));
    popup.transform().setPosition(at);
    popup.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const int value = hitTargetBonus * streak * multiplier;
    if (SceneObject* label = popup.find("Text")) {
      if (Text* text = label->get<Text>()) {
        std::string shown = multiplier >= 0 ? "+" : "";
        shown += std::to_string(value);
        text->setText(std::move(shown));
      }
    }
    popup.transform().rotate({0, 0, 1}, static_cast<float>(Random::range(-10, 10)));
  }
  ++streak;

  Image* bar = marcador.get();
  if (!bar) return;
  bar->setFillAmount(bar->fillAmount() + static_cast<float>(multiplier) * kFillPerBlow);
  if (bar->fillAmount() < 1.0f) return;
  _STOP_GAME = true;
  run("openWinLayer", openWinLayer(kWinLayerDelay));
  if (SceneObject* holder = soundSource.get()) {
    if (AudioSource* source = holder->get<AudioSource>()) {
      source->pitch = 1.0f;
      if (soundVictory) source->playOneShot(soundVictory);
    }
  }
}

Sequence WAMGameController::openWinLayer(float time) {
  co_await seconds(time);
  GameHelper::SHOW_HELP = false;  // playing again says nothing to start
  if (SceneObject* layer = WinLayer.get()) layer->setActive(true);
}

}  // namespace game
