// The spoken help of every game that has one, through the real scenes: its
// sentence is said once, in the visit's language, a moment after the help
// appears; a touch stops it; a touch before it begins means it is not said;
// the grown-ups' sound switch silences it; playing again without the help
// says nothing.

#include <gtest/gtest.h>

#include "game/shared/game_helper.h"
#include "game/shared/spoken_help.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using game::SpokenHelp;
using testing_support::TestApp;

namespace {

struct HelpCase {
  const char* scene;
  const char* holder;  // the object with the spoken help
  const char* voice;   // the voices' name before the language
};
constexpr HelpCase kHelps[] = {
    {"Game1_Tablet", "/Canvas/SpokenHelp", "tablet"},
    {"Game2_Clasificar", "/Canvas/INIT_HELP/SpokenHelp", "sorting"},
    {"Game3_PaintNumbers", "/Canvas/masksLayout/SpokenHelp", "paint"},
    {"Game4_KidsPinball", "/Canvas/INIT_HELP/SpokenHelp", "pinball"},
    {"Game5_Shapes", "/Canvas/INIT_HELP/SpokenHelp", "shapes"},
    {"Game6_Breakout", "/Canvas/INIT_HELP/SpokenHelp", "breakout"},
    {"Game7_Maze", "/Canvas/INIT_HELP/SpokenHelp", "maze"},
    {"Game8_Guess", "/Canvas/SpokenHelp", "guess"},
    {"Game9_Mole", "/Canvas/SpokenHelp", "mole"},
    {"Game10_Pizza", "/Canvas/INIT_HELP/SpokenHelp", "pizza"},
    {"Game11_Characters", "/Canvas/INIT_HELP/SpokenHelp", "characters"},
    {"Game12_Colors", "/Canvas/INIT_HELP/SpokenHelp", "colors"},
};
constexpr const char* kLanguages[] = {"en", "es", "pt"};

struct Visit {
  TestApp t;
  explicit Visit(const HelpCase& c, int language = 0, bool showHelp = true) {
    GameHelper::resetForNewRun();
    GameHelper::IDIOMA = language;
    GameHelper::SHOW_HELP = showHelp;
    game::installServices();
    game::registerScenes();
    t.app->start(c.scene);
    t.frames(1);
  }
  ~Visit() {
    setMuted(false);
    GameHelper::resetForNewRun();
    Log::claim("Interstitial ad is not ready yet.");  // the painting game's first canvas offers one
  }
  int plays(const std::string& clip) {
    int n = 0;
    for (const PlayRecord& p : playLog()) n += p.clip == clip;
    return n;
  }
};

AudioSource* voiceOf(Visit& v, const HelpCase& c) {
  SceneObject* holder = v.t.find(c.holder);
  EXPECT_NE(holder, nullptr) << c.holder;
  EXPECT_TRUE(holder && holder->get<SpokenHelp>()) << c.holder;
  return holder ? holder->get<AudioSource>() : nullptr;
}

}  // namespace

TEST(SpokenHelpTest, EachHelpSaysItsSentenceOnceInTheVisitsLanguageAndATouchStopsIt) {
  for (const HelpCase& c : kHelps) {
    for (int language = 0; language < 3; ++language) {
      SCOPED_TRACE(testing::Message() << c.scene << " " << kLanguages[language]);
      Visit v(c, language);
      const std::string clip = std::string(c.voice) + "_" + kLanguages[language];
      AudioSource* voice = voiceOf(v, c);
      ASSERT_NE(voice, nullptr);
      EXPECT_EQ(v.plays(clip), 0) << "said before the help has been seen";
      v.t.seconds(0.7);
      EXPECT_EQ(v.plays(clip), 1);
      EXPECT_TRUE(voice->isPlaying());
      EXPECT_TRUE(voice->clip && voice->clip->file().string().find("help/" + clip + ".wav") != std::string::npos);
      // The child starts: the sentence stops at once.
      Input::touchDown(0, {5, 5});
      v.t.frames(1);
      EXPECT_FALSE(voice->isPlaying());
      Input::touchUp(0, {5, 5});
      v.t.seconds(4.0);
      EXPECT_EQ(v.plays(clip), 1) << "said once";
    }
  }
}

TEST(SpokenHelpTest, ATouchBeforeTheVoiceTheSoundSwitchAndAReplayWithoutHelpKeepItQuiet) {
  for (const HelpCase& c : kHelps) {
    SCOPED_TRACE(c.scene);
    const std::string clip = std::string(c.voice) + "_en";
    {
      Visit early(c);
      early.t.tap({5, 5});
      early.t.seconds(3.0);
      EXPECT_EQ(early.plays(clip), 0) << "the child had started";
      EXPECT_TRUE(early.t.find(c.holder)->get<SpokenHelp>()->done());
    }
    {
      Visit muted(c);
      setMuted(true);
      muted.t.seconds(3.0);
      EXPECT_EQ(muted.plays(clip), 0);
      EXPECT_FALSE(voiceOf(muted, c)->isPlaying());
    }
  }
  // The games whose help follows GameHelper::SHOW_HELP: played again from the
  // result screen they start without it, and without its sentence.
  for (const HelpCase& c : kHelps) {
    const std::string scene = c.scene;
    if (scene == "Game1_Tablet" || scene == "Game3_PaintNumbers" || scene == "Game7_Maze" || scene == "Game12_Colors") continue;
    SCOPED_TRACE(scene + " again");
    Visit again(c, 0, /*showHelp=*/false);
    again.t.seconds(3.0);
    EXPECT_EQ(again.plays(std::string(c.voice) + "_en"), 0);
  }
}
