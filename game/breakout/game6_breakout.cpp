/*
 * Runs a round from the stored layout to a win or a loss. start reads the layout and clears the
 * counters, then either begins at once in the last mode or leaves it to the help panel to call
 * PlayMode. PlayMode sizes the ball and paddle and calls Init, which builds the bricks. The ball
 * raises BREAK_BRICKS and sets _STOP_GAME, which the floor's collision reads to tell whether the
 * round is already won.
 */
#include "game/breakout/game6_breakout.h"

#include <string>

#include "game/breakout/ball_script.h"
#include "game/breakout/breakout_levels.h"
#include "game/shared/ball_tag.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {

// Brick places, local to the bricks' parent: columns 0.896 apart from x = −4,
// rows 0.449 apart from y = 2.65 downwards.
constexpr float kColumnStep = 0.896f;
constexpr float kLeft = -4.0f;
constexpr float kRowStep = -0.449f;
constexpr float kTop = 2.65f;

// The stored layout; a value the game never writes (out of range; a text is
// reported by the store and reads as 0) is logged and plays layout 0.
int storedLevel(int totalLevels) {
  const char* key = Game6_Breakout::kLevelKey;
  const int level = Prefs::getInt(key, 0);
  // Init indexes LEVELS without a check of its own, so the range is enforced here. A bad stored
  // value stays until NextLevel writes.
  if (level < 0 || level >= totalLevels) {
    Log::error("Game6_Breakout: stored layout ", level, " under \"", key, "\" is not between 0 and ", totalLevels - 1,
               "; playing layout 0");
    return 0;
  }
  return level;
}

}  // namespace

void Game6_Breakout::start() {
  TOTAL_LEVELS = static_cast<int>(breakout::LEVELS.size());
  LEVEL = storedLevel(TOTAL_LEVELS);
  // Init adds to this count without clearing it, so it must be zero before PlayMode runs.
  TOTAL_BRICKS = 0;
  BREAK_BRICKS = 0;
  _STOP_GAME = false;
  if (!GameHelper::SHOW_HELP) {
    PlayMode(GameHelper::DIFICULTAD);
    if (INIT) INIT->setActive(false);
  }
}

void Game6_Breakout::PlayMode(int mode) {
  GameHelper::DIFICULTAD = mode;
  if (mode != 0) {
    if (ball) {
      // The small ball's radius is 1.28 * 0.1 = 0.128, so its underside starts at -3.628, about
      // level with the big ball's at -3.45 - 0.192 = -3.642.
      ball->transform().setPosition({0.0f, -3.5f, 0.0f});
      ball->transform().setLocalScale({0.1f, 0.1f, 1.0f});
    }
    if (paddle) paddle->transform().setLocalScale({1.2f, 1.0f, 1.0f});
  } else {
    if (ball) {
      if (auto* sprite = ball->get<SpriteRenderer>()) sprite->setColor({0.93333334f, 0.4f, 0.4117647f, 1.0f});
      ball->transform().setLocalScale({0.15f, 0.15f, 1.0f});
    }
    if (paddle) paddle->transform().setLocalScale({2.2f, 1.0f, 1.0f});
  }
  Init();
}

void Game6_Breakout::Init() {
  if (!brickTemplate || !zoneBricks) return;
  const auto& cells = breakout::LEVELS[static_cast<size_t>(LEVEL)];
  for (int i = 0; i < breakout::kCells; ++i) {
    const int code = cells[static_cast<size_t>(i)];
    if (code == 0) continue;
    TOTAL_BRICKS += 1;
    SceneObject& brick = clone(*brickTemplate, zoneBricks.get());
    brick.setName("Brick" + std::to_string(i));
    // Cell 37 is column 7, row 3: x = 7 * 0.896 - 4 = 2.272 and y = 3 * -0.449 + 2.65 = 1.303.
    brick.transform().setLocalPosition(
        {static_cast<float>(i % 10) * kColumnStep + kLeft, static_cast<float>(i / 10) * kRowStep + kTop, 0.0f});
    if (auto* sprite = brick.get<SpriteRenderer>()) sprite->setColor(arrayColors[static_cast<size_t>(code)]);
    if (GameHelper::DIFICULTAD == 0) {
      if (auto* box = brick.get<BoxCollider2D>()) box->setTrigger(true);
    }
    brick.setActive(true);
  }
  // The ball comes on only after the bricks are counted, because its win test needs the full
  // TOTAL_BRICKS.
  if (paddle) paddle->setActive(true);
  if (ball) ball->setActive(true);
}

void Game6_Breakout::NextLevel() {
  LEVEL = (LEVEL + 1) % TOTAL_LEVELS;
  Prefs::setInt(kLevelKey, LEVEL);
}

void Game6_Breakout::onCollisionEnter2D(const Collision2D& collision) {
  SceneObject* other = collision.gameObject.get();
  if (!isBall(other)) return;
  other->setActive(false);
  if (!_STOP_GAME) OpenLoseLayer(1.0f);
}

void Game6_Breakout::OpenLoseLayer(float time) { run("OpenLoseLayer", loseSequence(time)); }

Sequence Game6_Breakout::loseSequence(float time) {
  // Set before the wait, so a restart within that time already opens with the help.
  GameHelper::SHOW_HELP = true;
  co_await seconds(time);
  if (LoseLayer) LoseLayer->setActive(true);
}

}  // namespace game
