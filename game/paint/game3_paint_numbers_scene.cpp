// The scene "Game3_PaintNumbers": the painting over the whole screen, the
// number's word at the top and its fruits at the bottom, the tools in a
// column on the right with the back button at the top left, and four panels
// over it all: the save menu, the palette, the picture chooser and the
// saving overlay.

#include "game/paint/game3_paint_numbers_scene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/paint/color_picker.h"
#include "game/paint/game3_paint_numbers.h"

namespace game {

using namespace engine;

namespace {

constexpr ui::Anchor kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
constexpr ui::Anchor kCentreOfTopLeft{{0, 1}, {0, 1}, {0.5f, 0.5f}};
constexpr Color kDim = hex(0x000000, 0.45f);
constexpr float kTool = 150;      // tool button side
constexpr float kToolStep = 168;  // ... plus the gap
constexpr int kTools = 6;         // brush or eraser, fill, palette, undo, new sheet, save
// Each tool's place in the column (top down) or the row (left to right).
constexpr std::array<std::pair<const char*, int>, 7> kToolSlots{
    {{"btnErase", 0}, {"btnPaint", 0}, {"btnFill", 1}, {"btnColor", 2}, {"btnUndo", 3}, {"btnNew", 4}, {"btnSave", 5}}};
constexpr float kToolsAboveFruits = 250;  // the row's middle above the bottom edge, over the fruits' row
constexpr glm::vec2 kThumb{300, 200};
constexpr glm::vec2 kCell{360, 250};
constexpr glm::vec2 kPaletteTopLeft{-580, 260};  // on the colour card
constexpr glm::vec2 kBlackPot{445, -420};        // palette pixels from its top-left corner

using Handler = void (Game3_PaintNumbers::*)();

// Binds a controller method to a button. The lambda keeps its own Ref and tests it at each press,
// so a press after the Ref has gone empty does nothing.
std::function<void()> call(Game3_PaintNumbers& game, Handler handler) {
  Ref<Game3_PaintNumbers> controller(game);
  return [controller, handler] {
    if (controller) (controller.get()->*handler)();
  };
}

// A full-screen dimmed layer that catches every touch under it, switched off.
SceneObject& layer(SceneObject& canvas, const std::string& name, Color color = kDim) {
  SceneObject& layer = ui::fill(canvas, name);
  layer.add<Image>().setColor(color);
  layer.setActive(false);
  return layer;
}

// A card in the middle of a layer, kept whole on any screen.
SceneObject& card(SceneObject& layer, glm::vec2 size) {
  Image& c = ui::image(layer, "Card", "paint/panel", {0, 0}, size);
  c.object().add<FitInside>();
  return c.object();
}

void buildTools(SceneObject& canvas, Game3_PaintNumbers& game) {
  SceneObject& panel = ui::fill(canvas, "PANEL_TOOLS");
  ui::backButton(panel);
  SceneObject& tools = ui::node(panel, "Tools", {-30, 0}, {kTool + 20, kTools * kToolStep}, kRight);
  tools.add<FitInside>();
  auto slot = [](int i) { return glm::vec2(0, (0.5f * (kTools - 1) - static_cast<float>(i)) * kToolStep); };
  game.btnErase = ui::button(tools, "btnErase", "paint/tools/eraser", slot(0), {kTool, kTool},
                             call(game, &Game3_PaintNumbers::onClickEraseMode))
                      .object();
  game.btnPaint = ui::button(tools, "btnPaint", "paint/tools/brush", slot(0), {kTool, kTool},
                             call(game, &Game3_PaintNumbers::onClickPaintMode))
                      .object();
  Button& fill =
      ui::button(tools, "btnFill", "paint/tools/fill", slot(1), {kTool, kTool}, call(game, &Game3_PaintNumbers::onClickFillMode));
  Image& chosen = ui::image(fill.object(), "Chosen", "paint/tools/chosen", {0, 0}, {kTool + 24, kTool + 24});
  chosen.raycastTarget = false;
  chosen.object().setActive(false);
  game.fillChosen = chosen.object();
  Button& colour = ui::button(tools, "btnColor", "paint/tools/palette", slot(2), {kTool, kTool},
                              call(game, &Game3_PaintNumbers::onClickOpenColor));
  Image& swatch = ui::image(colour.object(), "Swatch", "paint/dot", {48, -48}, {62, 62});
  swatch.setColor(kBlack);
  swatch.raycastTarget = false;
  game.colorSwatch = swatch;
  game.btnUndo =
      ui::button(tools, "btnUndo", "paint/tools/undo", slot(3), {kTool, kTool}, call(game, &Game3_PaintNumbers::onClickUndo));
  ui::button(tools, "btnNew", "paint/tools/new", slot(4), {kTool, kTool}, call(game, &Game3_PaintNumbers::onClickClearAll));
  ui::button(tools, "btnSave", "paint/tools/save", slot(5), {kTool, kTool}, call(game, &Game3_PaintNumbers::onClickOpenMenuSave));
  // A column at the right edge beside a wide page; on a tall screen, where the
  // page leaves room above and below it, a row over the fruits, off the page.
  Ref<SceneObject> toolsRef(tools);
  ui::onShape(tools, [toolsRef](bool tall, glm::vec2) {
    if (!toolsRef) return;
    const float along = static_cast<float>(kTools) * kToolStep;
    if (tall) {
      ui::place(*toolsRef, ui::kBottom, {0, kToolsAboveFruits}, {along, kTool + 20});
    } else {
      ui::place(*toolsRef, kRight, {-30, 0}, {kTool + 20, along});
    }
    for (const auto& [name, i] : kToolSlots) {
      const float offset = (0.5f * (kTools - 1) - static_cast<float>(i)) * kToolStep;
      if (SceneObject* button = toolsRef->find(name))
        ui::place(*button, ui::kCentre, tall ? glm::vec2(-offset, 0) : glm::vec2(0, offset), {kTool, kTool});
    }
  });
  game.PANEL_TOOLS = panel;
}

// The number's word above the page and its fruit groups below it.
void buildLabels(SceneObject& canvas, Game3_PaintNumbers& game) {
  Text& word = ui::text(canvas, "txtNumberName", "", {0, -30}, {900, 150}, 120, hex(0x2a62d8), ui::kTop);
  word.setBestFit(true, 60);
  game.txtNumberName = word;
  // The nine groups lie on the same spot and start switched off. They must be created in page
  // order with no other child among them, because page k uses child k. The width holds the largest
  // group, nine fruits at 120 each.
  SceneObject& fruits = ui::node(canvas, "Fruits", {0, 24}, {9 * 120, 120}, ui::kBottom);
  for (int k = 0; k < Game3_PaintNumbers::PAGES; ++k) {
    const int count = k + 1;
    SceneObject& group = ui::node(fruits, "Fruits" + std::to_string(count), {0, 0}, {9 * 120, 120});
    for (int f = 0; f < count; ++f) {
      // Centres the row on x = 0. Three fruits stand at -120, 0 and 120, two at -60 and 60;
      // dividing as floats keeps the half step that even counts need.
      const float x = (static_cast<float>(f) - static_cast<float>(count - 1) / 2) * 120;
      ui::image(group, "Fruit" + std::to_string(f + 1), "paint/fruits/" + std::to_string(count), {x, 0}, {110, 110})
          .raycastTarget = false;
    }
    group.setActive(false);
  }
  game.fruitsList = fruits;
}

void buildSaveMenu(SceneObject& canvas, Game3_PaintNumbers& game) {
  SceneObject& menu = layer(canvas, "saveLayout");
  SceneObject& c = card(menu, {806, 390});
  ui::button(c, "btnSaveNow", "paint/saving", {-130, 0}, {300, 300}, call(game, &Game3_PaintNumbers::onClickSave));
  ui::button(c, "btnClose", "paint/tools/close", {230, 0}, {170, 170}, call(game, &Game3_PaintNumbers::onClickCloseMenuSave));
  game.saveLayout = menu;
}

void buildPalette(SceneObject& canvas, Game3_PaintNumbers& game) {
  SceneObject& panel = layer(canvas, "colorLayout");
  SceneObject& c = card(panel, {1240, 600});
  SpritePtr colours = Resources::sprite("paint/palette");
  Image& palette = ui::image(c, "Palette", "paint/palette", kPaletteTopLeft, colours ? colours->size() : glm::vec2(1000, 480),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}});
  palette.object().add<AudioSource>();
  auto& picker = palette.object().add<ColorPicker>();
  Image& marker = ui::image(palette.object(), "Marker", "paint/marker", kBlackPot, {90, 90}, kCentreOfTopLeft);
  marker.raycastTarget = false;
  Image& preview = ui::image(c, "colorPicked", "paint/dot", {530, 120}, {140, 140});
  preview.setColor(kBlack);
  preview.raycastTarget = false;
  ui::button(c, "btnOk", "ui/check", {530, -130}, {160, 160}, call(game, &Game3_PaintNumbers::onClickCloseColor));
  // Upright the card stands taller: the palette on top, the chosen colour
  // and the tick under it, each at its size held wide.
  Ref<SceneObject> cardRef(c), paletteRef(palette.object()), previewRef(preview.object()), okRef(*c.find("btnOk"));
  const glm::vec2 paletteSize = colours ? colours->size() : glm::vec2(1000, 480);
  ui::onShape(c, [=](bool tall, glm::vec2) {
    if (!cardRef || !paletteRef || !previewRef || !okRef) return;
    const ui::Anchor topLeft{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}};
    ui::place(*cardRef, ui::kCentre, {0, 0}, tall ? glm::vec2(paletteSize.x + 40, paletteSize.y + 330) : glm::vec2(1240, 600));
    const float top = (paletteSize.y + 330) / 2 - 20;
    ui::place(*paletteRef, topLeft, tall ? glm::vec2(-paletteSize.x / 2, top) : kPaletteTopLeft, paletteSize);
    ui::place(*previewRef, ui::kCentre, tall ? glm::vec2(-150, top - paletteSize.y - 150) : glm::vec2(530, 120), {140, 140});
    ui::place(*okRef, ui::kCentre, tall ? glm::vec2(150, top - paletteSize.y - 150) : glm::vec2(530, -130), {160, 160});
    if (auto* fit = cardRef->get<FitInside>()) fit->fit();
  });
  picker.pickerObj = marker.object();
  picker.colorPicked = preview;
  picker.soundPick = ui::sound("paint/pick");
  game.colorLayout = panel;
}

void buildChooser(SceneObject& canvas, Game3_PaintNumbers& game) {
  SceneObject& chooser = layer(canvas, "masksLayout", hex(0xfff3c4));
  SceneObject& grid = ui::node(chooser, "Grid", {0, 0}, {4 * kCell.x, 3 * kCell.y});
  grid.add<FitInside>();
  Ref<Game3_PaintNumbers> controller(game);
  auto choice = [&](int index, int pos, const std::string& picture) {
    const glm::vec2 at{(static_cast<float>(index % 4) - 1.5f) * kCell.x, (1 - static_cast<float>(index / 4)) * kCell.y};
    ui::panel(grid, "Frame" + std::to_string(index + 1), hex(0x9aa3ad), at, kThumb + glm::vec2(16)).raycastTarget = false;
    ui::button(grid, "Choice" + std::to_string(index + 1), picture, at, kThumb,
               [controller, pos] {
                 if (controller) controller->onClickAddMask(pos);
               })
        .object()
        .add<Focusable>();  // the pages are what the keys' highlight starts on
  };
  for (int k = 0; k < Game3_PaintNumbers::PAGES; ++k) choice(k, k, "paint/numbers_small/" + std::to_string(k + 1));
  choice(9, Game3_PaintNumbers::WHITE, "paint/card_white");
  choice(10, Game3_PaintNumbers::BLACK, "paint/card_black");
  choice(11, 9, "paint/card_random");
  ui::button(chooser, "btnClose", "paint/tools/close", {-40, -40}, {150, 150}, call(game, &Game3_PaintNumbers::onClickCloseMasks),
             ui::kTopRight);
  // The way home from the first frame, as in every game: the tools' own
  // button is under the chooser.
  ui::backButton(chooser);
  ui::spokenHelp(chooser, "help/paint");
  game.masksLayout = chooser;
  // Wide, four pictures to a row in three rows; tall, three to a row in four
  // rows spread over the height, grown as far as the width lets them (up to
  // 1.6 times).
  Ref<SceneObject> gridRef(grid);
  ui::onShape(grid, [gridRef](bool tall, glm::vec2 canvasSize) {
    if (!gridRef) return;
    constexpr int kChoices = 12;
    const int columns = tall ? 3 : 4, rows = kChoices / columns;
    const float grow = tall ? std::clamp(std::min((canvasSize.y - 400.0f) / (static_cast<float>(rows) * kCell.y),
                                                  (canvasSize.x - 80.0f) / (static_cast<float>(columns) * kCell.x)),
                                         1.0f, 1.6f)
                            : 1.0f;
    // Upright the rows spread out over the screen's height.
    const glm::vec2 cell =
        tall ? glm::vec2(kCell.x * grow, std::max(kCell.y * grow, (canvasSize.y - 420.0f) / static_cast<float>(rows))) : kCell;
    ui::place(*gridRef, ui::kCentre, {0, 0}, {static_cast<float>(columns) * cell.x, static_cast<float>(rows) * cell.y});
    for (int index = 0; index < kChoices; ++index) {
      const glm::vec2 at{(static_cast<float>(index % columns) - (static_cast<float>(columns) - 1) / 2.0f) * cell.x,
                         ((static_cast<float>(rows) - 1) / 2.0f - static_cast<float>(index / columns)) * cell.y};
      if (SceneObject* frame = gridRef->find("Frame" + std::to_string(index + 1)))
        ui::place(*frame, ui::kCentre, at, (kThumb + glm::vec2(16)) * grow);
      if (SceneObject* choice = gridRef->find("Choice" + std::to_string(index + 1)))
        ui::place(*choice, ui::kCentre, at, kThumb * grow);
    }
  });
}

void buildSavingOverlay(SceneObject& canvas, Game3_PaintNumbers& game) {
  SceneObject& overlay = layer(canvas, "loadingLayout");
  // Its first child is the message.
  Text& message = ui::text(overlay, "Text", "", {0, -230}, {1400, 160}, 90, kWhite);
  message.setOutline(6);
  message.setBestFit(true, 40);
  ui::image(overlay, "Picture", "paint/saving", {0, 60}, {320, 320}).raycastTarget = false;
  Ref<SceneObject> messageRef(message.object());
  ui::onShape(overlay, [messageRef](bool, glm::vec2 canvasSize) {
    if (messageRef) ui::place(*messageRef, ui::kCentre, {0, -230}, {std::min(1400.0f, canvasSize.x - 80.0f), 160});
  });
  game.loadingLayout = overlay;
}

}  // namespace

void buildGame3PaintNumbers(Scene& scene) {
  auto& game = room::open<Game3_PaintNumbers>(scene, room::Touches::None);
  SceneObject& canvas = game.object();
  for (int k = 0; k < Game3_PaintNumbers::PAGES; ++k)
    game.masksList[static_cast<size_t>(k)] = "paint/numbers/" + std::to_string(k + 1);
  room::sounds({
      {game.soundClick, "ui/click"},
      {game.soundTool, "paint/tool"},
      {game.soundNew, "paint/new"},
      {game.soundUndo, "paint/undo"},
      {game.soundShutter, "paint/shutter"},
      {game.soundSaved, "paint/saved"},
      {game.soundFailed, "paint/failed"},
  });

  // Behind the painting, seen where the painting's shape leaves room (after a resize).
  Image& back = ui::fill(canvas, "Background").add<Image>();
  back.setColor(rgba8(39, 170, 226));
  back.raycastTarget = false;
  game.background = back.object();
  SceneObject& board = ui::fill(canvas, "Board");
  SceneObject& painting = ui::node(board, "Painting", {0, 0}, {1920, 1080});
  painting.add<RawImage>();
  painting.add<PaintCanvas>();
  // The keys paint too: Space or Enter puts the brush down, the arrows draw, Space or Enter lifts it.
  painting.add<Focusable>().action = Focusable::Action::Steer;

  buildLabels(canvas, game);
  buildTools(canvas, game);
  buildSaveMenu(canvas, game);
  buildPalette(canvas, game);
  buildChooser(canvas, game);
  buildSavingOverlay(canvas, game);
}

}  // namespace game
