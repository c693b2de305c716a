#pragma once
// Game1_Tablet: the toy tablet. Eighteen keys in two groups of nine and three
// mode buttons; each mode button selects a pair of key sets (numbers and
// colours, notes and telephone, animals and vehicles). The first group plays
// the pair's first set, the second group its second set. A key plays its
// sound and shows on the display its word, its apples, its note, its colour
// (the display takes it on), its picture with its word, or its digit; eleven
// digits make the tablet ring: the display shows the telephone ringing, then
// the face of whoever answers talking, and every key keeps silent until the
// call is over.

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

class Game1_Tablet : public engine::Behaviour {
 public:
  static constexpr int KEYS = 9;         // keys in a group
  static constexpr int MODES = 6;        // key sets
  static constexpr int IMAGE_ROWS = 10;  // rows of the picture tables; 6 to 9 stay empty
  static constexpr int TOTAL_KEYS = 2 * KEYS;
  static constexpr int MAX_DIGITS = 10;  // one more digit rings
  static constexpr float RING_TIME = 2.24f;
  static constexpr float TONE_TIME = 3.0f;

  // The folders of each set's key pictures and sounds, in mode order.
  static constexpr std::array<const char*, MODES> nameModes{"1_numbers", "2_colors",  "3_notes",
                                                            "4_phone",   "5_animals", "6_objects"};
  static constexpr std::array<const char*, MODES> nameSoundModes{"1_numbers", "2_colors",  "3_notes",
                                                                 "4_phone",   "5_animals", "6_objects"};
  using WordTable = std::array<std::array<const char*, KEYS>, 3>;  // [language][key]
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  static const WordTable _array_txt_numbers;
  static const WordTable _array_txt_colors;
  static const WordTable _array_txt_animals;
  static const WordTable _array_txt_cars;
  // The colour of each colour key, in key order.
  static const std::array<engine::Color, KEYS> _array_colors;
  // The face while it talks: its mouth opens and closes this often.
  static constexpr float TALK_STEP = 0.18f;

  // The resource paths of a key's pictures and sound (mode 0..5, key 0..8).
  static std::string imagePath(int mode, int key, bool pressed);
  static std::string soundPath(int mode, int key, int language);

  // ---- settings ----
  std::vector<engine::Ref<engine::SceneObject>> phoneBtns;  // keys 0 to 17, each with an Image and a Button
  engine::Ref<engine::SceneObject> btnsMenu;                // children 0, 1, 2: the mode buttons
  engine::ClipPtr touchSound;
  engine::ClipPtr audioRingRing;
  engine::ClipPtr audioTone;
  engine::Ref<engine::SceneObject> screenPomes;  // child k: k+1 things to count
  engine::Ref<engine::SceneObject> screenNotes;  // child k: note k
  engine::Ref<engine::SceneObject> piano;
  // The piano's keys, lit while the note key of the same number is held (notes mode).
  std::array<engine::Ref<engine::SceneObject>, KEYS> pianoKeys;
  // The colour of each note key, in key order, as its picture shows it.
  static constexpr std::array<engine::Color, KEYS> kNoteColours{
      engine::hex(0xe53935), engine::hex(0xfb8c00), engine::hex(0xfdd835), engine::hex(0x43a047), engine::hex(0x00acc1),
      engine::hex(0x1e88e5), engine::hex(0x8e24aa), engine::hex(0xec407a), engine::hex(0xc0ca33)};
  engine::Ref<engine::Text> txtScreen;
  engine::Ref<engine::Image> screenImage;    // the display itself, tinted by a colour key
  engine::Ref<engine::Image> screenPicture;  // an animal's or a vehicle's picture, under its word
  engine::Ref<engine::Image> screenCue;      // a colour's shape, under its word
  engine::Ref<engine::Image> callRinging;    // the telephone ringing, shaking
  engine::Ref<engine::Image> callFace;       // whoever answers, talking
  engine::SpritePtr faceClosed, faceTalking;
  engine::Color inkLight = engine::kWhite, inkDark = engine::kBlack;  // the word on dark and light colours

  void start() override;
  // Shakes the ringing telephone, moves the talking face's mouth and lights
  // the piano's keys whose notes are held.
  void update() override;
  // Selects the pair of key sets that starts at `mode` (0, 2 or 4).
  void loadMode(int mode);
  // A press of key `tecla` (0 to 17).
  void onTouchTecla(int tecla);

  int actualMode() const { return ACTUAL_MODE; }
  bool inCall() const { return STOP_PHONE; }

 private:
  void loadSounds();
  void cleanScreen();
  void dressKeys(int mode);
  void setModeButton(int index, bool interactable);
  void showGroupChild(const engine::Ref<engine::SceneObject>& group, int child);
  void display(const std::string& text);
  void showPicture(const engine::SpritePtr& picture);
  void tintScreen(engine::Color colour);
  engine::Sequence WaitAndRing();

  bool STOP_PHONE = false;
  int ACTUAL_MODE = -1;
  int IDIOMA = 0;
  std::array<std::array<engine::SpritePtr, KEYS>, IMAGE_ROWS> listImages;
  std::array<std::array<engine::SpritePtr, KEYS>, IMAGE_ROWS> listImagesPressed;
  std::array<std::array<engine::ClipPtr, KEYS>, MODES> listSounds;
  std::array<engine::SpritePtr, KEYS> colourCues_;  // each colour key's shape, in key order
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
