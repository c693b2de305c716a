// The command table: each row names a command, its arguments, when it may
// run, its help line and what it does. Adding a command is adding a row
// (and a row in docs/scripts.md).
//
// Contents: the rows, in the order the help lists them (set-up before
// anything runs; time and input; looking: shot, dump, scenes, resources,
// log; expectations), then looking a command up and printing the help.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/focus_navigator.h"
#include "engine/app/script_command.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace engine {

using namespace script;

namespace {
// "(x, y), d away", as a failed expect near reports the place it found.
std::string placeText(glm::vec3 at, float away) {
  std::ostringstream s;
  s << "(" << at.x << ", " << at.y << "), " << away << " away";
  return s.str();
}
}  // namespace

// Builds the table on the first call and keeps it for the life of the program, so the pointers
// lookUp returns stay valid. The row functions capture nothing, as they must to be stored as plain
// function pointers; they get all they need from the runner and the checked arguments.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
  using R = ScriptRunner;
  static const std::vector<Command> table = {
      // Set-up, before anything runs.
      {"size",
       {{"W", Kind::Pixels}, {"H", Kind::Pixels}},
       Stage::SetUp,
       "the window or surface size in pixels (default 1280 720)",
       [](R& r, const Args& a) {
         r.options_.width = a.whole(0);
         r.options_.height = a.whole(1);
         r.options_.keepWindowPlace = false;  // a size asked for is neither replaced nor remembered
       }},
      {"seed",
       {whole("N")},
       Stage::SetUp,
       "seeds the random generator",
       [](R& r, const Args& a) {
         r.options_.seeded = true;
         // The seed is unsigned, so a negative N wraps: -1 becomes 4294967295.
         r.options_.seed = static_cast<uint32_t>(a.whole(0));
       }},
      {"language",
       {word("NAME")},
       Stage::SetUp,
       "the device's language: English, Spanish or Portuguese",
       [](R& r, const Args& a) { r.options_.language = a.word(0); }},
      {"prefs",
       {word("DIR")},
       Stage::SetUp,
       "the preferences folder (default: a fresh temporary one)",
       [](R& r, const Args& a) { r.options_.prefsDir = a.word(0); }},
      {"scene",
       {word("NAME")},
       Stage::Either,
       "before the start: the first scene (default MainMenu); later: loads it",
       [](R& r, const Args& a) {
         // Before the start the name is only noted, and ensureStarted reports it if there is no
         // such scene.
         if (!r.app_) {
           r.startScene_ = a.word(0);
           return;
         }
         Scenes::load(a.word(0));
         r.step();
       }},

      {"setting",
       {word("KEY"), number("VALUE")},
       Stage::Run,
       "a number among the deployment settings, as if settings.json held it (ad_pause_seconds 0)",
       [](R&, const Args& a) { Settings::setNumber(a.word(0), a.number(1)); }},

      {"resize",
       {{"W", Kind::Pixels}, {"H", Kind::Pixels}},
       Stage::Run,
       "the screen changes size in the middle of play (a phone turned, a window resized), then a frame",
       [](R& r, const Args& a) {
         // Without a window only the app's own size changes. The app is told directly, so the new
         // size does not wait for a window event.
         if (SDL_Window* window = r.app_->window()) SDL_SetWindowSize(window, a.whole(0), a.whole(1));
         r.app_->resize(a.whole(0), a.whole(1));
         r.step();
       }},

      // Time and input.
      {"wait",
       {seconds("SECONDS")},
       Stage::Run,
       "runs frames of 1/60 s for that long",
       [](R& r, const Args& a) { r.step(framesFor(a.number(0))); }},
      {"frames", {count("N")}, Stage::Run, "runs N frames", [](R& r, const Args& a) { r.step(a.whole(0)); }},
      {"down",
       {place("X"), place("Y"), optional(whole("FINGER"))},
       Stage::Run,
       "a finger goes down, then a frame",
       [](R& r, const Args& a) {
         // The touch is entered before the frame, so that frame already sees it. The finger is 0
         // unless given; a pinch, for instance, uses down with fingers 0 and 1, then moves each by
         // its number.
         Input::touchDown(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"move",
       {place("X"), place("Y"), optional(whole("FINGER"))},
       Stage::Run,
       "a finger moves, then a frame",
       [](R& r, const Args& a) {
         // Moves in one jump, with a single frame after it; drag spreads the way over many frames.
         Input::touchMove(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"up",
       {place("X"), place("Y"), optional(whole("FINGER"))},
       Stage::Run,
       "a finger lifts, then a frame",
       [](R& r, const Args& a) {
         // The finger number must be the one given to down, and 0 stands for it in both when left
         // out. The lift carries its own place, which need not be that of the last move.
         Input::touchUp(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"cancel",
       {place("X"), place("Y"), optional(whole("FINGER"))},
       Stage::Run,
       "a touch is cancelled, then a frame",
       [](R& r, const Args& a) {
         Input::touchCancel(a.has(2) ? a.whole(2) : 0, a.point(0));
         r.step();
       }},
      {"tap",
       {place("X"), place("Y")},
       Stage::Run,
       "down, a frame, up, a frame",
       [](R& r, const Args& a) { r.touch(0, a.point(0), a.point(0), 0); }},
      {"drag",
       {place("X1"), place("Y1"), place("X2"), place("Y2"), seconds("SECONDS"), optional(whole("FINGER"))},
       Stage::Run,
       "down, moves over the time, up",
       [](R& r, const Args& a) {
         // At least one move is played, so a drag of 0 seconds still moves to its end before
         // lifting. Half a second gives 30 moves and 32 frames in all, with the one after the
         // press and the one after the lift.
         r.touch(a.has(5) ? a.whole(5) : 0, a.point(0), a.point(2), std::max(1, framesFor(a.number(4))));
       }},
      {"click",
       {word("PATH")},
       Stage::Run,
       "a tap on the centre of the control; a missing one fails",
       [](R& r, const Args& a) { r.press(a.word(0), "click", 1); }},
      {"hold",
       {word("PATH"), seconds("SECONDS")},
       Stage::Run,
       "pointer down on the control's centre, frames pass, pointer up; a missing one fails",
       [](R& r, const Args& a) { r.press(a.word(0), "hold", std::max(1, framesFor(a.number(1)))); }},
      {"key",
       {word("NAME"), optional(seconds("SECONDS"))},
       Stage::Run,
       "a key pressed (one frame by default) and released",
       [](R& r, const Args& a) {
         Input::keyPress(a.word(0));
         // The key stays down for at least one frame, even when the time is left out or rounds to
         // none: 0.5 s holds it for 30 frames, 0.001 s for one.
         r.step(std::max(1, framesFor(a.has(1) ? a.number(1) : 0.0)));
         Input::keyRelease(a.word(0));
         // One more frame with the key up, so that the release is seen before the next line runs.
         r.step();
       }},
      {"axis",
       {word("NAME"), number("VALUE")},
       Stage::Run,
       "sets a named axis until set again",
       [](R& r, const Args& a) {
         // Nothing here takes the override back, so a script that steers with an axis has to set
         // it again, to 0 say, to stop.
         Input::setAxisOverride(a.word(0), a.real(1));
         r.step();
       }},
      {"tilt",
       {number("X"), number("Y"), number("Z")},
       Stage::Run,
       "the device's acceleration, in g",
       [](R& r, const Args& a) {
         Input::setAcceleration({a.real(0), a.real(1), a.real(2)});
         r.step();
       }},
      {"type",
       {word("TEXT")},
       Stage::Run,
       "typed text",
       [](R& r, const Args& a) {
         Input::typeText(a.word(0));
         r.step();
       }},
      {"monkey",
       {count("N"), optional(whole("SEED"))},
       Stage::Run,
       "N random events (taps, drags, two fingers, cancels, keys, axes, tilts) at random frames",
       [](R& r, const Args& a) { r.monkey(a.whole(0), static_cast<uint32_t>(a.has(1) ? a.whole(1) : 1)); }},

      // Looking.
      {"shot",
       {word("FILE.png")},
       Stage::Run,
       "draws and saves the screen",
       [](R& r, const Args& a) {
         // Only a failure is counted: a screenshot that was saved adds nothing to the passed
         // total.
         if (!r.app_->saveScreenshot(a.word(0))) r.expectation(false, "a screenshot in " + a.word(0), "it could not be written");
       }},
      {"dump",
       {word("PATH")},
       Stage::Run,
       "one JSON line describing the object (\"/\": the scene's top objects); a missing one fails",
       [](R& r, const Args& a) {
         // The slash is matched before any lookup, so it never reaches the search for an object by
         // path. As with shot, a dump that works is not counted as a passed expectation.
         if (a.word(0) == "/") {
           *r.out_ << r.dumpRoots() << "\n";
         } else if (SceneObject* o = r.object(a.word(0))) {
           *r.out_ << r.dump(*o) << "\n";
         } else {
           r.expectation(false, "an object to dump at " + a.word(0), "no such object");
         }
       }},
      {"scenes",
       {},
       Stage::Run,
       "one JSON line: the names of the scenes there are",
       [](R& r, const Args&) { *r.out_ << nlohmann::json(Scenes::names()).dump() << "\n"; }},
      {"resources",
       {},
       Stage::Run,
       "one JSON line: the resource paths asked for since the last resources, by the scene that asked",
       [](R& r, const Args&) { *r.out_ << nlohmann::json(Resources::takeAsked()).dump() << "\n"; }},
      {"log",
       {},
       Stage::Run,
       "prints the log lines since the last log",
       [](R& r, const Args&) {
         // Takes the new lines out as it prints them, so a second log straight after shows only
         // what came in between. Every level other than Error is printed as info.
         for (const LogLine& l : Log::takeNew())
           *r.out_ << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text << "\n";
       }},

      // Expectations.
      {"expect scene",
       {word("NAME")},
       Stage::Run,
       "the active scene",
       [](R& r, const Args& a) {
         // The name is compared exactly, capitals included.
         r.expectation(Scenes::activeName() == a.word(0), "scene " + a.word(0), "scene " + Scenes::activeName());
       }},
      {"expect active",
       {word("PATH")},
       Stage::Run,
       "the object is active in the hierarchy",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         // The whole hierarchy counts: an object that is itself switched on fails here if a parent
         // is switched off.
         r.expectation(o && o->activeInHierarchy(), a.word(0) + " active", o ? "inactive" : "no such object");
       }},
      {"expect inactive",
       {word("PATH")},
       Stage::Run,
       "the object is not active in the hierarchy",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         // A missing object fails here too; it does not pass for an inactive one, so a mistyped
         // path is caught.
         r.expectation(o && !o->activeInHierarchy(), a.word(0) + " inactive", o ? "active" : "no such object");
       }},
      {"expect text",
       {word("PATH"), word("TEXT")},
       Stage::Run,
       "the text of a Text or an input field",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const Text* t = o ? o->get<Text>() : nullptr;
         const InputField* f = o ? o->get<InputField>() : nullptr;
         const std::string what = "text \"" + a.word(1) + "\" at " + a.word(0);
         // Either component will do. The message tells an object without text from a path that
         // leads nowhere.
         if (!t && !f) {
           r.expectation(false, what, o ? "no text there" : "no such object");
           return;
         }
         // When the object has both, the Text is the one compared. The match is exact, spaces and
         // capitals included.
         const std::string has = t ? t->text() : f->text();
         r.expectation(has == a.word(1), what, "\"" + has + "\"");
       }},
      {"expect fill",
       {word("PATH"), number("VALUE"), optional(number("TOLERANCE"))},
       Stage::Run,
       "an Image's fill amount (tolerance 0.001)",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const Image* img = o ? o->get<Image>() : nullptr;
         const std::string what = "fill " + a.word(1) + " at " + a.word(0);
         if (!img) {
           r.expectation(false, what, o ? "no image there" : "no such object");
           return;
         }
         // Some tolerance is needed even for a value set exactly, because a float 0.3 differs from
         // the double 0.3 by about 0.00000001. A tolerance of 0 in the script would therefore fail
         // for such values.
         const double tolerance = a.has(2) ? a.number(2) : 0.001;
         r.expectation(std::abs(img->fillAmount() - a.number(1)) <= tolerance, what, std::to_string(img->fillAmount()));
       }},
      {"expect near",
       {word("PATH"), place("X"), place("Y"), number("TOLERANCE")},
       Stage::Run,
       "the object's world position is within TOLERANCE of (X, Y)",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         // Uses the words as the script wrote them, so the message shows 0.5 and not a reformatted
         // number.
         const std::string what = a.word(0) + " within " + a.word(3) + " of (" + a.word(1) + ", " + a.word(2) + ")";
         if (!o) {
           r.expectation(false, what, "no such object");
           return;
         }
         const glm::vec3 p = o->transform().position();
         // Only x and y count and depth is left out. An object at (3, 4, 9) is 5 away from (0, 0),
         // which passes with a tolerance of 5, as the limit itself is allowed.
         const float away = glm::length(glm::vec2(p) - a.point(1));
         r.expectation(away <= a.real(3), what, placeText(p, away));
       }},
      {"expect pixel",
       {place("X"), place("Y"), {"COLOUR", Kind::Colour}, number("TOLERANCE")},
       Stage::Run,
       "the drawn screen's pixel, each of red, green and blue within TOLERANCE (0 to 255) of RRGGBB",
       [](R& r, const Args& a) {
         const std::string what = "pixel (" + a.word(0) + ", " + a.word(1) + ") of " + a.word(2);
         Renderer* renderer = r.app_->renderer();
         const int x = a.whole(0), y = a.whole(1);
         // X and Y are in screen pixels, from 0 to one less than the width and height. The bounds
         // are checked before drawing, and with no renderer there is nothing to read, so that
         // fails as well.
         if (!renderer || x < 0 || y < 0 || x >= renderer->width() || y >= renderer->height()) {
           r.expectation(false, what, renderer ? "a point outside the screen" : "no screen");
           return;
         }
         // Draws the present state without running a frame, so the pixel read is not left over
         // from an earlier drawing and the game does not move on.
         r.app_->draw();
         uint8_t px[4] = {0, 0, 0, 0};
         // The middle of the screen pixel, on a target that may hold several pixels to one.
         const float k = renderer->pixelRatio();
         // Adding a half aims at the middle of the screen pixel: at a ratio of 2, x 10 becomes 21,
         // inside the block of 20 and 21. The minimum keeps rounding from stepping past the last
         // column.
         const int tx = std::min(renderer->pixelWidth() - 1, static_cast<int>((static_cast<float>(x) + 0.5f) * k));
         const int ty = std::min(renderer->pixelHeight() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) * k));
         // Script places count from the bottom and SDL's rows from the top, so the row is turned
         // over. On a target 1440 pixels high, ty 21 is read from row 1418.
         const SDL_Rect one{tx, renderer->pixelHeight() - 1 - ty, 1, 1};
         // The RGBA32 format puts the bytes in the order red, green, blue, alpha on any byte
         // order, which the comparison by index below relies on. The pitch of 4 is one pixel's
         // bytes.
         if (SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) {
           r.expectation(false, what, std::string("an unreadable screen: ") + SDL_GetError());
           return;
         }
         // The colour arrives as one number, and a double holds its 24 bits exactly. FF8000 is
         // 16744448, which splits into 255, 128 and 0.
         const auto want = static_cast<uint32_t>(a.number(2));
         const int wanted[3] = {static_cast<int>((want >> 16) & 0xff), static_cast<int>((want >> 8) & 0xff),
                                static_cast<int>(want & 0xff)};
         bool close = true;
         // Each channel has to be within the tolerance by itself; the differences are not added
         // up. The bytes widen to int before subtracting, so 10 against 12 gives 2 and does not
         // wrap. Alpha is ignored.
         for (int c = 0; c < 3; ++c) close = close && std::abs(px[c] - wanted[c]) <= a.number(3);
         std::ostringstream found;
         // The width applies to one output only and is set again for each channel, while hex and
         // the zero fill stay on. The int{} matters, since a uint8_t would be printed as a
         // character. 255, 128, 0 reads ff8000, the form the script uses.
         found << std::hex << std::setfill('0') << std::setw(2) << int{px[0]} << std::setw(2) << int{px[1]} << std::setw(2)
               << int{px[2]};
         r.expectation(close, what, found.str());
       }},
      {"expect gallery",
       {whole("N")},
       Stage::Run,
       "the platform's gallery folder holds N pictures and nothing else, each a PNG of the screen's size",
       [](R& r, const Args& a) {
         const std::filesystem::path folder = platform().galleryFolder();
         int pictures = 0;
         std::string problem;
         std::error_code ec;
         // With the error code passed in, a folder that cannot be opened does not throw but reads
         // as empty, so it holds 0 pictures.
         for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
           const std::string name = entry.path().filename().string();
           // Only names ending in .png, in small letters, are decoded. Anything else, and a .png
           // that does not decode, leaves the surface null and is reported as not a picture.
           SDL_Surface* s = entry.path().extension() == ".png" ? Texture::decode(entry.path().string()).surface : nullptr;
           if (!s) {
             problem = name + ", which is not a picture";
             continue;
           }
           const Renderer* screen = r.app_->renderer();
           // Compared with the target's real pixels, which at a ratio of 2 are twice the screen's
           // size each way. Without a renderer the size is not checked.
           if (screen && (s->w != screen->pixelWidth() || s->h != screen->pixelHeight())) {
             problem = name + " of " + std::to_string(s->w) + "x" + std::to_string(s->h);
           }
           // The decoded surface belongs to this loop and is freed on each pass; the early
           // continue above happens only when there is none.
           SDL_FreeSurface(s);
           ++pictures;
         }
         // Both must hold: the right number and no problem. A picture of the wrong size is still
         // counted, so the failure can show the expected number followed by the reason. With
         // several problems the last one found is named.
         r.expectation(pictures == a.whole(0) && problem.empty(), a.word(0) + " pictures in " + folder.string(),
                       std::to_string(pictures) + (problem.empty() ? "" : ", and " + problem));
       }},
      {"expect pref",
       {word("KEY"), word("VALUE")},
       Stage::Run,
       "the preferences store holds VALUE under KEY",
       [](R& r, const Args& a) {
         // A key holds either an int or a text; both compare as written.
         const std::string has = Prefs::valueAsText(a.word(0)).value_or("no such key");
         // The comparison is between texts, so a stored 3 matches 3 but not 03 or 3.0.
         r.expectation(has == a.word(1), "pref " + a.word(0) + " = " + a.word(1), has);
       }},
      {"pref",
       {word("KEY"), whole("VALUE")},
       Stage::Run,
       "sets a whole number in the preferences store (a grown-ups' setting)",
       [](R&, const Args& a) { Prefs::setInt(a.word(0), a.whole(1)); }},
      {"expect focused",
       {word("PATH")},
       Stage::Run,
       "the keys' highlight is shown and rests on the object",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         SceneObject* on = FocusNavigator::focused();
         const std::string found = !FocusNavigator::shown() ? "no highlight" : (on ? on->path() : "nothing");
         // Three things have to hold: the object exists, the ring is showing, and it rests on this
         // very object. A ring on a child or a parent fails, and the message gives the path it is
         // on.
         r.expectation(o && FocusNavigator::shown() && on == o, "highlight on " + a.word(0), o ? found : "no such object");
       }},
      {"expect nopref",
       {word("KEY")},
       Stage::Run,
       "the preferences store has no KEY",
       [](R& r, const Args& a) { r.expectation(!Prefs::hasKey(a.word(0)), "no pref " + a.word(0), "it is set"); }},
      {"expect logged",
       {word("TEXT")},
       Stage::Run,
       "some log line contains the text; error lines with it are claimed",
       [](R& r, const Args& a) {
         // Claims first, whatever the result, so an error the script expects does not fail a later
         // expect noerrors.
         Log::claim(a.word(0));
         r.expectation(Log::contains(a.word(0)), "a log line with \"" + a.word(0) + "\"", "none");
       }},
      {"claim",
       {word("TEXT")},
       Stage::Run,
       "claims the error lines logged so far that contain the text, if there are any (a storm may or may not provoke them)",
       [](R&, const Args& a) { Log::claim(a.word(0)); }},
      {"expect noerrors",
       {},
       Stage::Run,
       "no error line was logged that an expect logged has not claimed",
       [](R& r, const Args&) {
         const std::vector<std::string> errors = Log::takeUnclaimedErrors();
         // The first line's text is read only when there is one, as front() on an empty list is
         // undefined. A failure gives the count and the first line; the log command can show the
         // rest.
         r.expectation(errors.empty(), "no unclaimed error line",
                       errors.empty() ? "" : std::to_string(errors.size()) + ", the first \"" + errors.front() + "\"");
       }},
      {"expect played",
       {word("CLIP")},
       Stage::Run,
       "a sound of that name was played",
       [](R& r, const Args& a) {
         const auto& plays = playLog();
         // Any play in the record will do, however long ago and however often, so this cannot tell
         // a second play from the first.
         const bool found = std::any_of(plays.begin(), plays.end(), [&](const PlayRecord& p) { return p.clip == a.word(0); });
         r.expectation(found, "clip " + a.word(0) + " played", std::to_string(plays.size()) + " other plays");
       }},
      {"expect opened",
       {word("URL")},
       Stage::Run,
       "a link was opened",
       [](R& r, const Args& a) {
         const auto& links = openedLinks();
         // The whole address must match, not a part of it. The count in the message covers every
         // link opened, as none of them was the one sought.
         r.expectation(std::find(links.begin(), links.end(), a.word(0)) != links.end(), "link " + a.word(0) + " opened",
                       std::to_string(links.size()) + " other links");
       }},
      {"expect state",
       {word("PATH"), word("STATE")},
       Stage::Run,
       "the object's animation player plays (or holds) that state",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const std::string what = a.word(0) + " in state " + a.word(1);
         const Animator* anim = o ? o->get<Animator>() : nullptr;
         if (!anim) {
           r.expectation(false, what, o ? "no animation player" : "no such object");
           return;
         }
         // The state's name must match exactly. An empty one is reported as no state, so the
         // message is not left blank.
         r.expectation(anim->currentState() == a.word(1), what, anim->currentState().empty() ? "no state" : anim->currentState());
       }},
      {"expect children",
       {word("PATH"), whole("N")},
       Stage::Run,
       "the object has N active children",
       [](R& r, const Args& a) {
         SceneObject* o = r.object(a.word(0));
         const std::string what = a.word(0) + " with " + a.word(1) + " active children";
         if (!o) {
           r.expectation(false, what, "no such object");
           return;
         }
         int active = 0;
         // Counts direct children by their own switch, not grandchildren, and a parent that is
         // switched off does not change the number.
         for (const auto& ch : o->children()) active += ch->activeSelf() ? 1 : 0;
         r.expectation(active == a.whole(1), what, std::to_string(active));
       }},
  };
  return table;
}

// Finds the row whose name matches the line's first words, or null when none does; execute() turns
// null into the message about an unknown command or expectation. It compares whole words exactly,
// so Click does not find click.
const ScriptRunner::Command* ScriptRunner::lookUp(const std::vector<std::string>& words) {
  const Command* best = nullptr;
  for (const Command& c : commands()) {
    const size_t n = c.nameWords();
    // A line shorter than the name cannot match, and without this check the loop below would read
    // past its end. A bare expect is thus passed over by all the two-word rows.
    if (words.size() < n) continue;
    std::string name = words[0];
    for (size_t i = 1; i < n; ++i) name += " " + words[i];
    // The longer name wins, so a one-word command could stand beside two-word ones that begin with
    // the same word, in whatever order the rows come.
    if (name == c.name && (!best || n > best->nameWords())) best = &c;
  }
  return best;
}

void ScriptRunner::printCommands(std::ostream& out) {
  size_t width = 0;
  // A first pass finds the longest signature, so that the second can pad every row to it and line
  // up the help texts.
  for (const Command& c : commands()) width = std::max(width, c.signature().size());
  for (const Command& c : commands()) {
    // The padding applies to the signature alone. The down row begins "down X Y [FINGER]", the
    // brackets marking what may be left out.
    out << "  " << std::left << std::setw(static_cast<int>(width)) << c.signature() << "  " << c.help
        << (c.stage == Stage::SetUp ? ", before anything runs" : "") << "\n";
  }
}

}  // namespace engine
