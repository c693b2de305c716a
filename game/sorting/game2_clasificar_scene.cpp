#include "game/sorting/game2_clasificar_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/sorting/drag_hint.h"
#include "game/sorting/game2_clasificar.h"

namespace game {

using namespace engine;

namespace {
// Layout in canvas units on the 1920×1080 reference.
constexpr float kBinSize = 480;
constexpr float kBinsUp = 280;                          // bin centres above the bottom edge
constexpr float kBinAnchorX[3] = {0.18f, 0.5f, 0.82f};  // fractions of the width: fits 16:9 and 4:3
constexpr float kPictureSize = 320;
constexpr glm::vec2 kPresentation{0, 250};
constexpr glm::vec2 kWaiting{0, 1000};  // above the reference's top edge: pictures drop in from the sky
constexpr int kPictures = 8;
constexpr int kSlots = 8;
constexpr float kSlotSize = 96;  // a picture shrunk to 0.3
constexpr float kHelpSize = 180;

// A bin: a big card with the bin picture (the child "Image") over a soft
// shadow (the bin's own image, the same picture darkened) and a halo (the
// child "Glow", on while a dragged picture is over the bin), and eight slots in
// two rows on the card's lower part where sorted pictures come to rest.
void buildBin(SceneObject& bins, int number, Color rest, Color glowColour) {
  const float ax = kBinAnchorX[number - 1];
  const ui::Anchor anchor{{ax, 0}, {ax, 0}, {0.5f, 0.5f}};
  Image& shadow = ui::image(bins, std::to_string(number), "", {0, kBinsUp}, {kBinSize, kBinSize}, anchor);
  shadow.setColor(rest);
  SceneObject& bin = shadow.object();
  // The halo shown while a dragged picture is over the bin: the bin's picture, larger and warmly tinted.
  Image& glow = ui::image(bin, "Glow", "", {-8, 10}, glm::vec2(kBinSize + 70));
  glow.raycastTarget = false;
  glow.setColor(glowColour);
  glow.object().setActive(false);
  ui::image(bin, "Image", "", {-8, 10}, {kBinSize, kBinSize}).raycastTarget = false;
  bin.add<Focusable>().action = Focusable::Action::Target;
  SceneObject& slots = ui::fill(bin, "positions");
  for (int s = 0; s < kSlots; ++s) {
    const float x = -173.0f + 110.0f * static_cast<float>(s % 4);
    const float y = s < 4 ? -95.0f : -180.0f;
    ui::node(slots, std::to_string(s + 1), {x, y}, {kSlotSize, kSlotSize});
  }
}

// Wide, the bins stand in a row along the bottom under the presented
// picture. Upright they stand in a column down the right side, as big as
// wide, the picture presented on the left beside the middle one, so every
// drag is about half the screen's width.
void arrangeForShape(SceneObject& bins, SceneObject& presentation) {
  Ref<SceneObject> binsRef(bins), at(presentation);
  ui::onShape(bins, [binsRef, at](bool tall, glm::vec2 canvasSize) {
    if (!binsRef || !at) return;
    // Under the bar and the help button at the top, over the bottom edge.
    const float top = canvasSize.y / 2 - 240.0f - kBinSize / 2, bottom = -canvasSize.y / 2 + 40.0f + kBinSize / 2;
    const float column = canvasSize.x / 2 - 20.0f - kBinSize / 2;
    const float middle = (top + bottom) / 2;
    for (int b = 0; b < 3; ++b) {
      SceneObject* bin = binsRef->find(std::to_string(b + 1));
      if (!bin) continue;
      const float ax = kBinAnchorX[b];
      if (tall) {
        const float y = b == 0 ? top : b == 1 ? middle : bottom;
        ui::place(*bin, ui::kCentre, {column, y}, {kBinSize, kBinSize});
      } else {
        ui::place(*bin, {{ax, 0}, {ax, 0}, {0.5f, 0.5f}}, {0, kBinsUp}, {kBinSize, kBinSize});
      }
    }
    const glm::vec2 presented = tall ? glm::vec2{-canvasSize.x / 2 + 40.0f + kPictureSize / 2, middle} : kPresentation;
    ui::place(*at, ui::kCentre, presented, {kPictureSize, kPictureSize});
  });
}

// The opening help: the screen dimmed, and a hand dragging the first picture
// along a dotted arrow into its bin.
SceneObject& buildOpeningHelp(SceneObject& canvas, Game2_Clasificar& game) {
  SceneObject& help = room::tapAwayHelp(canvas);
  ui::spokenHelp(help, "help/sorting", true);
  ui::panel(help, "Dim", hex(0x1b2a4a, 0.38f), {0, 0}, {0, 0}, ui::kStretch);
  SceneObject& arrow = ui::node(help, "Way", {0, 0}, {0, 0});
  for (int d = 1; d <= 5; ++d) ui::image(arrow, "Dot" + std::to_string(d), "sorting/dot", {0, 0}, {56, 56});
  ui::image(arrow, "Head", "sorting/arrow_head", {0, 0}, {150, 131});
  SceneObject& hand = ui::node(help, "Hand", kPresentation, {kPictureSize, kPictureSize});
  Image& card = ui::image(hand, "Card", "", {0, 0}, {kPictureSize, kPictureSize});
  card.setColor(hex(0xffffff, 0.92f));
  // The fingertip of the hand picture sits on the card's centre.
  ui::image(hand, "Finger", "sorting/hand", {30, -95}, {220, 220});
  auto& hint = help.add<DragHint>();
  hint.hand = hand;
  hint.card = card;
  hint.arrow = arrow;
  hint.listTouch = game.listTouch;
  hint.listOptions = game.listOptions;
  hint.posIniObject = game.posIniObject;
  return help;
}
}  // namespace

void buildGame2Clasificar(Scene& scene) {
  auto& game = room::open<Game2_Clasificar>(scene);
  SceneObject& canvas = game.object();
  room::sounds({
      {game.soundTouch, "sorting/touch"},
      {game.soundAcierto, "sorting/right"},
      {game.soundError, "sorting/wrong"},
      {game.soundIn, "sorting/in"},
      {game.soundComplete, "sorting/complete"},
      {game.soundHelp, "sorting/hint"},
  });

  // 16:9, covering the screen whatever its shape (its edges cut where the screen is narrower or wider).
  Image& background = ui::image(canvas, "Background", "sorting/background", {0, 0}, {1920, 1080});
  background.raycastTarget = false;
  background.object().add<AspectCover>().aspect = 1920.0f / 1080.0f;

  SceneObject& bins = ui::fill(canvas, "listOptions");
  for (int b = 1; b <= 3; ++b) buildBin(bins, b, game.binRestColour, game.binLitColour);
  game.listOptions = bins;

  game.posIniObject = ui::node(canvas, "posIniObject", kPresentation, {kPictureSize, kPictureSize});
  arrangeForShape(bins, *game.posIniObject);

  SceneObject& pictures = ui::fill(canvas, "listTouch");
  for (int p = 1; p <= kPictures; ++p) {
    Image& picture = ui::image(pictures, "Picture" + std::to_string(p), "", kWaiting, {kPictureSize, kPictureSize});
    picture.object().add<Focusable>().action = Focusable::Action::Drag;
  }
  game.listTouch = pictures;
  // The pile waits above the canvas's top edge at every shape: a tall canvas
  // reaches past the reference, so the pile is moved up with it on each fit.
  // A picture still at the pile's place is one still waiting.
  auto pileAt = std::make_shared<float>(kWaiting.y);
  Ref<SceneObject> pile(pictures);
  ui::onShape(pictures, [pile, pileAt](bool, glm::vec2 canvasSize) {
    if (!pile) return;
    const float above = std::max(kWaiting.y, canvasSize.y / 2 + kPictureSize);
    for (size_t i = 0; i < pile->childCount(); ++i) {
      auto* rect = pile->child(i)->get<RectTransform>();
      if (rect && std::abs(rect->anchoredPosition().y - *pileAt) < 1.0f) rect->setAnchoredPosition({kWaiting.x, above});
    }
    *pileAt = above;
  });

  game.marcador = ui::progressBar(canvas, "sorting");

  const glm::vec2 shown{-40, -40}, hidden{kHelpSize + 80, -40};
  game.posStartHelp = ui::node(canvas, "posStartHelp", hidden, {kHelpSize, kHelpSize}, ui::kTopRight);
  game.posEndHelp = ui::node(canvas, "posEndHelp", shown, {kHelpSize, kHelpSize}, ui::kTopRight);
  Ref<Game2_Clasificar> controller(game);
  Button& help = ui::button(
      canvas, "btnHelp", "sorting/help", hidden, {kHelpSize, kHelpSize},
      [controller] {
        if (Game2_Clasificar* g = controller.get()) g->ApplyHelp();
      },
      ui::kTopRight);
  help.setInteractable(false);
  game.btnHelp = help.object();
  // Hidden past the screen's very edge, shown clear of a notch; after a turn
  // the button goes to the new place of the one it is at.
  game.posStartHelp->require<RectTransform>()->setClearOfNotches(false);
  Ref<SceneObject> button(help.object()), start(game.posStartHelp.get()), end(game.posEndHelp.get());
  ui::onShape(help.object(), [button, start, end](bool, glm::vec2) {
    SceneObject* b = button.get();
    SceneObject* at = b && b->require<Button>()->interactable() ? end.get() : start.get();
    if (b && at) b->transform().setPosition(at->transform().position());
  });

  // The back button stands above the opening help's dimmed screen, so that it
  // works at once (any other touch only takes the help away).
  game.INIT_HELP = buildOpeningHelp(canvas, game);
  game.WinLayer = room::close(canvas);
}

}  // namespace game
