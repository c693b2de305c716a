// The shapes puzzle's scene, on the 1920×1080 reference layout with (0, 0) at
// the screen's centre. The slots of every level lie within about ±700 × ±515
// canvas units of the picture's centre, so the pieces wait in a tray along
// the right edge (upright: under the picture), outside every slot's drop
// zone; the second batch waits off screen beyond the right edge and slides
// in from there.

#include "game/shapes/game5_shapes_scene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/shapes/game5_shapes.h"
#include "game/shapes/shapes_pieces.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPieceSize = 160.0f;  // slots, shadows and pieces alike
constexpr float kTrayInset = 120.0f;  // piece centres from the right edge
constexpr float kTrayWidth = kPieceSize + 40.0f;
constexpr float kWaitingBeyond = 220.0f;  // the second batch, past the right edge
constexpr float kPlaceY[4] = {360.0f, 120.0f, -120.0f, -360.0f};
constexpr ui::Anchor kRightMiddle{{1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}};
constexpr float kTopRoom = 230.0f;        // upright, the picture's top under the corner buttons
constexpr float kTallPieceMost = 250.0f;  // upright, the pieces grow up to this

// Wide, the picture covers the screen with the tray along the right edge.
// Tall, the picture stands whole across the top (under the back button), its
// places and shadows with it, and the tray below it holds the four pieces in
// two rows, grown into the room the picture leaves. A turn in the middle of
// play moves the resting pieces and their homes along, and the pieces that
// slide in go to the new homes. Places are anchored to the right edge's
// middle, as the pieces are.
void arrangeForShape(SceneObject& canvas, SceneObject& zone, Game5_Shapes& game) {
  std::array<glm::vec2, 4> wide{};
  for (size_t k = 0; k < 4; ++k) wide[k] = {-kTrayInset, kPlaceY[k]};
  auto shownPlaces = std::make_shared<std::array<glm::vec2, 4>>(wide);
  Ref<SceneObject> tray(*zone.find("Tray")), picture(*canvas.find("levelImage")), slots(*zone.find("listOptions")),
      shadows(*canvas.find("zonaObjectesSombra")), pieces(*canvas.find("listTouch"));
  Ref<Game5_Shapes> controller(game);
  ui::onShape(*zone.find("Tray"), [=](bool isTall, glm::vec2 canvasSize) {
    if (!tray || !picture || !slots || !shadows || !pieces) return;
    std::array<glm::vec2, 4> places = wide;
    float pieceSize = kPieceSize;
    if (isTall) {
      // The picture whole across the width, under the corner buttons.
      const float scale = canvasSize.x / 1920.0f;
      const glm::vec2 shown{canvasSize.x, 1080.0f * scale};
      const float pictureY = canvasSize.y / 2 - kTopRoom - shown.y / 2;
      picture->get<AspectCover>()->setEnabled(false);
      ui::place(*picture, ui::kCentre, {0, pictureY}, shown);
      ui::place(*slots, ui::kCentre, {0, pictureY}, {1920, 1080});
      slots->transform().setLocalScale({scale, scale, 1});
      ui::place(*shadows, ui::kCentre, glm::vec2{10, -12} * scale + glm::vec2{0, pictureY}, {1920, 1080});
      shadows->transform().setLocalScale({scale, scale, 1});
      // The tray fills the room under the picture; the pieces grow with it.
      const float top = pictureY - shown.y / 2 - 30.0f, bottom = -canvasSize.y / 2 + 40.0f;
      const float room = std::min(top - bottom, canvasSize.x - 80.0f);
      pieceSize = std::clamp((room - 40.0f) / 2 - 60.0f, kPieceSize, kTallPieceMost);
      const float step = pieceSize + 60.0f, trayY = (top + bottom) / 2;
      for (size_t k = 0; k < 4; ++k) {
        const float col = k % 2 == 0 ? -0.5f : 0.5f, row = k < 2 ? 0.5f : -0.5f;
        places[k] = {-canvasSize.x / 2 + col * step, trayY + row * step};
      }
      ui::place(*tray, kRightMiddle, {-canvasSize.x / 2, trayY}, glm::vec2(2 * step + 40.0f));
      tray->get<Image>()->setSprite(Resources::sprite("shapes/tray_square"));
    } else {
      auto* cover = picture->get<AspectCover>();
      cover->setEnabled(true);
      cover->fit();
      ui::place(*slots, ui::kStretch, {0, 0}, {0, 0});
      slots->transform().setLocalScale({1, 1, 1});
      ui::place(*shadows, ui::kStretch, {10, -12}, {0, 0});
      shadows->transform().setLocalScale({1, 1, 1});
      ui::place(*tray, kRightMiddle, {-kTrayInset, 0}, {kTrayWidth, 1000});
      tray->get<Image>()->setSprite(Resources::sprite("shapes/tray"));
    }
    for (size_t k = 0; k < pieces->childCount(); ++k) {
      if (auto* rt = pieces->child(k)->get<RectTransform>()) rt->setSizeDelta(glm::vec2(pieceSize));
    }
    if (*shownPlaces != places) {
      if (Game5_Shapes* g = controller.get()) g->movePlaces(*shownPlaces, places);
      *shownPlaces = places;
    }
  });
}

}  // namespace

void buildGame5Shapes(Scene& scene) {
  auto& game = room::open<Game5_Shapes>(scene);
  SceneObject& canvas = game.object();
  game.audioSource = canvas.get<AudioSource>();

  // Wide, the level picture covers the whole screen whatever its shape, cut
  // at the sides or the top and bottom; the slots lie in its middle
  // 1920×1080, which every wide screen shows whole. Upright it stands whole
  // over a plain backdrop.
  ui::panel(canvas, "Backdrop", hex(0xf3e6cc), {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;
  Image& levelImage = ui::image(canvas, "levelImage", "", {0, 0}, {1920, 1080});
  levelImage.object().add<AspectCover>().aspect = 1920.0f / 1080.0f;
  game.levelImage = levelImage;

  // Shadows a little below and to the right of their slots.
  SceneObject& shadows = ui::node(canvas, "zonaObjectesSombra", {10, -12}, {0, 0}, ui::kStretch);
  SceneObject& zone = ui::fill(canvas, "zonaObjectes");
  // The pieces' tray, along the right edge under the waiting pieces.
  ui::image(zone, "Tray", "shapes/tray", {-kTrayInset, 0}, {kTrayWidth, 1000}, kRightMiddle).raycastTarget = false;
  SceneObject& options = ui::fill(zone, "listOptions");
  const SpritePtr emptyCover = Resources::sprite("shapes/slot_empty");
  for (int i = 0; i < 9; ++i) {
    ui::rawImage(shadows, "Sombra" + std::to_string(i), "", {0, 0}, {kPieceSize, kPieceSize}).setColor(hex(0x3a2a10, 0.3f));
    RawImage& slot = ui::rawImage(options, "Slot" + std::to_string(i), "", {0, 0}, {kPieceSize, kPieceSize});
    slot.raycastTarget = false;
    slot.object().add<Focusable>().action = Focusable::Action::Target;
    SceneObject& mask = slot.object().createChild("Mask");
    mask.add<SlotMask>().cover = emptyCover;
    // A filled place stays gently faded until the whole picture is done.
    // Rounded like the tiles: a square veil would show a pale edge past their corners.
    Image& veil = ui::image(slot.object(), "Veil", "shapes/veil", {0, 0}, {0, 0}, ui::kStretch);
    veil.setColor(hex(0xffffff, Game5_Shapes::kVeilAlpha));
    veil.raycastTarget = false;
    veil.object().setActive(false);
  }
  game.zonaObjectesSombra = shadows;
  game.zonaObjectes = zone;
  game.listOptions = options;

  // The pieces: 0..3 at the four starting places, 4..7 waiting.
  SceneObject& pieces = ui::fill(canvas, "listTouch");
  for (int k = 0; k < 8; ++k) {
    const float x = k < 4 ? -kTrayInset : kWaitingBeyond;
    RawImage& piece =
        ui::rawImage(pieces, "Pieza" + std::to_string(k), "", {x, kPlaceY[k % 4]}, {kPieceSize, kPieceSize}, kRightMiddle);
    piece.object().add<Focusable>().action = Focusable::Action::Drag;
  }
  game.listTouch = pieces;
  arrangeForShape(canvas, zone, game);

  // The opening help: a hand carrying a copy of the first piece to its slot.
  SceneObject& help = room::tapAwayHelp(canvas);
  auto& helper = help.add<ShapesHelp>();
  helper.listTouch = pieces;
  helper.listOptions = options;
  RawImage& ghost = ui::rawImage(help, "Ghost", "", {0, 0}, {kPieceSize, kPieceSize});
  ghost.raycastTarget = false;
  helper.ghost = ghost;
  Image& hand = room::helpHand(help, "shapes/hand", {0, 0}, {150, 150});
  helper.hand = hand.object();
  ui::spokenHelp(help, "help/shapes", true);
  game.INIT_HELP = help;

  game.WinLayer = room::close(canvas);

  room::sounds({
      {game.soundTouch, "shapes/touch"},
      {game.soundIn, "shapes/in"},
      {game.soundError, "shapes/error"},
      {game.soundAcierto, "shapes/right"},
      {game.soundComplete, "shapes/complete"},
      {game.soundPop, "shapes/pop"},
  });
}

}  // namespace game
