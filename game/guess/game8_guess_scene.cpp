// The guess game's scene, on the 1920×1080 reference layout. The hidden
// picture stands left of the middle and the four option cards right of it,
// both placed at fractions of the screen's width, so that they keep apart from
// 4:3 to beyond 21:9; each block is at most 700 units tall, which even a
// 3:1 screen (825 units) holds. The star sits in the top-right corner, the
// back button in the top-left one.

#include "game/guess/game8_guess_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/guess/game8_guess.h"

namespace game {

using namespace engine;

namespace {

constexpr int kGrid = 5;          // tiles a side: 25 cover tiles
constexpr float kTileSize = 128;  // the picture is kGrid tiles wide
constexpr float kPictureSide = kGrid * kTileSize;
constexpr float kFrameSide = kPictureSide + 60;
constexpr float kPictureAnchorX = 0.29f;  // fractions of the screen's width
constexpr float kOptionsAnchorX = 0.71f;
constexpr int kOptions = 4;
constexpr float kCardSize = 290;
constexpr float kCardStep = 320;
constexpr float kOptionPictureSize = 220;
constexpr float kStarSize = 180;

// The pictures the game draws from: pictures of the three picture sets, none
// like another (no sheep beside the goat, no tiger beside the lion), made for
// this game as large as the hidden picture is drawn.
constexpr std::array kPictures = {
    "guess/animals_1_01",  // cow
    "guess/animals_1_02",  // pig
    "guess/animals_1_07",  // duck
    "guess/animals_1_09",  // dog
    "guess/animals_2_01",  // monkey
    "guess/animals_2_02",  // elephant
    "guess/animals_2_03",  // lion
    "guess/animals_2_05",  // giraffe
    "guess/animals_2_07",  // parrot
    "guess/animals_2_08",  // snake
    "guess/animals_3_02",  // octopus
    "guess/animals_3_03",  // whale
    "guess/animals_3_06",  // crab
    "guess/casa_1_03",     // teapot
    "guess/casa_1_08",     // bread
    "guess/casa_1_09",     // egg
    "guess/casa_2_04",     // toothbrush
    "guess/casa_3_02",     // teddy bear
    "guess/casa_3_03",     // alarm clock
    "guess/casa_3_05",     // socks
    "guess/casa_3_09",     // moon
    "guess/llocs_1_01",    // taxi
    "guess/llocs_1_03",    // traffic light
    "guess/llocs_1_05",    // fire engine
    "guess/llocs_2_01",    // shell
    "guess/llocs_2_07",    // sailing boat
    "guess/llocs_2_09",    // palm tree
    "guess/llocs_3_02",    // snowman
    "guess/llocs_3_03",    // fir tree
    "guess/llocs_3_04",    // tent
};

// The hidden picture in its frame, under a grid of tiles in two blues.
void buildPicture(SceneObject& canvas, Game8_Guess& game) {
  const ui::Anchor at{{kPictureAnchorX, 0.5f}, {kPictureAnchorX, 0.5f}, {0.5f, 0.5f}};
  SceneObject& frame = ui::image(canvas, "Picture", "guess/frame", {0, 0}, {kFrameSide, kFrameSide}, at).object();
  game.panelImagen = ui::rawImage(frame, "panelImagen", "", {0, 0}, {kPictureSide, kPictureSide});
  game.panelImagen->raycastTarget = false;

  SceneObject& tiles = ui::node(frame, "Tiles", {0, 0}, {kPictureSide, kPictureSide});
  const TexturePtr shades[2] = {Resources::texture("guess/tile_dark"), Resources::texture("guess/tile_light")};
  for (int row = 0; row < kGrid; ++row) {
    for (int col = 0; col < kGrid; ++col) {
      const glm::vec2 pos{(static_cast<float>(col) - (kGrid - 1) / 2.0f) * kTileSize,
                          ((kGrid - 1) / 2.0f - static_cast<float>(row)) * kTileSize};
      const std::string name = "Tile" + std::to_string(row * kGrid + col);
      RawImage& cover = ui::rawImage(tiles, name, "", pos, {kTileSize, kTileSize});
      cover.setTexture(shades[(row + col) % 2]);
      cover.raycastTarget = false;
      game.panelArrayDestapar.emplace_back(cover.object());
    }
  }
}

// Four cards in two rows; each is a button whose card changes colour and
// whose picture is one of the options.
void buildOptions(SceneObject& canvas, Game8_Guess& game) {
  const ui::Anchor at{{kOptionsAnchorX, 0.5f}, {kOptionsAnchorX, 0.5f}, {0.5f, 0.5f}};
  SceneObject& options = ui::node(canvas, "Options", {0, 0}, glm::vec2(kCardStep + kCardSize), at);
  const TexturePtr card = Resources::texture("guess/card");
  Ref<Game8_Guess> controller(game);
  for (int n = 0; n < kOptions; ++n) {
    const glm::vec2 pos{(n % 2 == 0 ? -0.5f : 0.5f) * kCardStep, (n < 2 ? 0.5f : -0.5f) * kCardStep};
    RawImage& background = ui::rawImage(options, "Option" + std::to_string(n), "", pos, {kCardSize, kCardSize});
    background.setTexture(card);
    background.object().add<Button>().addOnClick([controller, n] {
      if (Game8_Guess* g = controller.get()) g->clickImage(n);
    });
    background.object().add<Focusable>();  // a card to play with: the keys' highlight starts on the cards
    RawImage& picture = ui::rawImage(background.object(), "Picture", "", {0, 0}, {kOptionPictureSize, kOptionPictureSize});
    picture.raycastTarget = false;
    game.backgroundOptions.emplace_back(background);
    game.arrayOptions.emplace_back(picture);
  }
}

// Wide, the picture on the left and the four cards on the right; tall, the
// picture above the cards, both grown as far as the screen lets them.
void arrangeForShape(SceneObject& canvas) {
  Ref<SceneObject> picture(*canvas.find("Picture")), options(*canvas.find("Options"));
  ui::onShape(*canvas.find("Picture"), [picture, options](bool tall, glm::vec2 canvasSize) {
    if (!picture || !options) return;
    const glm::vec2 optionsSize(kCardStep + kCardSize);
    if (!tall) {
      ui::place(*picture, {{kPictureAnchorX, 0.5f}, {kPictureAnchorX, 0.5f}, {0.5f, 0.5f}}, {0, 0}, glm::vec2(kFrameSide));
      ui::place(*options, {{kOptionsAnchorX, 0.5f}, {kOptionsAnchorX, 0.5f}, {0.5f, 0.5f}}, {0, 0}, optionsSize);
      picture->transform().setLocalScale(glm::vec3(1.0f));
      options->transform().setLocalScale(glm::vec3(1.0f));
      return;
    }
    // Under the back button and the star, the picture and then the cards.
    constexpr float kTop = 260, kGap = 80, kBottom = 80;
    const float grow = std::clamp(
        std::min((canvasSize.y - kTop - kGap - kBottom) / (kFrameSide + optionsSize.y), (canvasSize.x - 120) / kFrameSide), 1.0f,
        2.2f);
    const float total = (kFrameSide + optionsSize.y) * grow + kGap;
    const float top = std::min(canvasSize.y / 2 - kTop, total / 2);
    ui::place(*picture, ui::kCentre, {0, top - kFrameSide * grow / 2}, glm::vec2(kFrameSide));
    ui::place(*options, ui::kCentre, {0, top - kFrameSide * grow - kGap - optionsSize.y * grow / 2}, optionsSize);
    picture->transform().setLocalScale({grow, grow, 1.0f});
    options->transform().setLocalScale({grow, grow, 1.0f});
  });
}

// The star that fills from the bottom, over its own faint shape.
void buildProgress(SceneObject& canvas, Game8_Guess& game) {
  Image& empty = ui::image(canvas, "Progress", "ui/star", {-40, -40}, {kStarSize, kStarSize}, ui::kTopRight);
  empty.setColor(hex(0x3b2a6b, 0.22f));
  empty.raycastTarget = false;
  Image& star = ui::image(empty.object(), "progress_brain", "ui/star", {0, 0}, {kStarSize, kStarSize});
  star.setFilled(FillMethod::Vertical, 0);
  star.setFillAmount(0);
  star.raycastTarget = false;
  game.progress_brain = star;
}

}  // namespace

void buildGame8Guess(Scene& scene) {
  auto& game = room::open<Game8_Guess>(scene, room::Touches::None);
  SceneObject& canvas = game.object();

  // A soft lilac sky stretched over any screen.
  ui::image(canvas, "Background", "guess/background", {0, 0}, {0, 0}, ui::kStretch).raycastTarget = false;

  buildPicture(canvas, game);
  buildOptions(canvas, game);
  arrangeForShape(canvas);
  buildProgress(canvas, game);
  // Each round shows a few of them: the first frame waits only for those.
  for (const char* path : kPictures) game.arrayImages.push_back(Resources::spare(path));

  room::sounds({
      {game.soundAcierto, "guess/right"},
      {game.soundFallo, "guess/wrong"},
      {game.soundWinIni, "guess/win"},
      {game.soundCorrectStep, "guess/tick"},
  });

  // A first visit says what to do; the first touch stops it.
  ui::spokenHelp(canvas, "help/guess", true);
  game.WinLayer = room::close(canvas);
}

}  // namespace game
