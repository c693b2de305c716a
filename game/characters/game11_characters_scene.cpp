// The character game's scene. The drums stand in the world, one above the
// other, seen from the front by a perspective camera fitted to them. On a wide
// screen they fill its height, each drum in its third of it, and the canvas
// over them holds the sample on the left, the star and the help button on the
// right and the back button; at 4:3 (the narrowest) these keep clear of the
// drums, and wider screens only add room at the sides. On a tall screen the
// sample, the star and the help button stand in a band above the drums, which
// fill the rest. The rows that touches choose are thirds of the drums' height
// on screen.

#include "game/characters/game11_characters_scene.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/characters/characters_help.h"
#include "game/characters/game11_characters.h"
#include "game/shared/colour_cues.h"
#include "game/shared/spoken_help.h"
#include "game/shared/room_build.h"
#include "game/shared/ui_build.h"
#include "game/shared/stage_build.h"

namespace game {

using namespace engine;

namespace {

// ---- the world, in world units ----
constexpr float kFaceWidth = 1.3f;  // a face, and the side of its square drum
constexpr float kFaceHeight = 1.0f;
constexpr float kRowStep = 1.1f;         // from one drum's centre to the next
constexpr float kCameraDistance = 6.0f;  // from the camera to the drums' axis
// A frame is a plain card (a picture would double the cost of a drawn frame in
// software) a little smaller than its side, so that the wooden core shows
// between the faces as their edges.
constexpr float kFrameShare = 0.92f;
constexpr float kPictureShare = 0.84f;  // the part's picture inside its frame
constexpr float kPictureLift = 0.004f;  // the picture stands that far before its frame

// ---- the canvas, in canvas units ----
constexpr float kSideX = 690;             // the sample's and the star's distance from the centre
constexpr glm::vec2 kPartSize{250, 192};  // a part in the sample (the faces' shape)
constexpr float kStarSize = 190;
constexpr float kHelpSize = 170;
constexpr float kHandSide = 200;

// The nine characters, in the order of their parts' pictures.
constexpr std::array kCharacters = {"pirate", "astronaut", "knight",      "chef", "clown",
                                    "robot",  "princess",  "firefighter", "diver"};
constexpr std::array kParts = {"head", "body", "legs"};

// The help colours of the four characters drawn, each with its name, whose
// shape goes with the colour wherever the help shows it.
struct HelpColour {
  uint32_t rgb;
  const char* name;
};
constexpr std::array kHelpColours = {HelpColour{0xf25c54, "red"}, HelpColour{0x3d8bfd, "blue"}, HelpColour{0x43c86b, "green"},
                                     HelpColour{0xffa630, "orange"}};
constexpr float kCueSide = 0.22f;  // a face's shape, in its frame's top right corner

// One drum: a wooden core under four faces, each a frame (a white card that
// the help tints) and a picture. Face f
// looks at the camera when the drum is turned by f quarters.
SceneObject& buildDrum(SceneObject& drums, int row, const MeshPtr& frameMesh, const MeshPtr& pictureMesh) {
  SceneObject& drum = drums.createChild("Row" + std::to_string(row));
  drum.transform().setLocalPosition({0, kRowStep * static_cast<float>(1 - row), 0});
  for (int f = 0; f < Game11_Characters::kFaces; ++f) {
    SceneObject& face = drum.createChild("Face" + std::to_string(f));
    const glm::quat turn = glm::angleAxis(glm::radians(-90.0f * static_cast<float>(f)), glm::vec3(0, 1, 0));
    face.transform().setLocalRotation(turn);
    face.transform().setLocalPosition(turn * glm::vec3(0, 0, -kFaceWidth / 2));
    SceneObject& frame = face.createChild("Frame");
    auto& frameRenderer = frame.add<MeshRenderer3D>(frameMesh);
    frameRenderer.layer = 1;
    SceneObject& picture = face.createChild("Picture");
    picture.transform().setLocalPosition({0, 0, -kPictureLift});
    picture.add<MeshRenderer3D>(pictureMesh).layer = 2;
    // The shape of the help's colour, shown with it.
    SceneObject& cue = face.createChild("Cue");
    cue.transform().setLocalPosition({(kFaceWidth * kFrameShare - kCueSide) / 2 - 0.02f,
                                      (kFaceHeight * kFrameShare - kCueSide) / 2 - 0.02f, -2 * kPictureLift});
    auto& cueRenderer = cue.add<MeshRenderer3D>(Mesh::quad({kCueSide, kCueSide}), kWhite);
    cueRenderer.layer = 3;
    cueRenderer.lit = false;
    cue.setActive(false);
  }
  SceneObject& core = drum.createChild("Core");
  core.add<MeshRenderer3D>(Mesh::box({kFaceWidth - 0.02f, kFaceHeight - 0.02f, kFaceWidth - 0.02f}), hex(0xb07a4a)).layer = 0;
  // The keys turn a drum by a swipe to the left across it: its next face.
  auto& turn = core.add<Focusable>();
  turn.action = Focusable::Action::Swipe;
  turn.stroke = {-0.2f, 0.0f};
  return drum;
}

// The tall margins are set by the canvas's arrangement, which knows the band
// above the drums.
constexpr room::View kView{.position = {0, 0, -kCameraDistance},
                           .perspective = true,
                           .background = hex(0xbfe8ff),
                           .wide = {.top = 0.0f, .bottom = 0.0f, .left = 0.0f, .right = 0.0f},
                           .tall = {.top = 0.0f, .bottom = 0.0f, .left = 0.0f, .right = 0.0f}};

void buildWorld(Scene& scene, CameraFit& fit, Game11_Characters& game) {
  // The front faces from the top drum's top to the bottom one's bottom, and
  // a turning drum's corners at the sides.
  const float top = 1.5f * kRowStep, corner = kFaceWidth / std::sqrt(2.0f);
  for (float y : {-top, top}) {
    for (float x : {-1.0f, 1.0f}) {
      fit.bounds.push_back({x * kFaceWidth / 2, y, -kFaceWidth / 2});
      fit.bounds.push_back({x * corner, 0.0f, 0.0f});
    }
  }
  fit.slide = true;
  game.faceDepth = kFaceWidth / 2;

  // The sun stands behind the camera: a face turned to the child is fully lit,
  // a face turning away darkens.
  Light3D& light = stage::sun(scene, {0.0f, -std::sin(glm::radians(12.0f)), std::cos(glm::radians(12.0f))});
  light.ambient = 0.4f;
  light.intensity = 0.6f;

  SceneObject& drums = scene.create("Drums");
  const MeshPtr frameMesh = Mesh::quad({kFaceWidth * kFrameShare, kFaceHeight * kFrameShare}, 4, 3);
  const MeshPtr pictureMesh = Mesh::quad({kFaceWidth * kPictureShare, kFaceHeight * kPictureShare}, 4, 3);
  for (int r = 0; r < Game11_Characters::kRows; ++r)
    game.zones[static_cast<size_t>(r)] = buildDrum(drums, r, frameMesh, pictureMesh);
}

// The sample: a card with the target's three parts, one above the other, and
// its edge for the help's colour.
void buildSample(SceneObject& canvas, Game11_Characters& game) {
  Image& card = ui::image(canvas, "mostra", "characters/card", {-kSideX, 0}, {kPartSize.x + 60, 3 * kPartSize.y + 70});
  card.raycastTarget = false;
  for (int p = 0; p < 3; ++p) {
    Image& part =
        ui::image(card.object(), "Part" + std::to_string(p), "", {0, kPartSize.y * static_cast<float>(1 - p)}, kPartSize);
    part.raycastTarget = false;
  }
  // The card's edge in white, tinted by the help with the colour of the character to build.
  Image& frame = ui::image(card.object(), "Frame", "characters/card_frame", {0, 0}, card.object().get<RectTransform>()->size());
  frame.raycastTarget = false;
  // The colour's shape, in the frame's top right corner.
  const glm::vec2 cardSize = card.object().get<RectTransform>()->size();
  ui::image(frame.object(), "Cue", "", cardSize / 2.0f - glm::vec2(62, 62), {96, 96}).raycastTarget = false;
  frame.object().setActive(false);
  game.mostra = card.object();
}

// The star that fills from the bottom over its faint shape, and the help button under it.
void buildSide(SceneObject& canvas, Game11_Characters& game) {
  Image& empty = ui::image(canvas, "Progress", "ui/star", {kSideX, 170}, {kStarSize, kStarSize});
  empty.setColor(hex(0x2a4a6b, 0.22f));
  empty.raycastTarget = false;
  Image& star = ui::image(empty.object(), "marcador", "ui/star", {0, 0}, {kStarSize, kStarSize});
  star.setFilled(FillMethod::Vertical, 0);
  star.setFillAmount(0);
  star.raycastTarget = false;
  game.marcador = star;

  Ref<Game11_Characters> controller(game);
  ui::button(canvas, "Help", "characters/help", {kSideX, -170}, {kHelpSize, kHelpSize}, [controller] {
    if (Game11_Characters* g = controller.get()) g->ClickHelp();
  });
}

// Wide: the sample at the left, the star over the help button at the right,
// halfway up. Tall: all three in a band at the top, the sample in the middle,
// and the drums' camera keeps that band clear.
void arrangeForShape(SceneObject& canvas, CameraFit& drumsFit) {
  SceneObject& holder = ui::fill(canvas, "ShapeArrangement");
  Ref<SceneObject> sample(*canvas.find("mostra")), star(*canvas.find("Progress")), help(*canvas.find("Help"));
  Ref<CameraFit> fit(drumsFit);
  ui::onShape(holder, [sample, star, help, fit](bool tall, glm::vec2 canvasSize) {
    if (!sample || !star || !help) return;
    const glm::vec2 card{kPartSize.x + 60, 3 * kPartSize.y + 70};
    if (!tall) {
      ui::place(*sample, ui::kCentre, {-kSideX, 0}, card);
      ui::place(*star, ui::kCentre, {kSideX, 170}, {kStarSize, kStarSize});
      ui::place(*help, ui::kCentre, {kSideX, -170}, {kHelpSize, kHelpSize});
      return;
    }
    constexpr float kEdge = 40;
    // Pivots stay at the centres, where the sample's parts are placed from.
    constexpr ui::Anchor kTopMiddle{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}};
    const float middle = -kEdge - card.y / 2;
    ui::place(*sample, kTopMiddle, {0, middle}, card);
    ui::place(*star, kTopMiddle, {card.x / 2 + 60 + kStarSize / 2, middle}, {kStarSize, kStarSize});
    ui::place(*help, kTopMiddle, {-(card.x / 2 + 60 + kHelpSize / 2), middle}, {kHelpSize, kHelpSize});
    if (CameraFit* f = fit.get()) {
      f->tall.top = (card.y + 2 * kEdge) / canvasSize.y;
      f->tall.bottom = 0.02f;
      f->fit();
    }
  });
}

// The opening help: a hand swiping the middle drum, over the drums, taking no
// taps, and its spoken sentence.
SceneObject& buildOpeningHelp(SceneObject& canvas, Game11_Characters& game) {
  SceneObject& help = room::tapAwayHelp(canvas);
  auto& helper = help.add<CharactersHelp>();
  helper.game = game;
  helper.hand = room::helpHand(help, "characters/hand", {0, 0}, {kHandSide, kHandSide}).object();
  ui::spokenHelp(help, "help/characters", true);
  return help;
}

}  // namespace

void buildGame11Characters(Scene& scene) {
  auto [game, camera, drumsFit] = room::openWorld<Game11_Characters>(scene, kView);
  buildWorld(scene, drumsFit, game);
  SceneObject& canvas = ui::canvas(scene);
  buildSample(canvas, game);
  buildSide(canvas, game);
  arrangeForShape(canvas, drumsFit);
  game.INIT_HELP = buildOpeningHelp(canvas, game);

  for (const char* character : kCharacters)
    for (const char* part : kParts)
      game.textureSprites.push_back(Resources::sprite(std::string("characters/") + character + "_" + part));
  for (size_t k = 0; k < kHelpColours.size(); ++k) {
    game.listColors[k] = hex(kHelpColours[k].rgb);
    game.listCues[k] = cues::pictureOf(kHelpColours[k].name);
  }

  room::sounds({
      {game.soundChange, "characters/swipe"},
      {game.soundGiro, "characters/tick"},
      {game.soundFinalGiro, "characters/stop"},
      {game.soundAcierto, "characters/right"},
      {game.soundComplet, "characters/complete"},
      {game.soundHelp, "characters/colours"},
  });

  game.WinLayer = room::close(canvas);
}

}  // namespace game
