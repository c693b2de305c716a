// The home screen: a sunny sky with a round picture button for each game
// of the catalogue (a game not built yet faded, as coming soon), the
// flag of the current language (top right) and a padlock for the grown-ups
// (top left) that fills a ring while it is held. Laid out inside the
// canvas's 1920×1080 reference rectangle around the centre, which every
// screen shape shows whole (the canvas only grows past it).

#include <algorithm>
#include <string>

#include "game/shared/language_flags.h"
#include "game/shared/shared_scenes.h"
#include "game/shared/main_menu.h"
#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

namespace {

constexpr Color kInk = hex(0x23406b);
constexpr float kGameSize = 260.0f;
constexpr glm::vec2 kGameStep{320.0f, 300.0f};
constexpr float kGridTop = 240.0f;  // centre of the first of three rows, wide
// A game that is not built yet: its picture faded into the sky.
constexpr Color kComingSoon = hex(0xffffff, 0.45f);

// The games' grid for a catalogue of `count` rows. Wide, it is three rows of
// four at full size, and more columns, each narrower, when the catalogue
// outgrows twelve: the grid keeps the width of four. Upright it is three to a
// row, as many rows as that takes.
struct GameGrid {
  static constexpr int kWideColumns = 4, kWideRows = 3, kTallColumns = 3;
  int count, columns, rows;
  float shrink;  // of the wide grid, by which upright buttons are sized too

  static GameGrid of(int count, bool tall) {
    const int wideColumns = std::max(kWideColumns, (count + kWideRows - 1) / kWideRows);
    const int columns = tall ? kTallColumns : wideColumns;
    return {count, columns, std::max(1, (count + columns - 1) / columns),
            static_cast<float>(kWideColumns) / static_cast<float>(wideColumns)};
  }
  // The centre of button `index` for cells `step` apart, rows around `middle`
  // (wide, the first row stays at kGridTop however few rows there are).
  glm::vec2 at(int index, glm::vec2 step, float middle, bool tall) const {
    const int row = index / columns, col = index % columns;
    const float rowsAbove = tall ? (static_cast<float>(rows) - 1) / 2.0f : (kWideRows - 1) / 2.0f;
    return {(static_cast<float>(col) - static_cast<float>(columns - 1) / 2.0f) * step.x,
            middle + (rowsAbove - static_cast<float>(row)) * step.y};
  }
};

// A button whose picture changes to its pressed form while held.
Button& pressable(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size,
                  std::function<void()> onClick, ui::Anchor anchor = ui::kCentre) {
  Button& b = ui::button(parent, name, picture, pos, size, std::move(onClick), anchor);
  b.pressedSprite = Resources::sprite(picture + "_pressed");
  return b;
}

// A game's button: held, it sinks a little and darkens, drawn rather than a
// second picture for each game (the menu's download stays small).
Button& pushable(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size,
                 std::function<void()> onClick) {
  Button& b = ui::button(parent, name, picture, pos, size, std::move(onClick));
  b.pressedScale = 0.92f;
  b.pressedTint = hex(0xc4c4c4);
  return b;
}

Image& decoration(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos, glm::vec2 size) {
  Image& img = ui::image(parent, name, picture, pos, size);
  img.raycastTarget = false;
  return img;
}

// A plain sky over the whole screen, hills stretched along its bottom edge and
// a few clouds: pieces that fit 16:9 and 4:3 alike, none cut by the edges.
// The sky is a plain colour because a stretched picture over the whole screen
// costs the software renderer more than everything else on the menu together.
void buildBackground(SceneObject& canvas) {
  SceneObject& sky = ui::fill(canvas, "Sky");
  Image& skyImage = sky.add<Image>();
  skyImage.setColor(hex(0x9ddcff));
  skyImage.raycastTarget = false;
  struct Cloud {
    const char* name;
    glm::vec2 wide, tall, size;
  };
  // Upright the clouds drift between the corner buttons and over the games' top row.
  static constexpr Cloud kClouds[] = {{"Cloud1", {-640, 360}, {-360, 530}, {330, 165}},
                                      {"Cloud2", {660, 300}, {330, 600}, {280, 140}},
                                      {"Cloud3", {330, 470}, {60, 860}, {220, 110}}};
  for (const Cloud& c : kClouds) {
    Image& cloud = decoration(canvas, c.name, "menu/cloud", c.wide, c.size);
    Ref<SceneObject> ref(cloud.object());
    ui::onShape(cloud.object(), [ref, c](bool tall, glm::vec2 canvasSize) {
      if (!ref) return;
      // Tall positions are for the 1920 units of height; a taller canvas lifts them with its top.
      const glm::vec2 at = tall ? c.tall + glm::vec2(0, (canvasSize.y - 1920.0f) / 2) : c.wide;
      ui::place(*ref, ui::kCentre, at, c.size);
    });
  }
  SceneObject& hills = ui::node(canvas, "Hills", {0, 0}, {0, 340}, {{0, 0}, {1, 0}, {0.5f, 0}});
  hills.add<Image>(Resources::sprite("menu/hills")).raycastTarget = false;
}

void buildGames(SceneObject& canvas, MainMenu& menu) {
  SceneObject& buttons = ui::node(canvas, "Games", {0, 0}, {0, 0});
  menu.gameButtons = &buttons;
  Ref<MainMenu> ref(&menu);
  // Where each stands wide until the shape layout places it for the screen.
  const GameGrid wide = GameGrid::of(static_cast<int>(menu.games.size()), false);
  const glm::vec2 size(kGameSize * wide.shrink);
  for (size_t i = 0; i < menu.games.size(); ++i) {
    const GameEntry& game = menu.games[i];
    const int number = game.number;
    const std::string name = "Game" + std::to_string(number);
    const glm::vec2 at = wide.at(static_cast<int>(i), kGameStep * wide.shrink, kGridTop - kGameStep.y, false);
    auto onClick = [ref, number] {
      if (MainMenu* m = ref.get()) m->loadGame(number);
    };
    if (game.built()) {
      // The games are what the keys' highlight starts on, before the corner buttons.
      pushable(buttons, name, game.picture, at, size, onClick).object().add<Focusable>();
    } else {
      Button& soon = ui::button(buttons, name, game.picture, at, size, onClick);
      soon.object().require<Image>()->setColor(kComingSoon);
    }
  }
}

void buildLanguageButton(SceneObject& canvas, MainMenu& menu) {
  Ref<MainMenu> ref(&menu);
  Button& b = pressable(
      canvas, "BtnLanguage", "menu/plate", {-40, -40}, {180, 180},
      [ref] {
        if (MainMenu* m = ref.get()) m->selectLanguage(1);
      },
      ui::kTopRight);
  SceneObject& flag = ui::node(b.object(), "Flag", {0, 4}, {126, 84});
  RawImage& raw = flag.add<RawImage>();
  raw.raycastTarget = false;
  menu.btnIdioma = &raw;
  const std::array<std::string, 3> flags = languageFlags();
  menu.imgUsa = Resources::texture(flags[0]);
  menu.imgEs = Resources::texture(flags[1]);
  menu.imgPt = Resources::texture(flags[2]);
}

// A control held like the padlock: its press, its let-go and a press the
// system takes away (a cancel) reach the menu's three handlers.
using HoldHandler = void (MainMenu::*)();
void heldBy(SceneObject& control, MainMenu& menu, HoldHandler down, HoldHandler up, HoldHandler cancel) {
  Ref<MainMenu> ref(&menu);
  auto& pointer = control.add<PointerEvents>();
  pointer.onDown = [ref, down](const PointerEvent&) {
    if (MainMenu* m = ref.get()) (m->*down)();
  };
  pointer.onUp = [ref, up, cancel](const PointerEvent& e) {
    if (MainMenu* m = ref.get()) (m->*(e.cancelled ? cancel : up))();
  };
}

// The padlock and the ring around it that fills while the control is held;
// returns the ring.
Image& holdRing(SceneObject& control, glm::vec2 at, float padlockLift, float padlock, float ring) {
  decoration(control, "Icon", "menu/padlock", at + glm::vec2(0, padlockLift), {padlock, padlock});
  decoration(control, "Track", "menu/ring_track", at, {ring, ring});
  Image& fill = decoration(control, "Ring", "menu/ring", at, {ring, ring});
  fill.setFilled(FillMethod::Radial360, 2, true);  // from the top, clockwise
  fill.setFillAmount(0.0f);
  return fill;
}

void buildParentalButton(SceneObject& canvas, MainMenu& menu) {
  Button& b = pressable(canvas, "BtnParental", "menu/plate", {40, -40}, {180, 180}, {}, ui::kTopLeft);
  heldBy(b.object(), menu, &MainMenu::OnPointerDownParental, &MainMenu::OnPointerUpParental, &MainMenu::OnPointerCancelParental);
  menu.parentalImage = &holdRing(b.object(), {0, 0}, 4, 112, 196);
  b.object().add<ForGrownUps>();  // held by a grown-up's finger even while one switch plays
}

// A dialog button with its caption; returns the caption.
Text& dialogButton(SceneObject& parent, const std::string& name, const std::string& picture, glm::vec2 pos,
                   const std::string& caption, std::function<void()> onClick) {
  Button& b = pressable(parent, name, picture, pos, {360, 150}, std::move(onClick));
  Text& t = ui::text(b.object(), "Text", caption, {0, 4}, {330, 130}, 76);
  t.setBestFit(true, 30);
  return t;
}

// The dialog's yes opens the store, so it is held like the padlock: the same
// ring, around a small padlock at its left end, fills while it is held.
Text& buildRateYes(SceneObject& dialog, MainMenu& menu) {
  Button& b = pressable(dialog, "BtnYes", "menu/btn_yes", {-230, -200}, {360, 150}, {});
  heldBy(b.object(), menu, &MainMenu::OnPointerDownRateYes, &MainMenu::OnPointerUpRateYes, &MainMenu::OnPointerCancelRateYes);
  menu.rateYesImage = &holdRing(b.object(), {-112, 0}, 2, 76, 132);
  Text& t = ui::text(b.object(), "Text", "Yes", {62, 4}, {210, 130}, 76);
  t.setBestFit(true, 30);
  return t;
}

// The rate dialog upright: a narrower, taller card, its buttons as big as wide.
void arrangeRateDialog(SceneObject& dialog) {
  Ref<SceneObject> ref(dialog);
  ui::onShape(dialog, [ref](bool tall, glm::vec2 canvasSize) {
    if (!ref) return;
    const float width = tall ? std::min(1200.0f, canvasSize.x - 40.0f) : 1200.0f;
    const float height = tall ? 820.0f : 680.0f;
    ui::place(*ref->find("Panel"), ui::kCentre, {0, 0}, {width, height});
    ui::place(*ref->find("Star"), ui::kCentre, {0, height / 2 - 10}, {190, 190});
    ui::place(*ref->find("Question"), ui::kCentre, {0, tall ? 110.0f : 70.0f}, {width - 160.0f, tall ? 380.0f : 300.0f});
    const float low = tall ? -height / 2 + 130.0f : -200.0f;
    ui::place(*ref->find("BtnYes"), ui::kCentre, {-230, low}, {360, 150});
    ui::place(*ref->find("BtnNo"), ui::kCentre, {230, low}, {360, 150});
  });
}

void buildRateDialog(SceneObject& canvas, MainMenu& menu) {
  Ref<MainMenu> ref(&menu);
  SceneObject& dialog = ui::fill(canvas, "RateDialog");
  dialog.add<Image>().setColor(hex(0x0b1d33, 0.55f));  // catches taps meant for the buttons behind
  decoration(dialog, "Panel", "menu/dialog", {0, 0}, {1200, 680});
  decoration(dialog, "Star", "ui/star", {0, 330}, {190, 190});
  Text& question =
      ui::text(dialog, "Question", "Do you like this app? Would you like to rate it?", {0, 70}, {1040, 300}, 68, kInk);
  question.setBestFit(true, 32);
  Text& yes = buildRateYes(dialog, menu);
  Text& no = dialogButton(dialog, "BtnNo", "menu/btn_no", {230, -200}, "No", [ref] {
    if (MainMenu* m = ref.get()) {
      if (AudioSource* src = m->object().get<AudioSource>()) src->playOneShot(m->soundTouch);
      m->closeRateDialog();
    }
  });
  menu.rateDialog = &dialog;
  menu.txtRateDialog = &question;
  menu.txtRateYes = &yes;
  menu.txtRateNo = &no;
  arrangeRateDialog(dialog);
  dialog.setActive(false);
}

// Wide, the games are in rows under the title across the middle; tall, three
// to a row in more rows, as big as wide where the screen's height lets them be
// (their pictures' own size), with the title above them.
void arrangeGames(SceneObject& canvas) {
  Ref<SceneObject> games(*canvas.find("Games")), title(*canvas.find("Title"));
  ui::onShape(*canvas.find("Games"), [games, title](bool tall, glm::vec2 canvasSize) {
    if (!games || !title) return;
    const GameGrid grid = GameGrid::of(static_cast<int>(games->childCount()), tall);
    const auto rows = static_cast<float>(grid.rows);
    // Room between the corner buttons and the title at the top and the hills at the bottom.
    const float room = canvasSize.y - 500.0f - 300.0f;
    const float across = canvasSize.x - 60.0f;
    const float grow =
        tall ? std::clamp(std::min(room / (rows * kGameStep.y), across / (static_cast<float>(grid.columns) * kGameStep.x)),
                          0.9f * grid.shrink, 1.0f)
             : grid.shrink;
    // On a taller screen the rows spread out over the room rather than leave a band.
    const glm::vec2 step = tall ? glm::vec2(kGameStep.x * grow, std::max(kGameStep.y * grow, room / rows)) : kGameStep * grow;
    const float gridMiddle = tall ? (300.0f - 500.0f) / 2 : kGridTop - kGameStep.y;
    for (int i = 0; i < grid.count; ++i) {
      ui::place(*games->child(static_cast<size_t>(i)), ui::kCentre, grid.at(i, step, gridMiddle, tall),
                glm::vec2(kGameSize * grow));
    }
    const float titleY = tall ? gridMiddle + (rows - 1) / 2.0f * step.y + kGameSize * grow / 2 + 110.0f : 448.0f;
    ui::place(*title, ui::kCentre, {0, titleY}, {tall ? canvasSize.x - 400.0f : 900.0f, 130});
  });
}

}  // namespace

void buildMainMenu(Scene& scene, std::span<const GameEntry> games) {
  SceneObject& canvas = ui::canvas(scene);
  canvas.add<AudioSource>();
  MainMenu& menu = canvas.add<MainMenu>();
  menu.soundTouch = ui::sound("ui/click");
  menu.soundSoon = ui::sound("menu/soon");
  menu.games = games;

  buildBackground(canvas);
  Text& title = ui::text(canvas, "Title", "Nubaro", {0, 448}, {900, 130}, 118, hex(0xffffff));
  title.setOutline(7, hex(0x1f6fc0));

  buildGames(canvas, menu);
  arrangeGames(canvas);
  buildLanguageButton(canvas, menu);
  buildParentalButton(canvas, menu);
  buildRateDialog(canvas, menu);
  menu.notice = &buildNotice(canvas, -440);
}

}  // namespace game
