// The automation mode, run in-process on a small fixture scene.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/script.h"
#include "game/frame/ui_build.h"
#include "support/test_app.h"

using namespace engine;
namespace ui = game::ui;

namespace {

struct Counter : Behaviour {
  int clicks = 0;
};

void registerFixture() {
  Scenes::add("ScriptFixture", [](Scene& s) {
    SceneObject& c = ui::canvas(s);
    Text& label = ui::text(c, "Label", "zero", {0, 300}, {600, 100}, 60);
    Button& b = ui::button(c, "Button", "", {0, 0}, {300, 200});
    auto& counter = b.object().add<Counter>();
    Ref<Text> labelRef(label);
    b.addOnClick([&counter, labelRef] {
      ++counter.clicks;
      if (Text* t = labelRef.get()) t->setText("clicked " + std::to_string(counter.clicks));
      Prefs::setInt("CLICKS", counter.clicks);
    });
    ui::panel(c, "Hidden", kWhite, {0, -300}, {10, 10}).object().setActive(false);
  });
}

struct ScriptRun {
  int code;
  std::string out;
};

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

TEST(ScriptTest, DrivesLooksAndChecks) {
  const ScriptRun r = run(
      "# a comment line\n"
      "size 1920 1080\n"
      "seed 4\n"
      "click /Canvas/Button   # clicks the middle of the button\n"
      "tap 960 540\n"
      "expect text /Canvas/Label \"clicked 2\"\n"
      "expect pref CLICKS 2\n"
      "expect nopref OTHER\n"
      "expect active /Canvas/Button\n"
      "expect inactive /Canvas/Hidden\n"
      "expect children /Canvas 2\n"
      "expect scene ScriptFixture\n"
      "dump /Canvas/Label\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"text\":\"clicked 2\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"components\":[\"RectTransform\",\"Text\"]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("7 passed, 0 failed"), std::string::npos) << r.out;
}

TEST(ScriptTest, AFailedExpectationNamesItsLineAndExitsOne) {
  const ScriptRun r = run("click /Canvas/Button\nexpect text /Canvas/Label \"zero\"\nexpect scene Elsewhere\nclick /Canvas/Hidden\n");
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
  for (const Case& c : {Case{"wait 1\nfrobnicate\n", "line 2: unknown command \"frobnicate\""},
                        Case{"tap 10\n", "line 1: tap takes 2 arguments, got 1"},
                        Case{"wait soon\n", "line 1: \"soon\" is not a number"},
                        Case{"expect text /Canvas/Label \"open\n", "line 1: a quote is not closed"},
                        Case{"expect colour /Canvas red\n", "line 1: unknown expectation \"colour\""},
                        Case{"wait 1\nsize 800 600\n", "line 2: size must come before"}}) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.code, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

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
