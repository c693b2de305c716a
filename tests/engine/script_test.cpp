// The automation mode, run in-process on a small fixture scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/script.h"
#include "engine/store/resources.h"
#include "game/shared/ui_build.h"
#include "support/test_app.h"

using namespace engine;
namespace ui = game::ui;

namespace {

// Feeds small text scripts to ScriptRunner inside the test process and checks the exit code and
// the printed text. registerFixture names a scene to Scenes, and run() starts a runner on it, with
// a string as the script and another string catching the output. The tests pin down three exit
// codes: 0 when the script succeeds, 1 when an expectation or an action fails, and 2 when the
// script is malformed or cannot be read. Later tests use scripts to check what dumps, pixels,
// logged errors, screenshots, resource lists and the help text report.
struct Counter : Behaviour {
  int clicks = 0;
};

// Must run before a runner starts on "ScriptFixture". The scripts depend on the object names,
// positions and counts set here, so a change to the layout means changing the expected numbers in
// the tests too.
void registerFixture() {
  Scenes::add("ScriptFixture", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    Text& label = ui::text(c, "Label", "zero", {0, 300}, {600, 100}, 60);
    Button& b = ui::button(c, "Button", "", {0, 0}, {300, 200});
    auto& counter = b.object().add<Counter>();
    Ref<Text> labelRef(label);
    // The counter is captured by plain reference, which relies on it living on the button's own
    // object. The label is another object, so it is held through a Ref and looked up at each
    // click, and a click with no label left still counts.
    b.addOnClick([&counter, labelRef] {
      ++counter.clicks;
      if (Text* t = labelRef.get()) t->setText("clicked " + std::to_string(counter.clicks));
      // Gives the scripts a second trace of a click, one that "expect pref" can read without going
      // through the label.
      Prefs::setInt("CLICKS", counter.clicks);
    });
    // The canvas gets four children, but the scripts expect "children /Canvas 3": this inactive
    // one is not counted.
    ui::panel(c, "Hidden", kWhite, {0, -300}, {10, 10}).object().setActive(false);
    // On a 1920 by 1080 screen the canvas centre is pixel (960, 540), so an x of -600 puts this
    // panel's centre at pixel (360, 540), where the pixel checks look.
    SceneObject& red = ui::panel(c, "Red", hex(0xff0000), {-600, 0}, {100, 100}).object();
    // The turn and the uneven scale give the dump values that differ from the defaults. Both leave
    // the centre where it is, so the pixel checks there still hold.
    red.transform().setLocalAngleZ(30.0f);
    red.transform().setLocalScale({1.5f, 1.5f, 1.0f});
  });
}

struct ScriptRun {
  int code;
  std::string out;
};

// Runs a whole script from the fixture scene and returns the exit code with everything the runner
// printed. Log echo is off only while the script runs and is turned on again before returning.
ScriptRun run(const std::string& script) {
  registerFixture();
  AppOptions o;
  o.headless = true;
  Log::setEcho(false);
  ScriptRunner runner(o, "ScriptFixture");
  std::istringstream in(script);
  std::ostringstream out;
  const int code = runner.run(in, out);
  Log::setEcho(true);
  return {code, out.str()};
}

}  // namespace

// The click by path and the tap at (960, 540) both land on the button, so the label and the
// preference must both say 2. The seven passes are the seven expect lines; size, seed, click, tap
// and dump add nothing to the tally.
TEST(ScriptTest, DrivesLooksAndChecks) {
  const ScriptRun r =
      run("# a comment line\n"
          "size 1920 1080\n"
          "seed 4\n"
          "click /Canvas/Button   # clicks the middle of the button\n"
          "tap 960 540\n"
          "expect text /Canvas/Label \"clicked 2\"\n"
          "expect pref CLICKS 2\n"
          "expect nopref OTHER\n"
          "expect active /Canvas/Button\n"
          "expect inactive /Canvas/Hidden\n"
          "expect children /Canvas 3\n"
          "expect scene ScriptFixture\n"
          "dump /Canvas/Label\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"text\":\"clicked 2\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"components\":[\"RectTransform\",\"Text\"]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("7 passed, 0 failed"), std::string::npos) << r.out;
}

// A failure does not stop the script: the second, third and fourth lines are all reported. The
// click on the inactive object counts as a failure although it is no expect line, while the
// successful first click does not count as a pass.
TEST(ScriptTest, AFailedExpectationNamesItsLineAndExitsOne) {
  const ScriptRun r =
      run("click /Canvas/Button\nexpect text /Canvas/Label \"zero\"\nexpect scene Elsewhere\nclick /Canvas/Hidden\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("FAIL line 2: expected text \"zero\" at /Canvas/Label, found \"clicked 1\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL line 3: expected scene Elsewhere, found scene ScriptFixture"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL line 4:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0 passed, 3 failed"), std::string::npos) << r.out;
}

TEST(ScriptTest, MalformedLinesExitTwoNamingTheLineAndTheProblem) {
  struct Case {
    std::string script, message;
  };
  // The messages are matched as fragments, so each holds just enough to fix the line and the
  // problem. In the last case the size itself is acceptable; it is refused for coming after a
  // wait.
  for (const Case& c :
       {Case{"wait 1\nfrobnicate\n", "line 2: unknown command \"frobnicate\""},
        Case{"tap 10\n", "line 1: tap takes 2 arguments, got 1"}, Case{"wait soon\n", "line 1: \"soon\" is not a number"},
        Case{"expect text /Canvas/Label \"open\n", "line 1: a quote is not closed"},
        Case{"expect colour /Canvas red\n", "line 1: unknown expectation \"colour\""},
        Case{"wait 1\nsize 800 600\n", "line 2: size must come before"}}) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// Quotes keep spaces inside one word, a backslash keeps a quote as a character, and an empty pair
// of quotes still yields a word. Without that last rule a script could not expect an empty text.
TEST(ScriptTest, SplitsQuotedWordsAndComments) {
  EXPECT_EQ(*ScriptRunner::split("expect text /A \"GOOD JOB!\" # done"),
            (std::vector<std::string>{"expect", "text", "/A", "GOOD JOB!"}));
  EXPECT_EQ(*ScriptRunner::split("type \"say \\\"hi\\\"\""), (std::vector<std::string>{"type", "say \"hi\""}));
  EXPECT_EQ(*ScriptRunner::split("expect text /A \"\""), (std::vector<std::string>{"expect", "text", "/A", ""}));
  EXPECT_TRUE(ScriptRunner::split("   # only a comment")->empty());
}

TEST(ScriptTest, MonkeyNeverBreaksTheApp) {
  const ScriptRun r = run("monkey 300 7\nexpect scene ScriptFixture\n");
  EXPECT_EQ(r.code, 0) << r.out;
}

// The lines of the output that are JSON, parsed.
std::vector<nlohmann::json> dumps(const std::string& out) {
  std::vector<nlohmann::json> found;
  std::istringstream lines(out);
  // Relies on a dump being printed as one whole object on one line: parse throws on a line that
  // starts with a brace but ends early. The empty check comes first because line[0] is read next.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') found.push_back(nlohmann::json::parse(line));
  return found;
}

TEST(ScriptTest, DumpsTurnAndSizeTheSceneTopAndFailsOnAMissingObject) {
  const ScriptRun r = run("size 1920 1080\ndump /Canvas/Red\ndump /\ndump /Canvas/Nope\n");
  EXPECT_EQ(r.code, 1) << r.out;
  const auto json = dumps(r.out);
  // Only two of the three dumps print an object, as the last path does not exist. This is an
  // ASSERT because the checks below index into the list.
  ASSERT_EQ(json.size(), 2u) << r.out;
  // Rotation is dumped as angles in degrees in x, y, z order, so the 30 given to setLocalAngleZ
  // comes back at index 2.
  EXPECT_NEAR(json[0]["rotation"][2].get<double>(), 30.0, 1e-3);
  EXPECT_NEAR(json[0]["rotation"][0].get<double>(), 0.0, 1e-3);
  EXPECT_NEAR(json[0]["scale"][0].get<double>(), 1.5, 1e-4);
  EXPECT_NEAR(json[0]["scale"][2].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(json[1]["path"], "/");
  EXPECT_EQ(json[1]["scene"], "ScriptFixture");
  EXPECT_EQ(json[1]["children"], nlohmann::json::array({"Canvas"}));
  EXPECT_NE(r.out.find("FAIL line 4: expected an object to dump at /Canvas/Nope, found no such object"), std::string::npos)
      << r.out;
}

// Near compares straight-line distance: (955, 545) is about 7.1 pixels from the button's centre
// and passes with 10, while (900, 540) is 60 away and fails. Pixel columns run from 0 to 1919
// here, so x 1920 is just outside. The first four expectations pass and the last four fail.
TEST(ScriptTest, NearAndPixelCheckPlacesAndTheDrawnScreen) {
  const ScriptRun r =
      run("size 1920 1080\n"
          "expect near /Canvas/Button 960 540 0.5\n"
          "expect near /Canvas/Button 955 545 10\n"
          "expect pixel 360 540 ff0000 8\n"   // the red square's centre
          "expect pixel 360 1000 000000 8\n"  // nothing drawn there
          "expect near /Canvas/Button 900 540 10\n"
          "expect near /Canvas/Nope 0 0 10\n"
          "expect pixel 360 540 00ff00 8\n"
          "expect pixel 1920 5 ffffff 0\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("FAIL line 6: expected /Canvas/Button within 10 of (900, 540), found (960, 540), 60 away"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAIL line 7: expected /Canvas/Nope within 10 of (0, 0), found no such object"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAIL line 8: expected pixel (360, 540) of 00ff00, found ff0000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL line 9: expected pixel (1920, 5) of ffffff, found a point outside the screen"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("4 passed, 4 failed"), std::string::npos) << r.out;
}

// Loading an unknown scene logs an error but is not itself a failure. The first noerrors passes,
// the second fails on the new error and uses it up, and the third passes. The second error is
// claimed by "expect logged", so the final noerrors passes too: four passes, one failure.
TEST(ScriptTest, NoErrorsFailsOnAnErrorLineThatNoExpectLoggedClaimed) {
  const ScriptRun r =
      run("expect noerrors\n"
          "scene NoSuchScene\n"
          "expect noerrors\n"
          "expect noerrors\n"  // each error line is reported once
          "scene NoSuchScene\n"
          "expect logged \"no scene named NoSuchScene\"\n"
          "expect noerrors\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("FAIL line 3: expected no unclaimed error line, found 1, the first \"no scene named NoSuchScene\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("4 passed, 1 failed"), std::string::npos) << r.out;
}

// Each script has a single bad line and must end with 2, not the 1 of a failed expectation. For an
// expect line the argument count leaves out the kind of check, so "expect near /Canvas 1 2" has
// three.
TEST(ScriptTest, NewArgumentKindsAreCheckedBeforeAnythingRuns) {
  struct Case {
    std::string script, message;
  };
  for (const Case& c : {Case{"expect pixel 1 1 red 3\n", "line 1: \"red\" is not a colour"},
                        Case{"expect near /Canvas 1 2\n", "line 1: expect near takes 4 arguments, got 3"},
                        Case{"expect noerrors now\n", "line 1: expect noerrors takes 0 arguments, got 1"},
                        Case{"expect\n", "line 1: expect needs what to check"},
                        Case{"size 10 10\n", "line 1: size must be between 64 and 8192 pixels"},
                        Case{"drag 1 2 3\n", "line 1: drag takes 5 to 6 arguments, got 3"},
                        // Times and counts beyond an hour or a million (once, the frame count wrapped and ran none).
                        Case{"wait 1e10\n", "line 1: \"1e10\" is not a number of seconds from 0 to 3600"},
                        Case{"drag 1 2 3 4 -1\n", "line 1: \"-1\" is not a number of seconds"},
                        Case{"hold /Canvas/Button 5000\n", "line 1: \"5000\" is not a number of seconds"},
                        Case{"key Space 1e300\n", "line 1: \"1e300\" is not a number of seconds"},
                        Case{"frames 2000000\n", "line 1: \"2000000\" is not a whole number from 0 to 1000000"},
                        Case{"monkey 1e9\n", "line 1: \"1e9\" is not a whole number from 0 to 1000000"},
                        Case{"tap 1e300 5\n", "line 1: \"1e300\" is not a place in pixels"}}) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// A screenshot goes only into a folder that is there: a mistyped path makes none.
TEST(ScriptTest, AShotIntoAMissingFolderFailsAndMakesNoFolder) {
  testing_support::TempDir dir;
  const std::filesystem::path missing = dir.path / "no" / "such";
  // The expectation claims the logged error and so passes; the exit code of 1 therefore comes from
  // the shot itself.
  const ScriptRun r = run("shot " + (missing / "a.png").string() + "\nexpect logged \"there is no folder\"\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("a screenshot in"), std::string::npos) << r.out;
  // Looks at the upper of the two absent folders, since creating the lower one would have had to
  // create this one first.
  EXPECT_FALSE(std::filesystem::exists(dir.path / "no"));
  // The same command with a folder that exists, to show that the folder alone made the difference
  // above.
  EXPECT_EQ(run("shot " + (dir.path / "a.png").string() + "\n").code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "a.png"));
}

// A script that cannot be read (a folder given for a file) is not an empty one.
TEST(ScriptTest, AScriptThatCannotBeReadExitsTwo) {
  testing_support::TempDir dir;
  registerFixture();
  AppOptions o;
  ScriptRunner runner(o, "ScriptFixture");
  // On Linux a folder can be opened as a stream and fail only when read, which looks like a script
  // with no lines unless the runner checks for the read error. The test calls the runner directly
  // because run() accepts only text.
  std::ifstream folder(dir.path);
  std::ostringstream out;
  EXPECT_EQ(runner.run(folder, out), 2);
  EXPECT_NE(out.str().find("the script cannot be read"), std::string::npos) << out.str();
}

// Every command the runner knows is in the help and in docs/scripts.md, which
// the game developers read.
TEST(ScriptTest, EveryCommandOfTheTableIsInTheHelpAndTheDocs) {
  std::ostringstream help;
  ScriptRunner::printCommands(help);
  std::ifstream file(std::string(NUBARO_TEST_DIR) + "/../docs/scripts.md");
  // Stops here if the document cannot be opened; otherwise every command would be reported as
  // undocumented.
  ASSERT_TRUE(file);
  const std::string docs((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream lines(help.str());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, second;
    words >> name;
    // The help gives each kind of check its own line starting with "expect", so the second word is
    // needed to tell them apart.
    if (name == "expect") {
      words >> second;
      name += " " + second;
    }
    // Only the opening backtick is part of the search, so the document may write arguments after
    // the name inside the same code span.
    EXPECT_NE(docs.find("`" + name), std::string::npos) << name << " is missing from docs/scripts.md";
  }
}

// What the web build lists each scene's packs from: the paths each scene asked
// for, by the scene active at the time (a missing one too), and each only once.
TEST(ScriptTest, ResourcesTellWhatEachSceneAskedForSinceTheLastTime) {
  Scenes::add("AskingFixture", [](Scene&) {
    Resources::sprite("pics/a");
    Resources::sprite("pics/a");
    Resources::clip("noises/b");
  });
  // Three resources commands and one scenes command give four JSON lines. The second resources
  // follows the scene change and holds that scene's requests; the third comes straight after it
  // and must be empty, because reporting clears the record.
  const ScriptRun r =
      run("frames 1\n"
          "resources\n"
          "scene AskingFixture\n"
          "frames 2\n"
          "resources\n"
          "resources\n"
          "scenes\n");
  EXPECT_EQ(r.code, 0) << r.out;
  Log::claim("resource not found: pics/a");  // the fixture has no such files: asked for all the same
  Log::claim("resource not found: noises/b");
  std::vector<nlohmann::json> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    // Unlike dumps(), this also takes lines that start with a square bracket, since scenes prints
    // an array.
    if (!line.empty() && (line[0] == '{' || line[0] == '[')) lines.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_FALSE(lines[0].contains("AskingFixture")) << lines[0];
  // The scene asks for pics/a twice and then noises/b; the list comes out sorted, with the repeat
  // folded.
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"AskingFixture": ["noises/b", "pics/a"]})"));
  EXPECT_EQ(lines[2], nlohmann::json::object());
  const auto names = lines[3].get<std::vector<std::string>>();
  // Checks only that both names are present, because scenes registered elsewhere in the same
  // process may be listed as well.
  EXPECT_NE(std::find(names.begin(), names.end(), "AskingFixture"), names.end()) << lines[3];
  EXPECT_NE(std::find(names.begin(), names.end(), "ScriptFixture"), names.end()) << lines[3];
}
