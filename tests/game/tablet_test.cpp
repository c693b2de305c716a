// The toy tablet, played through its real scene: what each key says, shows
// and plays in every language, the mode buttons, dialling and the ringing.

#include <gtest/gtest.h>

#include <set>

#include <array>
#include <string>

#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "game/tablet/game1_tablet.h"
#include "support/test_app.h"

using namespace engine;
using game::Game1_Tablet;
using testing_support::TestApp;

namespace {

using Words = std::array<std::array<const char*, 9>, 3>;

// The words as a child must see them, written out here on their own.
const Words kNumbers{{{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
                      {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
                      {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"}}};
// Rows are languages 0, 1 and 2, and columns follow the key order, so in the first pair key 9 + k
// must show column k. Key 12 in English gives column 3, "blue". Reordering a row breaks the match
// with the pictures and sounds, which are numbered by the same k.
const Words kColors{{{"white", "green", "red", "blue", "pink", "orange", "black", "yellow", "brown"},
                     {"blanco", "verde", "rojo", "azul", "rosa", "naranja", "negro", "amarillo", "marrón"},
                     {"branco", "verde", "vermelho", "azul", "rosa", "laranja", "preto", "amarelo", "marrom"}}};
// Words for mode 4, the left pad of the last pair: key 0 in English is "frog", key 3 is "monkey".
const Words kAnimals{{{"frog", "pig", "sheep", "monkey", "dog", "chick", "horse", "lion", "cat"},
                      {"rana", "cerdo", "oveja", "mono", "perro", "pollito", "caballo", "león", "gato"},
                      {"rã", "porco", "ovelha", "macaco", "cão", "pintinho", "cavalo", "leão", "gato"}}};
// Words for mode 5, the right pad of the last pair, where key 14 is column 14 - 9 = 5, "tractor"
// in English.
const Words kCars{{{"car", "airplane", "train", "helicopter", "motorcycle", "tractor", "ship", "ambulance", "police"},
                   {"coche", "avión", "tren", "helicóptero", "moto", "tractor", "barco", "ambulancia", "policía"},
                   {"carro", "avião", "trem", "helicóptero", "motocicleta", "trator", "barco", "ambulância", "polícia"}}};

// Per mode: the key pictures' folder and the sounds' folder (numbers and
// colours get the language's own folder).
const std::array<const char*, 6> kPictureFolder{"1_numbers", "2_colors", "3_notes", "4_phone", "5_animals", "6_objects"};
// Takes mode, key and language counted from 0, while folders and files count from 1. soundOf(0, 4,
// 1) gives "sounds/1_numbers/2/5", and soundOf(4, 0, 1) gives "sounds/5_animals/1", with the
// language left out.
std::string soundOf(int mode, int k, int language) {
  static const std::array<const char*, 6> folder{"1_numbers", "2_colors", "3_notes", "4_phone", "5_animals", "6_objects"};
  std::string path = std::string("sounds/") + folder[static_cast<size_t>(mode)] + "/";
  if (mode <= 1) path += std::to_string(language + 1) + "/";
  return path + std::to_string(k + 1);
}
// The look is the ending of the picture's name: "_1" for the key at rest, "_2" for the key
// pressed. pictureOf(4, 0, "_1") gives "phone/5_animals/btn1_1".
std::string pictureOf(int mode, int k, const char* look) {
  return std::string("phone/") + kPictureFolder[static_cast<size_t>(mode)] + "/btn" + std::to_string(k + 1) + look;
}

const std::string kTablet = "/Canvas/Tablet";
const std::string kDisplay = kTablet + "/Display";

// Starts the tablet scene afresh for one language and reaches keys, mode buttons and display by
// their scene paths. Keys run from 0 to 17 across both pads, and mode buttons from 0 to 2.
struct Tablet {
  TestApp t;
  explicit Tablet(int language = 0) {
    game::GameHelper::resetForNewRun();
    // Must be set before the scene starts, because the tablet keeps the language it started with;
    // a change made later has no effect on its words or sounds.
    game::GameHelper::IDIOMA = language;
    game::registerScenes();
    t.app->start("Game1_Tablet");
    t.frames(2);
    // Comes last, so a sound played while the scene starts is not counted among the sounds of the
    // keys.
    clearPlayLog();
  }

  // The numbering runs on from one pad to the other: key 8 is the last under PadLeft, and key 12
  // is "PadRight/Tecla12", not Tecla3.
  static std::string keyPath(int tecla) {
    return kTablet + (tecla < 9 ? "/PadLeft/Tecla" : "/PadRight/Tecla") + std::to_string(tecla);
  }
  void press(int tecla) { t.click(keyPath(tecla)); }
  void pair(int index) { t.click(kTablet + "/BtnsMenu/Mode" + std::to_string(index)); }

  Game1_Tablet& tablet() { return *t.find("/Canvas")->get<Game1_Tablet>(); }
  std::string screen() { return t.find(kDisplay + "/txtScreen")->get<Text>()->text(); }
  SceneObject& pomes() { return *t.find(kDisplay + "/screenPomes"); }
  SceneObject& notes() { return *t.find(kDisplay + "/screenNotes"); }
  bool modeButtonEnabled(int index) {
    return t.find(kTablet + "/BtnsMenu/Mode" + std::to_string(index))->get<Button>()->interactable();
  }
  // The one child of a picture group that is shown, or -1 (none) or -2 (several).
  static int shownChild(const SceneObject& group) {
    int shown = -1;
    // The first shown child replaces -1 with its index and a further one turns it into -2, which
    // then stays. Children 2 and 4 shown give 2, then -2. Since activeSelf ignores the parent, the
    // answer also tells whether the children of a hidden group were switched off.
    for (size_t c = 0; c < group.childCount(); ++c) {
      if (group.child(c)->activeSelf()) shown = shown == -1 ? static_cast<int>(c) : -2;
    }
    return shown;
  }
};

// The resource path of each play since the log was cleared.
std::vector<std::string> playedPaths() {
  // Turns each played file into the form soundOf returns, so that the two compare directly: the
  // resource root is cut from the front and ".wav" from the end.
  std::vector<std::string> out;
  // Root and file are both normalised and written with forward slashes, otherwise the same folder
  // spelled in two ways would fail the prefix test below.
  const std::string root = Resources::root().lexically_normal().generic_string() + "/";
  for (const PlayRecord& r : playLog()) {
    std::string file = r.file.lexically_normal().generic_string();
    // Finding the root at position 0 means the file lies under it. A file from elsewhere keeps its
    // full path and so matches no expected resource.
    if (file.rfind(root, 0) == 0) file = file.substr(root.size());
    if (file.size() > 4 && file.ends_with(".wav")) file.resize(file.size() - 4);
    out.push_back(file);
  }
  return out;
}

using Paths = std::vector<std::string>;

TEST(TabletTest, EveryKeyOfEverySetSaysShowsAndPlaysItsOwnInEachLanguage) {
  for (int language = 0; language < 3; ++language) {
    // One scene per language, since the language is fixed at the start; the three pairs are then
    // visited in that same scene.
    Tablet tb(language);
    for (int pair = 0; pair < 3; ++pair) {
      SCOPED_TRACE("language " + std::to_string(language) + ", pair " + std::to_string(pair));
      // Pair 0 is already selected when the scene starts and its button is disabled, so only pairs
      // 1 and 2 need a click.
      if (pair > 0) tb.pair(pair);
      EXPECT_EQ(tb.tablet().actualMode(), 2 * pair);
      for (int b = 0; b < 3; ++b) EXPECT_EQ(tb.modeButtonEnabled(b), b != pair) << "mode button " << b;
      EXPECT_EQ(tb.t.find(kTablet + "/Piano")->activeSelf(), pair == 1);
      // Collects what the telephone keys should have dialled. It ends at "123456789", nine digits,
      // which stays below the eleven that start the ringing.
      std::string digits;
      for (int tecla = 0; tecla < 18; ++tecla) {
        // Each pair holds two modes, the even one on the left pad and the odd one on the right.
        // Key 12 of pair 2 gives mode 5 and k = 3: "helicopter" in English, with sound
        // "sounds/6_objects/4".
        const int mode = 2 * pair + (tecla >= 9 ? 1 : 0);
        const int k = tecla % 9;
        SCOPED_TRACE("key " + std::to_string(tecla));
        SceneObject& key = *tb.t.find(Tablet::keyPath(tecla));
        EXPECT_EQ(key.get<Image>()->sprite(), Resources::sprite(pictureOf(mode, k, "_1")));
        EXPECT_EQ(key.get<Button>()->pressedSprite, Resources::sprite(pictureOf(mode, k, "_2")));

        clearPlayLog();
        tb.press(tecla);
        // The whole list is compared, so a second sound from the same press fails as well as a
        // wrong one.
        EXPECT_EQ(playedPaths(), Paths{soundOf(mode, k, language)});
        int pomes = -1, note = -1;
        std::string shown;
        if (mode == 0) pomes = k;
        if (mode == 2) note = k;
        if (mode == 3) digits += std::to_string(k + 1);
        // Indexed by mode. The empty third entry is for note keys, which show a picture in place
        // of a word; the fourth grows by one digit with each telephone key.
        const std::array<std::string, 6> shownByMode{kNumbers[language][k], kColors[language][k], "", digits,
                                                     kAnimals[language][k], kCars[language][k]};
        shown = shownByMode[static_cast<size_t>(mode)];
        EXPECT_EQ(tb.screen(), shown);
        // Checked after each key, so a counting picture left over from an earlier press would be
        // caught.
        EXPECT_EQ(tb.pomes().activeSelf(), pomes >= 0);
        if (pomes >= 0) {
          EXPECT_EQ(Tablet::shownChild(tb.pomes()), pomes);
        }
        EXPECT_EQ(tb.notes().activeSelf(), note >= 0);
        if (note >= 0) {
          EXPECT_EQ(Tablet::shownChild(tb.notes()), note);
        }
      }
    }
  }
}

TEST(TabletTest, TheSelectedPairsButtonOnlyClicks) {
  Tablet tb;
  // Puts a word and a counting picture on the display, so there is something that the repeated
  // selection could wrongly clear.
  tb.press(4);
  ASSERT_EQ(tb.screen(), "five");
  clearPlayLog();
  // Its button is disabled: a tap on it does nothing at all.
  tb.pair(0);
  EXPECT_TRUE(playLog().empty());
  // Asked directly, the same pair only clicks.
  tb.tablet().loadMode(0);
  EXPECT_EQ(playedPaths(), Paths{"ui/click"});
  EXPECT_EQ(tb.screen(), "five");
  EXPECT_EQ(Tablet::shownChild(tb.pomes()), 4);
  EXPECT_FALSE(tb.modeButtonEnabled(0));
  // Another pair clicks, clears the display and hides the counting pictures.
  clearPlayLog();
  tb.pair(2);
  EXPECT_EQ(playedPaths(), Paths{"ui/click"});
  EXPECT_EQ(tb.screen(), "");
  EXPECT_FALSE(tb.pomes().activeSelf());
  EXPECT_EQ(Tablet::shownChild(tb.pomes()), -1);
}

TEST(TabletTest, AtTheStartTheCountingGroupIsEmptyAndAColourKeyHidesIt) {
  Tablet tb;
  EXPECT_EQ(tb.tablet().actualMode(), 0);
  // The group itself is switched on while none of its children is, so it is visible but empty
  // until a number key is pressed.
  EXPECT_TRUE(tb.pomes().activeSelf());
  EXPECT_EQ(Tablet::shownChild(tb.pomes()), -1);
  EXPECT_FALSE(tb.notes().activeSelf());
  EXPECT_EQ(tb.screen(), "");
  tb.press(2);
  EXPECT_EQ(Tablet::shownChild(tb.pomes()), 2);
  tb.press(9 + 3);
  EXPECT_EQ(tb.screen(), "blue");
  EXPECT_FALSE(tb.pomes().activeSelf());
  EXPECT_EQ(Tablet::shownChild(tb.pomes()), -1);
}

TEST(TabletTest, ANoteKeyClearsTheDigitsDialled) {
  Tablet tb;
  tb.pair(1);
  // Keys 9, 10 and 11 are the first three of the right pad and dial 1, 2 and 3.
  for (int tecla : {9, 10, 11}) tb.press(tecla);
  EXPECT_EQ(tb.screen(), "123");
  tb.press(0);
  EXPECT_EQ(tb.screen(), "");
  EXPECT_EQ(Tablet::shownChild(tb.notes()), 0);
  // Digits hide the note again and start afresh.
  tb.press(17);
  EXPECT_EQ(tb.screen(), "9");
  EXPECT_FALSE(tb.notes().activeSelf());
}

TEST(TabletTest, TheEleventhDigitRingsAndEveryKeyIsSilentUntilTheRingingEnds) {
  Tablet tb;
  tb.pair(1);
  // The remainder wraps the tenth press back to key 9: digits 1 to 9, then 1 again, one short of
  // the call.
  for (int i = 0; i < 10; ++i) tb.press(9 + i % 9);
  EXPECT_EQ(tb.screen(), "1234567891");
  clearPlayLog();
  tb.press(16);  // the eleventh digit, an 8
  // The later waits are measured from this moment, so the frames spent on the clicks in between do
  // not shift the checks.
  const float pressed = Time::sinceSceneLoad();
  EXPECT_EQ(playedPaths(), (Paths{"sounds/4_phone/8", "sounds/ring"}));
  EXPECT_EQ(tb.screen(), "");

  // During the ringing no key of any pair answers; the mode buttons still click.
  clearPlayLog();
  // Pair 1 is selected here, so this order makes each click a real change and gives three click
  // sounds. It ends on pair 1 again, leaving the telephone keys in place for the checks after the
  // ringing.
  for (int pair : {0, 2, 1}) {
    tb.pair(pair);
    for (int tecla = 0; tecla < 18; ++tecla) tb.press(tecla);
  }
  EXPECT_EQ(playedPaths(), (Paths{"ui/click", "ui/click", "ui/click"}));
  EXPECT_EQ(tb.screen(), "");
  EXPECT_FALSE(tb.notes().activeSelf());

  // 2.24 s after the eleventh digit the telephone answers.
  ASSERT_LT(Time::sinceSceneLoad() - pressed, 2.2f);
  clearPlayLog();
  // Stops at 2.2 s and then goes 0.1 s further, so the answer at 2.24 s has to fall between the
  // two checks.
  tb.t.seconds(2.2 - (Time::sinceSceneLoad() - pressed));
  EXPECT_TRUE(playLog().empty());
  tb.t.seconds(0.1);
  EXPECT_EQ(playedPaths(), Paths{"sounds/hello/1"});

  // Still silent just before 5.24 s, working right after.
  tb.t.seconds(5.15 - (Time::sinceSceneLoad() - pressed));
  clearPlayLog();
  tb.press(9);
  EXPECT_TRUE(playLog().empty());
  EXPECT_EQ(tb.screen(), "");
  // Moves from about 5.15 s to about 5.3 s, past the end of the silence at 5.24 s.
  tb.t.seconds(0.15);
  tb.press(9);
  EXPECT_EQ(playedPaths(), Paths{"sounds/4_phone/1"});
  EXPECT_EQ(tb.screen(), "1");
}

TEST(TabletTest, AModeChangeDuringTheRingingKeepsTheKeysSilent) {
  Tablet tb;
  tb.pair(1);
  for (int i = 0; i < 11; ++i) tb.press(9);
  tb.pair(2);
  // About 4 s after the last digit the call is still on; the further 1.5 s below passes its end at
  // 5.24 s.
  tb.t.seconds(4.0);
  clearPlayLog();
  tb.press(0);
  tb.press(12);
  EXPECT_TRUE(playLog().empty());
  EXPECT_EQ(tb.screen(), "");
  tb.t.seconds(1.5);
  tb.press(0);
  EXPECT_EQ(playedPaths(), Paths{"sounds/5_animals/1"});
  EXPECT_EQ(tb.screen(), "frog");
}

TEST(TabletTest, TheLanguageIsTheOneOfTheSceneStart) {
  Tablet tb(1);
  game::GameHelper::IDIOMA = 2;
  tb.press(4);
  EXPECT_EQ(tb.screen(), "cinco");
  // "cinco" is the word in both Spanish and Portuguese, so the sound's folder 2 is what shows that
  // language 1 was kept. The next key tells them apart by its word, "marrón" against "marrom".
  EXPECT_EQ(playedPaths(), Paths{"sounds/1_numbers/2/5"});
  tb.press(9 + 8);
  EXPECT_EQ(tb.screen(), "marrón");
  EXPECT_EQ(tb.tablet().audioTone, Resources::clip("sounds/hello/2"));
}

TEST(TabletTest, AKeyHeldThroughAModeChangeShowsTheNewSetWhenReleased) {
  Tablet tb;
  const glm::vec2 key = tb.t.find(Tablet::keyPath(0))->get<RectTransform>()->screenRect().center();
  // Finger 1 stays down while the mode button is clicked, so the key is still showing its pressed
  // picture when its set is replaced.
  Input::touchDown(1, key);
  tb.t.frames();
  EXPECT_EQ(tb.t.find(Tablet::keyPath(0))->get<Image>()->sprite(), Resources::sprite("phone/1_numbers/btn1_2"));
  tb.pair(2);
  Input::touchUp(1, key);
  tb.t.frames();
  EXPECT_EQ(tb.t.find(Tablet::keyPath(0))->get<Image>()->sprite(), Resources::sprite("phone/5_animals/btn1_1"));
}

TEST(TabletTest, BadInputIsLoggedAndIgnored) {
  Tablet tb(7);  // no such language: English
  EXPECT_TRUE(Log::claim("language 7 is not 0, 1 or 2; speaking English"));
  tb.press(0);
  EXPECT_EQ(tb.screen(), "one");
  clearPlayLog();
  // 18 and -1 are the nearest numbers outside the valid range of 0 to 17, one on each side.
  tb.tablet().onTouchTecla(18);
  tb.tablet().onTouchTecla(-1);
  EXPECT_TRUE(playLog().empty());
  EXPECT_TRUE(Log::claim("there is no key 18"));
  EXPECT_TRUE(Log::claim("there is no key -1"));
  EXPECT_EQ(tb.screen(), "one");
  // A pair beyond the sets leaves the keys blank and silent.
  tb.tablet().loadMode(8);
  clearPlayLog();
  tb.press(3);
  tb.press(12);
  EXPECT_TRUE(playLog().empty());
  EXPECT_EQ(tb.t.find(Tablet::keyPath(3))->get<Image>()->sprite(), nullptr);
  // loadMode takes the left pad's mode and the right pad gets the next one, so loading 8 gives
  // mode 8 for key 3 and mode 9 for key 12.
  EXPECT_TRUE(Log::claim("key 3 has no sound in mode 8"));
  EXPECT_TRUE(Log::claim("key 12 has no sound in mode 9"));
}

TEST(TabletTest, EveryResourceTheTabletLoadsIsInTheResourceTree) {
  std::vector<std::string> paths{"ui/click", "sounds/ring", "sounds/hello/1", "sounds/hello/2", "sounds/hello/3"};
  for (int mode = 0; mode < 6; ++mode) {
    for (int k = 0; k < 9; ++k) {
      paths.push_back(pictureOf(mode, k, "_1"));
      paths.push_back(pictureOf(mode, k, "_2"));
      // Only modes 0 and 1 differ by language; for the others the same path is added three times,
      // which merely repeats its check.
      for (int language = 0; language < 3; ++language) paths.push_back(soundOf(mode, k, language));
    }
  }
  // The scene's own pictures: loading it in each language logs no error.
  for (int language = 0; language < 3; ++language) {
    Tablet tb(language);
    for (const LogLine& line : Log::captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // The list already covers the three languages, so one pass over it is enough.
    if (language == 0) {
      for (const std::string& p : paths) EXPECT_TRUE(Resources::exists(p)) << p;
    }
  }
}

TEST(TabletTest, AColourKeyTintsTheDisplayAndAnAnimalOrAVehicleShowsItsPictureWithItsWord) {
  Tablet tb;
  Image& display = *tb.t.find(kDisplay)->get<Image>();
  SceneObject& picture = *tb.t.find(kDisplay + "/screenPicture");
  Text& word = *tb.t.find(kDisplay + "/txtScreen")->get<Text>();
  tb.press(9 + 2);  // red
  // The colour table follows the same order as the colour words: index 2 is red and index 6 is
  // black.
  EXPECT_EQ(display.color(), Game1_Tablet::_array_colors[2]);
  tb.press(9 + 6);  // black: the word turns light to be read on it
  EXPECT_EQ(display.color(), Game1_Tablet::_array_colors[6]);
  EXPECT_EQ(word.color(), kWhite);
  tb.press(0);  // a number puts the display back to white
  EXPECT_EQ(display.color(), kWhite);
  EXPECT_FALSE(picture.activeSelf());
  tb.pair(2);
  // Key 3 is on the left pad, mode 4, and shows "monkey"; key 14 is on the right, mode 5, and
  // shows "tractor".
  for (int tecla : {3, 9 + 5}) {
    tb.press(tecla);
    const int mode = tecla < 9 ? 4 : 5;
    EXPECT_TRUE(picture.activeSelf()) << tecla;
    EXPECT_EQ(picture.get<Image>()->sprite(), Resources::sprite(pictureOf(mode, tecla % 9, "_1"))) << tecla;
    EXPECT_EQ(tb.screen(), (mode == 4 ? kAnimals : kCars)[0][static_cast<size_t>(tecla % 9)]);
  }
  tb.pair(0);
  EXPECT_FALSE(picture.activeSelf());
}

TEST(TabletTest, TheCallShowsARingingTelephoneThenATalkingFace) {
  Tablet tb;
  tb.pair(1);
  SceneObject& ringing = *tb.t.find(kDisplay + "/callRinging");
  SceneObject& face = *tb.t.find(kDisplay + "/callFace");
  EXPECT_FALSE(ringing.activeSelf());
  for (int i = 0; i < 11; ++i) tb.press(9);
  const float called = Time::sinceSceneLoad();
  tb.t.seconds(0.3);
  EXPECT_TRUE(ringing.activeSelf());
  EXPECT_FALSE(face.activeSelf());
  EXPECT_NE(ringing.transform().rotation(), glm::quat(1, 0, 0, 0)) << "the telephone shakes";
  // 2.3 s is just past the answer at 2.24 s, when the face takes the telephone's place.
  tb.t.seconds(2.3 - (Time::sinceSceneLoad() - called));
  EXPECT_FALSE(ringing.activeSelf());
  EXPECT_TRUE(face.activeSelf());
  std::set<std::string> looks;
  for (int i = 0; i < 30; ++i) {
    tb.t.frames(1);
    looks.insert(face.get<Image>()->spriteName());
  }
  // The set keeps each look once, so equality needs both pictures to have appeared during the 30
  // frames and no third one.
  EXPECT_EQ(looks, (std::set<std::string>{"call_face", "call_face_talking"})) << "the mouth moves";
  tb.t.seconds(5.3 - (Time::sinceSceneLoad() - called));
  EXPECT_FALSE(face.activeSelf());
  EXPECT_FALSE(tb.tablet().inCall());
}

}  // namespace

// In notes mode the piano under the keys shows the note being played: the key
// of the same number lights in the note's colour while its note key is held,
// two at once with two fingers, and none in the telephone's keys or other modes.
TEST(TabletTest, ThePianoLightsTheKeyOfEachNoteWhileItIsHeld) {
  Tablet tb;
  const auto litKeys = [&] {
    std::vector<int> lit;
    // The piano's objects count from 1 and the keys from 0, so holding key 2 lights Lit3. With
    // activeInHierarchy a lit key under a hidden piano counts as dark.
    for (int k = 1; k <= 9; ++k)
      if (tb.t.find(kTablet + "/Piano/Lit" + std::to_string(k))->activeInHierarchy()) lit.push_back(k);
    return lit;
  };
  tb.pair(1);
  EXPECT_EQ(litKeys(), std::vector<int>{});
  const auto centre = [&](int tecla) { return tb.t.find(Tablet::keyPath(tecla))->get<RectTransform>()->screenRect().center(); };
  Input::touchDown(0, centre(2));
  tb.t.frames(2);
  EXPECT_EQ(litKeys(), std::vector<int>{3});
  EXPECT_EQ(tb.t.find(kTablet + "/Piano/Lit3")->get<Image>()->color(), Game1_Tablet::kNoteColours[2]);
  // Finger 0 is still down on key 2, so both notes must be lit, and lifting it must darken only
  // its own.
  Input::touchDown(1, centre(7));
  tb.t.frames(2);
  EXPECT_EQ(litKeys(), (std::vector<int>{3, 8}));
  Input::touchUp(0, centre(2));
  tb.t.frames(2);
  EXPECT_EQ(litKeys(), std::vector<int>{8});
  Input::touchUp(1, centre(7));
  Input::touchDown(2, centre(12));  // a telephone key lights nothing
  tb.t.frames(2);
  EXPECT_EQ(litKeys(), std::vector<int>{});
  Input::touchUp(2, centre(12));
  tb.t.frames(1);
}
