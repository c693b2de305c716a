// The scene "Game1_Tablet": a big rounded toy tablet with two pads of nine
// keys (the telephone's green, like a phone's call key), a display between
// them with the three mode buttons below it, a
// little keyboard under the note keys and a speaker under the right pad.

#include "game/tablet/game1_tablet_scene.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "game/shared/game_helper.h"
#include "game/shared/room_build.h"
#include "game/shared/spoken_help.h"
#include "game/shared/ui_build.h"
#include "game/tablet/game1_tablet.h"

namespace game {

using namespace engine;

namespace {

constexpr float kKey = 148;      // key side
constexpr float kKeyStep = 164;  // key side plus the gap
constexpr float kPadX = 535;     // centre of each pad, left and right
constexpr float kPadY = 20;
constexpr glm::vec2 kBodySize{1600, 860};
constexpr glm::vec2 kBodyPos{0, -90};
constexpr glm::vec2 kDisplaySize{480, 440};
constexpr glm::vec2 kDisplayPos{0, 100};
// The camera's dot, a picture of its own so that it stays round and whole
// however the body's picture is stretched.
constexpr float kCameraSize = 28;
constexpr float kCameraFromTop = 54;

// The colour of each note, as on a child's xylophone.
constexpr std::array<uint32_t, 9> kNoteColors{0xe53935, 0xfb8c00, 0xfdd835, 0x43a047, 0x00acc1,
                                              0x1e88e5, 0x8e24aa, 0xec407a, 0xc0ca33};

// A held key sinks to this share of its size and darkens, beside its pressed
// picture: a press a child cannot miss.
constexpr float kKeyPressedScale = 0.8f;
constexpr Color kKeyPressedTint = hex(0xa8a8a8);

// Nine keys in three rows of three, numbered from `first` row by row.
void buildPad(SceneObject& body, const std::string& name, float x, int first, Game1_Tablet& tablet) {
  SceneObject& pad = ui::node(body, name, {x, kPadY}, {3 * kKeyStep + 20, 3 * kKeyStep + 20});
  pad.add<Image>(Resources::sprite("tablet/pad"));
  Ref<Game1_Tablet> controller(tablet);
  for (int i = 0; i < Game1_Tablet::KEYS; ++i) {
    const int tecla = first + i;
    const glm::vec2 pos{(static_cast<float>(i % 3) - 1) * kKeyStep, (1 - static_cast<float>(i / 3)) * kKeyStep};
    Button& key = ui::button(pad, "Tecla" + std::to_string(tecla), "", pos, {kKey, kKey}, [controller, tecla] {
      if (controller) controller->onTouchTecla(tecla);
    });
    key.pressedScale = kKeyPressedScale;
    key.pressedTint = kKeyPressedTint;
    // A colour key's shape, shown while the key is a colour.
    Image& cue = ui::image(key.object(), "Cue", "", {0, -4}, {kKey * 0.42f, kKey * 0.42f});
    cue.raycastTarget = false;
    cue.object().setActive(false);
    key.object().add<Focusable>();  // the keys' highlight starts on the tablet's own keys
    tablet.phoneBtns.emplace_back(key.object());
  }
}

// k+1 apples in one row (up to five) or two rows, the top one the longer.
void buildCounting(SceneObject& display, Game1_Tablet& tablet) {
  SceneObject& group = ui::node(display, "screenPomes", {0, -60}, {kDisplaySize.x, 250});
  constexpr float kApple = 84, kStep = 88;
  for (int k = 0; k < Game1_Tablet::KEYS; ++k) {
    const int count = k + 1;
    SceneObject& picture = ui::node(group, "Pomes" + std::to_string(count), {0, 0}, {kDisplaySize.x, 250});
    const int top = count <= 5 ? count : (count + 1) / 2;
    for (int a = 0; a < count; ++a) {
      const bool upper = a < top;
      const int inRow = upper ? top : count - top;
      const int index = upper ? a : a - top;
      const float x = (static_cast<float>(index) - static_cast<float>(inRow - 1) / 2) * kStep;
      const float y = count <= 5 ? 0.0f : (upper ? 50.0f : -50.0f);
      ui::image(picture, "Apple" + std::to_string(a + 1), "tablet/apple", {x, y}, {kApple, kApple});
    }
  }
  tablet.screenPomes = group;
}

// One big note of the note's colour, a little higher for each higher note.
void buildNotes(SceneObject& display, Game1_Tablet& tablet) {
  SceneObject& group = ui::node(display, "screenNotes", {0, -10}, {kDisplaySize.x, 380});
  for (int k = 0; k < Game1_Tablet::KEYS; ++k) {
    Image& note =
        ui::image(group, "Note" + std::to_string(k + 1), "tablet/note", {0, -60 + 15 * static_cast<float>(k)}, {230, 230});
    note.setColor(hex(kNoteColors[static_cast<size_t>(k)]));
    note.preserveAspect = true;
  }
  tablet.screenNotes = group;
}

// The picture of an animal or a vehicle under its word, and the call: the
// telephone ringing, then the face of whoever answers.
void buildPictureAndCall(SceneObject& display, Game1_Tablet& tablet) {
  Image& picture = ui::image(display, "screenPicture", "", {0, -50}, {250, 250});
  picture.raycastTarget = false;
  picture.object().setActive(false);
  tablet.screenPicture = picture;
  Image& ringing = ui::image(display, "callRinging", "tablet/call_ringing", {0, -10}, {300, 300});
  ringing.raycastTarget = false;
  ringing.object().setActive(false);
  tablet.callRinging = ringing;
  tablet.faceClosed = Resources::sprite("tablet/call_face");
  tablet.faceTalking = Resources::sprite("tablet/call_face_talking");
  Image& face = ui::image(display, "callFace", "tablet/call_face", {0, -10}, {300, 300});
  face.raycastTarget = false;
  face.object().setActive(false);
  tablet.callFace = face;
}

// A mode button: a white plate showing the two sets of its pair.
void buildModeButton(SceneObject& menu, int index, const std::string& left, const std::string& right, Game1_Tablet& tablet) {
  const float x = (static_cast<float>(index) - 1) * 165;
  Ref<Game1_Tablet> controller(tablet);
  const int mode = 2 * index;
  Button& b = ui::button(menu, "Mode" + std::to_string(index), "tablet/mode", {x, 0}, {150, 140}, [controller, mode] {
    if (controller) controller->loadMode(mode);
  });
  // The selected pair's button cannot be pressed again: it glows yellow.
  b.disabledTint = hex(0xffd54f);
  for (const auto& [name, picture, dx] : {std::tuple{"Left", left, -34.0f}, std::tuple{"Right", right, 34.0f}}) {
    Image& icon = ui::image(b.object(), name, picture, {dx, 0}, {66, 66});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
  }
}

// Wide, the tablet lies across the screen: a pad at each side of the display.
// Tall, it stands upright over the screen's height under the back button:
// the display and the mode buttons on top, at their size held wide, the two
// pads side by side under them, as wide as the tablet lets them, the piano
// and the speaker under the pads. The height left over is shared between the
// bands above the display, above the pads and (half as much) under them.
void arrangeForShape(SceneObject& body) {
  struct Part {
    Ref<SceneObject> object;
    glm::vec2 size;
  };
  auto part = [&](const char* name) {
    SceneObject* o = body.find(name);
    return Part{o ? Ref<SceneObject>(*o) : Ref<SceneObject>(), o ? o->get<RectTransform>()->sizeDelta() : glm::vec2(0)};
  };
  const Part padLeft = part("PadLeft"), padRight = part("PadRight"), display = part("Display"), menu = part("BtnsMenu"),
             piano = part("Piano"), speaker = part("Speaker"), camera = part("Camera");
  Ref<SceneObject> self(body);
  ui::onShape(body, [=](bool tall, glm::vec2 canvasSize) {
    if (!self || !padLeft.object || !padRight.object || !display.object || !menu.object || !piano.object || !speaker.object ||
        !camera.object)
      return;
    auto put = [](const Part& p, glm::vec2 at, float scale) {
      ui::place(*p.object, ui::kCentre, at, p.size);
      p.object->transform().setLocalScale({scale, scale, 1.0f});
    };
    Image* picture = self->get<Image>();
    if (!tall) {
      ui::place(*self, ui::kCentre, kBodyPos, kBodySize);
      if (picture) picture->setSprite(Resources::sprite("tablet/body"));
      put(camera, {0, kBodySize.y / 2 - kCameraFromTop}, 1.0f);
      put(padLeft, {-kPadX, kPadY}, 1.0f);
      put(padRight, {kPadX, kPadY}, 1.0f);
      put(display, kDisplayPos, 1.0f);
      put(menu, {0, -270}, 1.0f);
      put(piano, {-kPadX, -330}, 1.0f);
      put(speaker, {kPadX, -330}, 1.0f);
      return;
    }
    constexpr float kTop = 210;  // the back button's band above the tablet
    constexpr float kBottom = 24, kSide = 18;
    constexpr float kEdge = 24;    // the tablet's rim, inside its picture
    constexpr float kPadGap = 24;  // between the two pads
    constexpr float kCameraBand = 70;
    constexpr float kMenuGap = 40;  // between the display and its mode buttons
    constexpr float kLeast = 24;    // the smallest band above and under the pads
    const glm::vec2 size{canvasSize.x - 2 * kSide, canvasSize.y - kTop - kBottom};
    const float fixed = kCameraBand + display.size.y + kMenuGap + menu.size.y + piano.size.y + kEdge;
    const float byWidth = (size.x - 2 * kEdge - kPadGap) / (2 * padLeft.size.x);
    const float byHeight = (size.y - fixed - 3 * kLeast) / padLeft.size.y;
    const float pads = std::clamp(std::min(byWidth, byHeight), 0.5f, 1.6f);
    const float spare = std::max(0.0f, size.y - fixed - padLeft.size.y * pads) / 2.5f;
    ui::place(*self, ui::kCentre, {0, (kBottom - kTop) / 2}, size);
    if (picture) picture->setSprite(Resources::sprite("tablet/body_tall"));
    put(camera, {0, size.y / 2 - kCameraFromTop}, 1.0f);
    float y = size.y / 2 - kCameraBand - spare - display.size.y / 2;
    put(display, {0, y}, 1.0f);
    y -= display.size.y / 2 + kMenuGap + menu.size.y / 2;
    put(menu, {0, y}, 1.0f);
    y -= menu.size.y / 2 + spare + padLeft.size.y * pads / 2;
    const float padX = (padLeft.size.x * pads + kPadGap) / 2;
    put(padLeft, {-padX, y}, pads);
    put(padRight, {padX, y}, pads);
    y -= padLeft.size.y * pads / 2 + spare / 2 + piano.size.y / 2;
    put(piano, {-padX, y}, 1.0f);
    put(speaker, {padX, y}, 1.0f);
  });
}

}  // namespace

void buildGame1Tablet(Scene& scene) {
  auto& tablet = room::open<Game1_Tablet>(scene, room::Touches::None);
  SceneObject& canvas = tablet.object();
  Image& sky = ui::fill(canvas, "Background").add<Image>();
  sky.setColor(hex(0xbfe6ff));
  sky.raycastTarget = false;

  SceneObject& body = ui::node(canvas, "Tablet", kBodyPos, kBodySize);
  body.add<Image>(Resources::sprite("tablet/body"));
  Image& camera = ui::image(body, "Camera", "tablet/camera", {0, kBodySize.y / 2 - kCameraFromTop}, {kCameraSize, kCameraSize});
  camera.raycastTarget = false;
  room::sounds({
      {tablet.touchSound, "ui/click"},
      {tablet.audioRingRing, "sounds/ring"},
  });
  // Whoever answers the telephone speaks the language of this visit.
  tablet.audioTone = ui::sound("sounds/hello/" + std::to_string(std::clamp<int>(GameHelper::IDIOMA, 0, 2) + 1));

  buildPad(body, "PadLeft", -kPadX, 0, tablet);
  buildPad(body, "PadRight", kPadX, Game1_Tablet::KEYS, tablet);

  SceneObject& display = ui::node(body, "Display", kDisplayPos, kDisplaySize);
  tablet.screenImage = display.add<Image>(Resources::sprite("tablet/display"));
  Text& line = ui::text(display, "txtScreen", "", {0, 140}, {410, 120}, 92, hex(0x17324d));
  tablet.inkDark = hex(0x17324d);
  line.setBestFit(true, 40);
  line.wrap = false;
  tablet.txtScreen = line;
  buildCounting(display, tablet);
  // A colour key shows its colour's shape under its word.
  Image& cue = ui::image(display, "screenCue", "", {0, -60}, {200, 200});
  cue.raycastTarget = false;
  cue.object().setActive(false);
  tablet.screenCue = cue;
  buildNotes(display, tablet);
  buildPictureAndCall(display, tablet);

  SceneObject& menu = ui::node(body, "BtnsMenu", {0, -270}, {480, 140});
  buildModeButton(menu, 0, "tablet/mode_numbers", "tablet/mode_colors", tablet);
  buildModeButton(menu, 1, "tablet/mode_notes", "tablet/mode_phone", tablet);
  buildModeButton(menu, 2, "tablet/mode_animals", "tablet/mode_vehicles", tablet);
  tablet.btnsMenu = menu;

  Image& piano = ui::image(body, "Piano", "tablet/piano", {-kPadX, -330}, {470, 150});
  piano.raycastTarget = false;
  tablet.piano = piano.object();
  // Over the lower part of each of its nine white keys, the key lit in its
  // note's colour while that note's key is held.
  for (int k = 0; k < Game1_Tablet::KEYS; ++k) {
    constexpr float kFirst = 22.0f, kStep = 426.0f / Game1_Tablet::KEYS;  // as drawn in the piano's picture
    const float x = kFirst + (static_cast<float>(k) + 0.5f) * kStep - 235.0f;
    Image& lit = ui::image(piano.object(), "Lit" + std::to_string(k + 1), "tablet/piano_key", {x, -38}, {42, 40});
    lit.raycastTarget = false;
    lit.setColor(Game1_Tablet::kNoteColours[static_cast<size_t>(k)]);
    lit.object().setActive(false);
    tablet.pianoKeys[static_cast<size_t>(k)] = lit.object();
  }
  Image& speaker = ui::image(body, "Speaker", "tablet/speaker", {kPadX, -330}, {300, 120});
  speaker.raycastTarget = false;

  ui::spokenHelp(canvas, "help/tablet");
  arrangeForShape(body);
  ui::backButton(canvas);
}

}  // namespace game
