#include "game/shared/win_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/frame_pace.h"
#include "game/shared/game_helper.h"
#include "game/shared/line_highlight.h"
#include "game/shared/ui_build.h"
#include "game/shared/win_script.h"

namespace game {

using namespace engine;

namespace {

constexpr Color kShade = hex(0x14213d, 0.8f);
constexpr Color kPraise = hex(0xffd60a);
constexpr Color kInk = hex(0x2b2d42);
constexpr Color kRowA = hex(0xfff3d6);
constexpr Color kRowB = hex(0xffe4a8);

// A button still to come: its own picture, faint, growing from a third of
// its size to the whole of it over `arrival` seconds, where the button will
// stand, so the child sees the buttons coming. It then waits, still faint,
// until the real button takes its place.
class ComingButton : public Behaviour {
 public:
  static constexpr float kFirstScale = 0.35f;
  static constexpr float kFirstAlpha = 0.18f, kLastAlpha = 0.5f;
  float arrival = 5.0f;  // seconds

  void onEnable() override {
    startedAt_ = Time::time();
    pose(0.0f);
  }
  void update() override {
    if (settled_) return;  // nothing moves any more: nothing to draw again
    const float part = arrival > 0.0f ? static_cast<float>(Time::time() - startedAt_) / arrival : 1.0f;
    pose(std::min(part, 1.0f));
    FramePace::decoration();
  }

 private:
  void pose(float part) {
    const float eased = 1.0f - (1.0f - part) * (1.0f - part);  // quick at first, settling into place
    const float s = kFirstScale + (1.0f - kFirstScale) * eased;
    object().transform().setLocalScale({s, s, 1.0f});
    if (Image* picture = get<Image>()) picture->setColor(hex(0xffffff, kFirstAlpha + (kLastAlpha - kFirstAlpha) * eased));
    settled_ = part >= 1.0f;
  }
  double startedAt_ = 0;
  bool settled_ = false;
};

// Bobs its object gently up and down, about once every two seconds, for the
// five seconds the child waits for the buttons; then it rests, and a still
// screen costs nothing to draw.
class GentleBob : public Behaviour {
 public:
  static constexpr float kPeriod = 1.8f;   // seconds
  static constexpr float kHeight = 18.0f;  // canvas units
  static constexpr int kBobs = 3;

  void onEnable() override {
    startedAt_ = Time::time();
    rest_ = object().transform().localPosition();
  }
  void onDisable() override { object().transform().setLocalPosition(rest_); }
  void update() override {
    const auto t = static_cast<float>(Time::time() - startedAt_);
    if (t >= kPeriod * kBobs) {
      if (object().transform().localPosition() != rest_) object().transform().setLocalPosition(rest_);
      return;
    }
    const float lift = kHeight * 0.5f * (1.0f - std::cos(t * 6.2831853f / kPeriod));
    object().transform().setLocalPosition(rest_ + glm::vec3(0, lift, 0));
    FramePace::decoration();  // a friendly bob reads as well at 30 frames a second
  }

 private:
  double startedAt_ = 0;
  glm::vec3 rest_{0};
};

Text& outlined(Text& t, float width) {
  t.setOutline(width, hex(0x1b1b2f, 0.9f));
  return t;
}

// Confetti: two cannons in the bottom corners, then a gentle rain from the top.
void buildParticles(SceneObject& layer, WinScript& win) {
  SceneObject& particles = ui::fill(layer, "Particles");
  auto cannon = [&](const std::string& name, ui::Anchor corner, glm::vec2 pos, float direction) {
    auto& p = ui::node(particles, name, pos, {10, 10}, corner).add<ParticleSystem>();
    p.direction = direction;
    p.spread = 20.0f;
    p.speed = {1900.0f, 3000.0f};
    p.drag = 2.4f;
    p.gravity = 900.0f;
    p.burstOnEnable = 90;
    p.lifetime = {3.0f, 4.5f};
  };
  cannon("Left", ui::kBottomLeft, {20, 20}, 62.0f);
  cannon("Right", ui::kBottomRight, {-20, 20}, 118.0f);
  auto& rain = ui::node(particles, "Rain", {0, 40}, {10, 10}, ui::kTop).add<ParticleSystem>();
  rain.emitArea = {1900.0f, 0.0f};
  rain.direction = -90.0f;
  rain.spread = 25.0f;
  rain.speed = {60.0f, 260.0f};
  rain.drag = 1.2f;
  rain.gravity = 300.0f;
  rain.burstOnEnable = 0;
  rain.emitRate = 45.0f;
  rain.emitDuration = 4.0f;
  rain.lifetime = {5.0f, 6.5f};
  particles.setActive(false);
  win.particleSystem = &particles;
}

// Ten lines "Puntuaciones/Linea1".."Linea10", each a rank, a name and a score.
void buildScoreTable(SceneObject& layer, WinScript& win) {
  Image& panel = ui::image(layer, "scoreLayer", "results/panel", {-360, -175}, {900, 720});
  SceneObject& table = panel.object();
  SceneObject& lines = ui::fill(table, "Puntuaciones");
  for (int i = 0; i < 10; ++i) {
    const auto at = static_cast<size_t>(i);
    Image& row = ui::panel(lines, "Linea" + std::to_string(i + 1), i % 2 ? kRowB : kRowA,
                           {0, 306.0f - 68.0f * static_cast<float>(i)}, {820, 60});
    row.object().add<LineHighlight>().setEnabled(false);
    ui::text(row.object(), "Rank", std::to_string(i + 1), {-360, 0}, {80, 60}, 44, kInk);
    Text& name = ui::text(row.object(), "Name", "", {-50, 0}, {500, 60}, 44, kInk);
    name.setAlignment(TextAlign::MiddleLeft);
    name.setBestFit(true, 24);
    Text& score = ui::text(row.object(), "Score", "0", {290, 0}, {190, 60}, 44, kInk);
    score.setAlignment(TextAlign::MiddleRight);
    win.array_hscore_name[at] = &name;
    win.array_hscore_score[at] = &score;
  }
  table.setActive(false);
  win.scoreLayer = &table;
}

// Where the two big round buttons stand: centred, or beside the score table.
struct MenuPlaces {
  glm::vec2 at;
  float gap, homeSize, againSize;
};
MenuPlaces menuPlaces(bool besideTable) {
  if (besideTable) return {{455, -175}, 170.0f, 300.0f, 300.0f};
  return {{0, -20}, 300.0f, 340.0f, 420.0f};
}

// While the praise is on, the two buttons' own pictures come, faint and
// growing, to where the buttons will stand, under the praise.
void buildWaitingPlaces(SceneObject& layer, WinScript& win, bool besideTable) {
  const MenuPlaces p = menuPlaces(besideTable);
  SceneObject& places = ui::node(layer, "waitingPlaces", p.at, {2 * p.gap + p.againSize, 720});
  for (const auto& [name, picture, x, size] : {std::tuple{"ExitPlace", "ui/back", -p.gap, p.homeSize},
                                               std::tuple{"ContinuePlace", "results/replay", p.gap, p.againSize}}) {
    Image& coming = ui::image(places, name, picture, {x, 40}, glm::vec2(size));
    coming.raycastTarget = false;
    coming.object().add<ComingButton>().arrival = static_cast<float>(win._TIME);
  }
  places.setActive(false);
  win.waitingPlaces = &places;
}

// The lose layer's friend, above the buttons: a smiling ball, bobbing gently.
// No words and no praise: missing the ball is part of the game.
void buildLoseFriend(SceneObject& layer) {
  Image& friendly = ui::image(layer, "loseFriend", "results/smile_ball", {0, 385}, {280, 280});
  friendly.raycastTarget = false;
  friendly.object().add<GentleBob>();
}

// Two big round buttons: home (back to the menu) and the round arrow (again).
void buildMenu(SceneObject& layer, WinScript& win, bool besideTable) {
  const Ref<WinScript> self(win);
  const auto [at, gap, homeSize, againSize] = menuPlaces(besideTable);
  SceneObject& menu = ui::node(layer, "menuExit", at, {2 * gap + againSize, 720});
  ui::button(menu, "Exit", "ui/back", {-gap, 40}, {homeSize, homeSize}, [self] {
    if (WinScript* w = self.get()) w->returnToMainMenu();
  });
  ui::button(menu, "Continue", "results/replay", {gap, 40}, {againSize, againSize}, [self] {
    if (WinScript* w = self.get()) w->clickContinue();
  });
  const float captionY = 40.0f - againSize / 2 - 70.0f;
  win.txtExit = &outlined(ui::text(menu, "TxtExit", "Exit", {-gap, captionY}, {420, 110}, 72), 5);
  win.txtContinue = &outlined(ui::text(menu, "TxtContinue", "Continue", {gap, captionY}, {420, 110}, 72), 5);
  menu.setActive(false);
  win.menuExit = &menu;
}

// The name dialog for a new table entry: the position, a field, a save tick.
void buildNameDialog(SceneObject& layer, WinScript& win) {
  static const char* kPlaceholder[] = {"Name", "Nombre", "Nome"};
  const Ref<WinScript> self(win);
  SceneObject& dialog = ui::fill(layer, "dialogSaveScore");
  // Below the score line, which stays readable above it.
  SceneObject& panel = ui::image(dialog, "Panel", "results/panel", {0, -170}, {940, 640}).object();
  ui::image(panel, "Trophy", "results/trophy", {0, 215}, {170, 170});
  win.dialogTxtPosition = &ui::text(panel, "dialogTxtPosition", "Position: 1", {0, 85}, {880, 100}, 80, kInk);

  ui::image(panel, "Pencil", "results/pencil", {-370, -50}, {100, 100});
  Image& box = ui::image(panel, "NameInput", "results/field", {40, -50}, {680, 116});
  auto& field = box.object().add<InputField>();
  field.characterLimit = 12;
  Text& typed = ui::text(box.object(), "Text", "", {0, 0}, {620, 106}, 60, kInk);
  typed.setAlignment(TextAlign::MiddleLeft);
  const int lang = GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0;
  Text& hint = ui::text(box.object(), "Placeholder", kPlaceholder[lang], {0, 0}, {620, 106}, 60, hex(0x9aa5b1));
  hint.setAlignment(TextAlign::MiddleLeft);
  field.textComponent = &typed;
  field.placeholder = &hint;
  win.dialogTxtNameInput = &field;

  ui::button(panel, "Save", "ui/check", {0, -215}, {170, 170}, [self] {
    if (WinScript* w = self.get()) w->clickSaveScore();
  });
  dialog.setActive(false);
  win.dialogSaveScore = &dialog;
}

// The praise: above the buttons' growing pictures while it praises (their
// tops stand 230 units over the middle), and above the table when a score follows.
struct PraisePlace {
  glm::vec2 at, size;
};
PraisePlace praisePlace(bool winScore) {
  if (winScore) return {{0, 360}, {1600, 300}};
  return {{0, 395}, {1600, 270}};
}

// Upright the praise is as wide as the narrow canvas lets it be, and a score
// table stands above the two buttons instead of beside them.
void arrangeForShape(SceneObject& layer, bool winScore) {
  Ref<SceneObject> text(*layer.find("textWin")), table(*layer.find("scoreLayer")), menu(*layer.find("menuExit")),
      places(*layer.find("waitingPlaces"));
  const PraisePlace praise = praisePlace(winScore);
  const glm::vec2 textAt = praise.at, textSize = praise.size;
  const MenuPlaces wide = menuPlaces(winScore);
  ui::onShape(layer, [=](bool tall, glm::vec2 canvasSize) {
    if (!text || !table || !menu || !places) return;
    const bool stacked = tall && winScore;
    const glm::vec2 tableAt = stacked ? glm::vec2{0, 150} : glm::vec2{-360, -175};
    const glm::vec2 menuAt = stacked ? glm::vec2{0, -480} : wide.at;
    const glm::vec2 praiseAt = stacked ? glm::vec2{0, 680} : textAt;
    ui::place(*text, ui::kCentre, praiseAt, {tall ? std::min(textSize.x, canvasSize.x - 80.0f) : textSize.x, textSize.y});
    if (auto* rt = table->get<RectTransform>()) rt->setAnchoredPosition(tableAt);
    if (auto* rt = menu->get<RectTransform>()) rt->setAnchoredPosition(menuAt);
    if (auto* rt = places->get<RectTransform>()) rt->setAnchoredPosition(menuAt);
  });
}

}  // namespace

SceneObject& buildWinLayer(SceneObject& canvas, const WinLayerOptions& options) {
  SceneObject& layer = ui::fill(canvas, options.name);
  layer.add<Image>().setColor(kShade);  // also keeps presses off the game's buttons below
  layer.add<AudioSource>();
  auto& win = layer.add<WinScript>();
  win.WIN_TEXT = options.winText;
  win.WIN_SCORE = options.winScore;
  win.soundWin = ui::sound("results/win");
  win.soundLose = ui::sound("results/lose");
  win.voicePraise = {ui::sound("results/praise_en"), ui::sound("results/praise_es"), ui::sound("results/praise_pt")};

  buildWaitingPlaces(layer, win, options.winScore);
  if (!options.winText) buildLoseFriend(layer);
  const PraisePlace praise = praisePlace(options.winScore);
  Text& message = outlined(ui::text(layer, "textWin", "GOOD JOB!", praise.at, praise.size, 200, kPraise), 9);
  message.setBestFit(true, 60);
  win.textWin = &message.object();

  buildParticles(layer, win);
  buildScoreTable(layer, win);
  buildMenu(layer, win, options.winScore);
  buildNameDialog(layer, win);
  arrangeForShape(layer, options.winScore);

  layer.setActive(false);
  return layer;
}

}  // namespace game
