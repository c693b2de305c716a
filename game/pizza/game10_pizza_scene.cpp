// The pizza builder's scene, on the 1920×1080 reference layout with (0, 0) at
// the screen's centre. Everything the child plays with lies within ±710 × ±400
// canvas units of the centre, inside the reference rectangle that every screen
// shows whole; the signs hang from the top edge and the back button sits in
// the top-left corner. The pizza sits in the middle, a little low, with two
// starting places on each side of it; the pieces still to come wait far beyond
// the side edges (3000 units out, past the edge of screens up to 5:1) and
// slide in.

#include "game/pizza/game10_pizza_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/pizza/game10_pizza.h"
#include "game/pizza/pizza_clips.h"
#include "game/pizza/pizza_pieces.h"
#include "game/pizza/pizza_steps.h"
#include "game/pizza/sign_dots.h"

namespace game {

using namespace engine;
using pizza::Phase;
using pizza::row;

namespace {

constexpr glm::vec2 kPizzaAt{0, -90};
constexpr float kPlateSide = 540;  // the plate, the bites and the drop zone's rect
constexpr float kDoughSide = 470;
constexpr float kToppingSide = 84;
constexpr float kToppingsRadius = 145;  // the toppings lie on the cheese, within this of the centre
constexpr float kWheelSide = 120;
constexpr float kPieceSide = 210;
constexpr float kBoardSide = 250;
constexpr std::array<glm::vec2, 4> kPlaces = {{{-600, 60}, {-600, -240}, {600, 60}, {600, -240}}};
constexpr float kWaitingX = 3000;  // beyond the side edges
constexpr glm::vec2 kSignSize{170, 196};
constexpr float kSignStep = 190;
constexpr float kSignTop = -24;
constexpr float kHelpHandSide = 150;

constexpr std::array<const char*, 8> kToppings = {"pizza/toppings/mushroom", "pizza/toppings/olive",  "pizza/toppings/pepperoni",
                                                  "pizza/toppings/pepper",   "pizza/toppings/tomato", "pizza/toppings/corn",
                                                  "pizza/toppings/ham",      "pizza/toppings/basil"};

// The picture of a step whose picture the table names (the base, the cutter, the mouth).
std::string stepPicture(int step) { return std::string(pizza::kPictureFolder) + row(step).picture; }

// Where topping `number` (1 to 9) of kind `kind` (1 to 4) lies on the pizza:
// one of 36 points spread evenly over the cheese (a sunflower), dealt so that
// the first few of each kind already lie all over it.
glm::vec2 toppingPlace(int kind, int number) {
  constexpr int kPoints = 36;
  constexpr float kGolden = 2.39996323f;  // radians
  const int p = (((number - 1) * 4 + (kind - 1)) * 13) % kPoints;
  const float r = kToppingsRadius * std::sqrt((static_cast<float>(p) + 0.5f) / kPoints);
  const float a = static_cast<float>(p) * kGolden;
  return {r * std::cos(a), r * std::sin(a)};
}

// The plate, dough, tomato and cheese, the toppings, the cut and the bites,
// in drawing order, with the drop zone over them.
void buildPizza(SceneObject& canvas, Game10_Pizza& game) {
  SceneObject& pizza = ui::node(canvas, "Pizza", kPizzaAt, {kPlateSide, kPlateSide});
  ui::image(pizza, "Spot", "pizza/spot", {0, 0}, {kPlateSide, kPlateSide}).raycastTarget = false;
  // The base's layers, one a base step, in its order.
  const std::array<std::pair<const char*, const char*>, 4> layers = {
      {{"Plate", "pizza/plat"}, {"Dough", "pizza/base"}, {"Tomato", "pizza/layer_tomato"}, {"Cheese", "pizza/layer_cheese"}}};
  for (int step = pizza::firstStepOf(Phase::Base); row(step).phase == Phase::Base; ++step) {
    const size_t i = static_cast<size_t>(row(step).layer);
    const float side = i == 0 ? kPlateSide : kDoughSide;
    Image& layer = ui::image(pizza, layers[i].first, layers[i].second, {0, 0}, {side, side});
    layer.raycastTarget = false;
    layer.object().setActive(false);
    game.pizzaArray[i] = layer.object();
  }

  SceneObject& toppings = ui::fill(pizza, "zonaObjectes");
  auto appear = pizza_clips::appear();
  for (int kind = 1; kind <= 4; ++kind) {
    SceneObject& group = ui::fill(toppings, std::to_string(kind));
    for (int number = 1; number <= 9; ++number) {
      Image& t = ui::image(group, std::to_string(number), "", toppingPlace(kind, number), {kToppingSide, kToppingSide});
      t.raycastTarget = false;
      t.preserveAspect = true;
      SceneObject& o = t.object();
      o.transform().setLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));  // unseen until it appears
      auto& anim = o.add<Animator>();
      anim.addState(appear);
      anim.defaultState = "Appear";
      anim.setEnabled(false);
      o.setActive(false);
    }
  }
  game.zonaObjectes = toppings;

  Image& cut = ui::image(pizza, "Cut", "pizza/layer_cut", {0, 0}, {kDoughSide, kDoughSide});
  cut.raycastTarget = false;
  cut.setFilled(FillMethod::Radial360, 2, true);
  cut.setFillAmount(0);
  SceneObject& arm = ui::node(cut.object(), "Arm", {0, 0}, {0, 0});
  Image& wheel = ui::image(arm, "Wheel", "pizza/wheel", {0, kDoughSide / 2 - 40}, {kWheelSide, kWheelSide});
  wheel.raycastTarget = false;
  wheel.object().setActive(false);
  auto& cutAnim = cut.object().add<Animator>();
  cutAnim.addState(pizza_clips::cut());
  cutAnim.defaultState = "Cut";
  cutAnim.setEnabled(false);
  cut.object().add<AudioSource>();
  cut.object().add<SoundOnEvent>().sound = ui::sound("pizza/cut");
  cut.object().setActive(false);
  game.pizzaArray[static_cast<size_t>(row(pizza::Step::Cut).layer)] = cut.object();

  // The plate left after the bites, crumbs and all, covering a quarter a bite.
  Image& bites = ui::image(pizza, "Bites", "pizza/bites", {0, 0}, {kPlateSide, kPlateSide});
  bites.raycastTarget = false;
  bites.setFilled(FillMethod::Radial360, 2, true);
  bites.setFillAmount(0);
  game.pizzaArray[static_cast<size_t>(row(pizza::Step::Eat).layer)] = bites.object();

  game.zonaContacte = ui::node(pizza, "zonaContacte", {0, 0}, {kPlateSide, kPlateSide});
  game.zonaContacte->add<Focusable>().action = Focusable::Action::Target;
}

// A sign: its card, the step's picture faint with the same
// picture over it filling from the bottom, the number of drops wanted and a dot for each. A cover: a grey
// card with the picture and the number greyed. They start dealt for the base's steps, the first uncovered.
void buildSigns(SceneObject& canvas, Game10_Pizza& game) {
  SceneObject& signs = ui::node(canvas, "Signs", {0, kSignTop}, {4 * kSignStep, kSignSize.y}, ui::kTop);
  for (int step = pizza::firstStepOf(Phase::Base); row(step).phase == Phase::Base; ++step) {
    const int i = row(step).sign;
    const glm::vec2 at{(static_cast<float>(i) - 1.5f) * kSignStep, 0};
    const SpritePtr picture = Resources::sprite(stepPicture(step));

    Image& sign = ui::image(signs, "Sign" + std::to_string(i), "pizza/sign", at, kSignSize);
    sign.raycastTarget = false;
    Image& faint = ui::image(sign.object(), "Image", "", {0, 22}, {120, 120});
    faint.setSprite(picture);
    // Faint as a soft grey shadow rather than see-through: a white plate
    // would vanish on the cream card.
    faint.setColor(hex(0x8a93a6, 0.6f));
    faint.preserveAspect = true;
    Image& filling = ui::image(sign.object(), "ImageTop", "", {0, 22}, {120, 120});
    filling.setSprite(picture);
    filling.setFilled(FillMethod::Vertical, 0);
    filling.setFillAmount(0);
    filling.preserveAspect = true;
    const std::string drops = std::to_string(row(step).drops);
    ui::text(sign.object(), "Text", drops, {0, -62}, {150, 62}, 56, hex(0x8a3b12));
    sign.object().add<SignDots>();
    sign.object().setActive(step == pizza::firstStepOf(Phase::Base));
    game.lletrero.emplace_back(sign.object());

    Image& cover = ui::image(signs, "Cover" + std::to_string(i), "pizza/sign_cover", at, kSignSize);
    cover.raycastTarget = false;
    Image& greyed = ui::image(cover.object(), "Image", "", {0, 22}, {120, 120});
    greyed.setSprite(picture);
    greyed.setColor(hex(0x8c8c9e, 0.45f));
    greyed.preserveAspect = true;
    ui::text(cover.object(), "Text", drops, {0, -62}, {150, 62}, 56, hex(0x9a9aae));
    cover.object().setActive(step != pizza::firstStepOf(Phase::Base));
    game.lletreroTapa.emplace_back(cover.object());
  }
}

// The ten pieces, one a step: the four base pieces at the starting places,
// the rest waiting beyond the side edges of their places. Under the places lie
// round boards.
void buildPieces(SceneObject& canvas, Game10_Pizza& game) {
  SceneObject& boards = ui::fill(canvas, "Boards");
  for (size_t k = 0; k < kPlaces.size(); ++k) {
    ui::image(boards, "Board" + std::to_string(k), "pizza/board", kPlaces[k], {kBoardSide, kBoardSide}).raycastTarget = false;
  }
  SceneObject& pieces = ui::fill(canvas, "listTouch");
  for (int k = 0; k < Game10_Pizza::kPieces; ++k) {
    const pizza::StepRow& step = row(k);
    const glm::vec2 place = kPlaces[static_cast<size_t>(step.place)];
    const bool waiting = step.phase != Phase::Base;
    const glm::vec2 at = waiting ? glm::vec2(place.x < 0 ? -kWaitingX : kWaitingX, place.y) : place;
    // The game deals the base's and the toppings' pictures at its start.
    const std::string picture = step.phase == Phase::Finishing ? stepPicture(k) : "";
    Image& p = ui::image(pieces, "Piece" + std::to_string(k), picture, at, {kPieceSide, kPieceSide});
    p.preserveAspect = true;
    p.raycastTarget = false;
    p.object().add<Focusable>().action = Focusable::Action::Drag;
  }
  game.listTouch = pieces;
}

// Wide, the pizza in the middle with two starting places at each side; tall,
// the signs at the top beside the back button, the pizza under them grown as
// far as the width lets it, and the four places in two rows under it, the
// room left shared out between them. A turn in the middle of play moves the
// resting pieces and their homes along.
void arrangeForShape(SceneObject& canvas, Game10_Pizza& game) {
  auto shownPlaces = std::make_shared<std::array<glm::vec2, 4>>(kPlaces);
  Ref<SceneObject> pizza(*canvas.find("Pizza")), boards(*canvas.find("Boards")), signs(*canvas.find("Signs"));
  Ref<Game10_Pizza> controller(game);
  ui::onShape(*canvas.find("Boards"), [=](bool tall, glm::vec2 canvasSize) {
    if (!pizza || !boards || !signs) return;
    std::array<glm::vec2, 4> places = kPlaces;
    glm::vec2 pizzaAt = kPizzaAt;
    float grow = 1.0f;
    // Right of the back button, upright.
    const float signsX = tall ? 100.0f : 0.0f;
    ui::place(*signs, ui::kTop, {signsX, kSignTop}, {4 * kSignStep, kSignSize.y});
    if (tall) {
      constexpr float kRow = kBoardSide + 40.0f;
      const float top = canvasSize.y / 2 - 40.0f - kSignSize.y, bottom = -canvasSize.y / 2 + 40.0f;
      grow =
          std::clamp(std::min((canvasSize.x - 100.0f) / kPlateSide, (top - bottom - 2 * kRow - 100.0f) / kPlateSide), 1.0f, 2.0f);
      const float gap = (top - bottom - kPlateSide * grow - 2 * kRow) / 3;
      pizzaAt = {0, top - gap - kPlateSide * grow / 2};
      const float upper = bottom + gap / 2 + kRow * 1.5f, lower = bottom + gap / 2 + kRow / 2;
      const float x = std::min(canvasSize.x / 4 + 20.0f, 330.0f);
      places = {{{-x, upper}, {-x, lower}, {x, upper}, {x, lower}}};
    }
    ui::place(*pizza, ui::kCentre, pizzaAt, {kPlateSide, kPlateSide});
    pizza->transform().setLocalScale({grow, grow, 1.0f});
    for (size_t k = 0; k < places.size() && k < boards->childCount(); ++k)
      ui::place(*boards->child(k), ui::kCentre, places[k], {kBoardSide, kBoardSide});
    if (*shownPlaces != places) {
      if (Game10_Pizza* g = controller.get()) g->movePlaces(*shownPlaces, places);
      *shownPlaces = places;
    }
  });
}

SceneObject& buildHelp(SceneObject& canvas, const Game10_Pizza& game) {
  SceneObject& help = room::tapAwayHelp(canvas);
  auto& helper = help.add<PizzaHelp>();
  helper.listTouch = game.listTouch;
  helper.zonaContacte = game.zonaContacte;
  Image& ghost = ui::image(help, "Ghost", "", {0, 0}, {kPieceSide, kPieceSide});
  ghost.raycastTarget = false;
  ghost.preserveAspect = true;
  helper.ghost = ghost;
  Image& hand = room::helpHand(help, "pizza/hand", {0, 0}, {kHelpHandSide, kHelpHandSide});
  helper.hand = hand.object();
  ui::spokenHelp(help, "help/pizza", true);
  return help;
}

}  // namespace

void buildGame10Pizza(Scene& scene) {
  auto& game = room::open<Game10_Pizza>(scene);
  SceneObject& canvas = game.object();

  // A checked tablecloth covering the screen, cut at its sides or top and bottom.
  Image& background = ui::image(canvas, "Background", "pizza/background", {0, 0}, {2600, 1300});
  background.raycastTarget = false;
  background.object().add<AspectCover>().aspect = 2.0f;

  buildPizza(canvas, game);
  buildSigns(canvas, game);
  buildPieces(canvas, game);
  arrangeForShape(canvas, game);

  const int base = pizza::firstStepOf(Phase::Base);
  for (int step = base; row(step).phase == Phase::Base; ++step)
    game.spriteBasePizza[static_cast<size_t>(step - base)] = Resources::sprite(stepPicture(step));
  for (const char* path : kToppings) game.spriteIngredients.push_back(Resources::sprite(path));

  game.INIT_HELP = buildHelp(canvas, game);
  game.WinLayer = room::close(canvas);

  room::sounds({
      {game.soundTouch, "pizza/touch"},
      {game.soundIn, "pizza/in"},
      {game.soundError, "pizza/error"},
      {game.soundAcierto, "pizza/right"},
      {game.soundFaseCompleta, "pizza/phase"},
      {game.soundEat, "pizza/eat"},
      {game.soundComplete, "pizza/complete"},
  });
}

}  // namespace game
