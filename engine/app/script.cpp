#include "engine/app/script.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/engine.h"

namespace engine {

namespace {
constexpr double kFrame = 1.0 / 60.0;

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
  double d;
  if (!parseNumber(s, d) || d != std::floor(d) || std::abs(d) > 1e9) return false;
  out = static_cast<int>(d);
  return true;
}

int framesFor(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 60.0))); }
}  // namespace

ScriptRunner::ScriptRunner(AppOptions options, std::string startScene)
    : options_(std::move(options)), startScene_(std::move(startScene)) {
  options_.captureLog = true;
}

ScriptRunner::~ScriptRunner() = default;

std::optional<std::vector<std::string>> ScriptRunner::split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size()) {
        const char n = line[++i];
        cur += n == 'n' ? '\n' : n;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == '#' && !inWord) {
      break;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(cur));
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(std::move(cur));
  return words;
}

bool ScriptRunner::ensureStarted(std::ostream& out) {
  if (app_) return true;
  if (startFailed_) return false;
  app_ = std::make_unique<App>(options_);
  if (!app_->start(startScene_)) {
    out << "cannot start: no scene named " << startScene_ << "\n";
    startFailed_ = true;
    return false;
  }
  return true;
}

void ScriptRunner::step(int frames) {
  for (int i = 0; i < frames && !quitRequested(); ++i) {
    const auto began = std::chrono::steady_clock::now();
    app_->frame(kFrame);
    if (!options_.headless) {
      // In a window the script plays at the speed a person would see.
      std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
    }
  }
}

SceneObject* ScriptRunner::object(const std::string& path) const { return world().find(path); }

void ScriptRunner::expectation(bool ok, const std::string& what, const std::string& found, std::ostream& out) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  out << "FAIL line " << line_ << ": expected " << what << ", found " << found << "\n";
}

bool ScriptRunner::centreOf(const std::string& path, glm::vec2& centre, std::string& why) const {
  SceneObject* o = object(path);
  if (!o) {
    why = "no object " + path;
    return false;
  }
  if (!o->activeInHierarchy()) {
    why = path + " is switched off";
    return false;
  }
  if (auto* rt = o->get<RectTransform>()) {
    centre = rt->screenRect().center();
  } else {
    centre = glm::vec2(o->transform().position());
  }
  return true;
}

std::string ScriptRunner::dump(const SceneObject& o) const {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  const glm::vec3 p = o.transform().position();
  j["position"] = {p.x, p.y, p.z};
  if (auto* rt = o.get<RectTransform>()) {
    const Rect r = rt->screenRect();
    j["rect"] = {r.x, r.y, r.width, r.height};
  }
  if (auto* t = o.get<Text>()) j["text"] = t->text();
  if (auto* img = o.get<Image>()) {
    j["picture"] = img->spriteName();
    j["fill"] = img->fillAmount();
  } else if (auto* raw = o.get<RawImage>()) {
    j["picture"] = raw->textureName();
  }
  if (auto* g = o.get<Graphic>()) {
    const Color c = g->color();
    j["color"] = {c.r, c.g, c.b, c.a};
  }
  if (auto* b = o.get<Button>()) j["buttonEnabled"] = b->interactable();
  j["children"] = nlohmann::json::array();
  for (const auto& ch : o.children()) j["children"].push_back(ch->name());
  j["components"] = nlohmann::json::array();
  for (const auto& c : o.components()) j["components"].push_back(typeName(typeid(static_cast<const Behaviour&>(*c))));
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ScriptRunner::monkey(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto anywhere = [&]() {
    return glm::vec2(static_cast<float>(pick(std::max(1, Screen::width()))), static_cast<float>(pick(std::max(1, Screen::height()))));
  };
  static const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Return", "Backspace"};
  for (int i = 0; i < count && !quitRequested(); ++i) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const glm::vec2 at = anywhere();
        Input::touchDown(0, at);
        step();
        Input::touchUp(0, at);
        break;
      }
      case 4:
      case 5: {
        glm::vec2 a = anywhere();
        const glm::vec2 b = anywhere();
        const int n = 2 + pick(20);
        Input::touchDown(0, a);
        step();
        for (int k = 1; k <= n; ++k) {
          Input::touchMove(0, a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
          step();
        }
        Input::touchUp(0, b);
        break;
      }
      case 6: {
        const glm::vec2 a = anywhere(), b = anywhere();
        Input::touchDown(1, a);
        Input::touchDown(2, b);
        step();
        Input::touchMove(1, anywhere());
        Input::touchMove(2, anywhere());
        step(1 + pick(5));
        Input::touchUp(2, b);
        Input::touchUp(1, a);
        break;
      }
      case 7: {
        const glm::vec2 a = anywhere();
        Input::touchDown(0, a);
        step(1 + pick(5));
        Input::touchCancel(0, anywhere());
        break;
      }
      case 8: {
        const char* k = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        Input::keyPress(k);
        step(1 + pick(10));
        Input::keyRelease(k);
        break;
      }
      default:
        if (pick(2) == 0) {
          Input::setAxisOverride(pick(2) ? "Horizontal" : "Vertical", static_cast<float>(pick(201) - 100) / 100.0f);
        } else {
          Input::setAcceleration({static_cast<float>(pick(201) - 100) / 100.0f, static_cast<float>(pick(201) - 100) / 100.0f, -1.0f});
        }
        break;
    }
    step(1 + pick(10));
  }
  Input::setAxisOverride("Horizontal", 0);
  Input::setAxisOverride("Vertical", 0);
  step(2);
}

ScriptRunner::Outcome ScriptRunner::execute(const std::vector<std::string>& w, std::ostream& out, std::string& problem) {
  const std::string& cmd = w[0];
  const size_t n = w.size() - 1;
  auto args = [&](size_t lo, size_t hi) {
    if (n < lo || n > hi) {
      problem = cmd + " takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                " arguments, got " + std::to_string(n);
      return false;
    }
    return true;
  };
  auto num = [&](size_t i, double& v) {
    if (!parseNumber(w[i], v)) {
      problem = "\"" + w[i] + "\" is not a number";
      return false;
    }
    return true;
  };
  auto integer = [&](size_t i, int& v) {
    if (!parseInt(w[i], v)) {
      problem = "\"" + w[i] + "\" is not a whole number";
      return false;
    }
    return true;
  };
  auto point = [&](size_t i, glm::vec2& p) {
    double x, y;
    if (!num(i, x) || !num(i + 1, y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  };

  // Set-up, before the app starts.
  if (cmd == "size" || cmd == "seed" || cmd == "language" || cmd == "prefs") {
    if (app_) {
      problem = cmd + " must come before the first command that runs the app";
      return Outcome::Malformed;
    }
    if (cmd == "size") {
      int wd, ht;
      if (!args(2, 2) || !integer(1, wd) || !integer(2, ht)) return Outcome::Malformed;
      if (wd < 64 || ht < 64 || wd > 8192 || ht > 8192) {
        problem = "size must be between 64 and 8192 pixels";
        return Outcome::Malformed;
      }
      options_.width = wd;
      options_.height = ht;
    } else if (cmd == "seed") {
      int s;
      if (!args(1, 1) || !integer(1, s)) return Outcome::Malformed;
      options_.seeded = true;
      options_.seed = static_cast<uint32_t>(s);
    } else if (cmd == "language") {
      if (!args(1, 1)) return Outcome::Malformed;
      options_.language = w[1];
    } else {
      if (!args(1, 1)) return Outcome::Malformed;
      options_.prefsDir = w[1];
    }
    return Outcome::Ok;
  }
  if (cmd == "scene" && !app_) {
    if (!args(1, 1)) return Outcome::Malformed;
    startScene_ = w[1];
    return Outcome::Ok;
  }

  // Everything else validates its arguments first, then runs the app.
  static const std::vector<std::string> kKnown = {"scene", "wait", "frames", "down", "move", "up", "cancel", "tap",
                                                  "drag", "click", "hold", "key", "axis", "tilt", "type", "shot",
                                                  "dump", "log", "expect", "monkey"};
  if (std::find(kKnown.begin(), kKnown.end(), cmd) == kKnown.end()) {
    problem = "unknown command \"" + cmd + "\"";
    return Outcome::Malformed;
  }
  double d1 = 0, d2 = 0, d3 = 0;
  int i1 = 0, i2 = 0;
  glm::vec2 p1{0}, p2{0};
  int finger = 0;
  auto optionalFinger = [&](size_t at) { return n < at || integer(at, finger); };
  if (cmd == "scene") {
    if (!args(1, 1)) return Outcome::Malformed;
  } else if (cmd == "wait") {
    if (!args(1, 1) || !num(1, d1)) return Outcome::Malformed;
  } else if (cmd == "frames") {
    if (!args(1, 1) || !integer(1, i1)) return Outcome::Malformed;
  } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
    if (!args(2, 3) || !point(1, p1) || !optionalFinger(3)) return Outcome::Malformed;
  } else if (cmd == "tap") {
    if (!args(2, 2) || !point(1, p1)) return Outcome::Malformed;
  } else if (cmd == "drag") {
    if (!args(5, 6) || !point(1, p1) || !point(3, p2) || !num(5, d1) || !optionalFinger(6)) return Outcome::Malformed;
  } else if (cmd == "click") {
    if (!args(1, 1)) return Outcome::Malformed;
  } else if (cmd == "hold") {
    if (!args(2, 2) || !num(2, d1)) return Outcome::Malformed;
  } else if (cmd == "key") {
    if (!args(1, 2) || (n == 2 && !num(2, d1))) return Outcome::Malformed;
  } else if (cmd == "axis") {
    if (!args(2, 2) || !num(2, d1)) return Outcome::Malformed;
  } else if (cmd == "tilt") {
    if (!args(3, 3) || !num(1, d1) || !num(2, d2) || !num(3, d3)) return Outcome::Malformed;
  } else if (cmd == "type" || cmd == "shot" || cmd == "dump") {
    if (!args(1, 1)) return Outcome::Malformed;
  } else if (cmd == "log") {
    if (!args(0, 0)) return Outcome::Malformed;
  } else if (cmd == "monkey") {
    if (!args(1, 2) || !integer(1, i1) || (n == 2 && !integer(2, i2))) return Outcome::Malformed;
  } else if (cmd == "expect") {
    if (n < 1) {
      problem = "expect needs what to check";
      return Outcome::Malformed;
    }
    const std::string& what = w[1];
    const size_t m = n - 1;
    auto need = [&](size_t lo, size_t hi) {
      if (m < lo || m > hi) {
        problem = "expect " + what + " takes " + std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi)) +
                  " values, got " + std::to_string(m);
        return false;
      }
      return true;
    };
    if (what == "scene" || what == "active" || what == "inactive" || what == "nopref" || what == "logged" ||
        what == "played" || what == "opened") {
      if (!need(1, 1)) return Outcome::Malformed;
    } else if (what == "text" || what == "pref") {
      if (!need(2, 2)) return Outcome::Malformed;
    } else if (what == "fill") {
      if (!need(2, 3) || !num(3, d1) || (m == 3 && !num(4, d2))) return Outcome::Malformed;
    } else if (what == "children") {
      if (!need(2, 2) || !integer(3, i1)) return Outcome::Malformed;
    } else {
      problem = "unknown expectation \"" + what + "\"";
      return Outcome::Malformed;
    }
  }

  if (!ensureStarted(out)) return Outcome::Stop;

  if (cmd == "scene") {
    Scenes::load(w[1]);
    step();
  } else if (cmd == "wait") {
    step(framesFor(d1));
  } else if (cmd == "frames") {
    step(i1);
  } else if (cmd == "down") {
    Input::touchDown(finger, p1);
    step();
  } else if (cmd == "move") {
    Input::touchMove(finger, p1);
    step();
  } else if (cmd == "up") {
    Input::touchUp(finger, p1);
    step();
  } else if (cmd == "cancel") {
    Input::touchCancel(finger, p1);
    step();
  } else if (cmd == "tap") {
    Input::touchDown(0, p1);
    step();
    Input::touchUp(0, p1);
    step();
  } else if (cmd == "drag") {
    const int frames = std::max(1, framesFor(d1));
    Input::touchDown(finger, p1);
    step();
    for (int k = 1; k <= frames; ++k) {
      Input::touchMove(finger, p1 + (p2 - p1) * (static_cast<float>(k) / static_cast<float>(frames)));
      step();
    }
    Input::touchUp(finger, p2);
    step();
  } else if (cmd == "click" || cmd == "hold") {
    glm::vec2 c;
    std::string why;
    if (!centreOf(w[1], c, why)) {
      expectation(false, "a control to " + cmd + " at " + w[1], why, out);
      return Outcome::Ok;
    }
    Input::touchDown(0, c);
    step(cmd == "hold" ? std::max(1, framesFor(d1)) : 1);
    Input::touchUp(0, c);
    step();
  } else if (cmd == "key") {
    Input::keyPress(w[1]);
    step(std::max(1, framesFor(d1)));
    Input::keyRelease(w[1]);
    step();
  } else if (cmd == "axis") {
    Input::setAxisOverride(w[1], static_cast<float>(d1));
    step();
  } else if (cmd == "tilt") {
    Input::setAcceleration({static_cast<float>(d1), static_cast<float>(d2), static_cast<float>(d3)});
    step();
  } else if (cmd == "type") {
    Input::typeText(w[1]);
    step();
  } else if (cmd == "shot") {
    if (!app_->saveScreenshot(w[1])) expectation(false, "a screenshot in " + w[1], "it could not be written", out);
  } else if (cmd == "dump") {
    if (SceneObject* o = object(w[1])) {
      out << dump(*o) << "\n";
    } else {
      out << "{\"path\":\"" << w[1] << "\",\"missing\":true}\n";
    }
  } else if (cmd == "log") {
    for (const LogLine& l : Log::takeNew()) out << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text << "\n";
  } else if (cmd == "monkey") {
    monkey(i1, static_cast<uint32_t>(n == 2 ? i2 : 1));
  } else if (cmd == "expect") {
    const std::string& what = w[1];
    const std::string& a = w.size() > 2 ? w[2] : std::string{};
    const std::string& b = w.size() > 3 ? w[3] : std::string{};
    if (what == "scene") {
      expectation(Scenes::activeName() == a, "scene " + a, "scene " + Scenes::activeName(), out);
    } else if (what == "active" || what == "inactive") {
      SceneObject* o = object(a);
      const bool want = what == "active";
      if (!o) {
        expectation(false, a + " " + what, "no such object", out);
      } else {
        expectation(o->activeInHierarchy() == want, a + " " + what, o->activeInHierarchy() ? "active" : "inactive", out);
      }
    } else if (what == "text") {
      SceneObject* o = object(a);
      const Text* t = o ? o->get<Text>() : nullptr;
      const InputField* f = o ? o->get<InputField>() : nullptr;
      if (!t && !f) {
        expectation(false, "text \"" + b + "\" at " + a, o ? "no text there" : "no such object", out);
      } else {
        const std::string has = t ? t->text() : f->text();
        expectation(has == b, "text \"" + b + "\" at " + a, "\"" + has + "\"", out);
      }
    } else if (what == "fill") {
      SceneObject* o = object(a);
      const Image* img = o ? o->get<Image>() : nullptr;
      const double tol = w.size() > 4 ? d2 : 0.001;
      if (!img) {
        expectation(false, "fill " + b + " at " + a, o ? "no image there" : "no such object", out);
      } else {
        expectation(std::abs(img->fillAmount() - d1) <= tol, "fill " + b + " at " + a, std::to_string(img->fillAmount()), out);
      }
    } else if (what == "pref") {
      std::string has;
      if (!Prefs::hasKey(a)) {
        has = "no such key";
      } else {
        // A key holds either an int or a text; both compare as written.
        const std::string s = Prefs::getString(a, "\x01");
        has = s == "\x01" ? std::to_string(Prefs::getInt(a)) : s;
      }
      expectation(has == b, "pref " + a + " = " + b, has, out);
    } else if (what == "nopref") {
      expectation(!Prefs::hasKey(a), "no pref " + a, "it is set", out);
    } else if (what == "logged") {
      Log::claim(a);  // an error line the script expects is no fault
      expectation(Log::contains(a), "a log line with \"" + a + "\"", "none", out);
    } else if (what == "played") {
      const auto& log = playLog();
      const bool found = std::any_of(log.begin(), log.end(), [&](const PlayRecord& r) { return r.clip == a; });
      expectation(found, "clip " + a + " played", std::to_string(log.size()) + " other plays", out);
    } else if (what == "opened") {
      const auto& links = openedLinks();
      expectation(std::find(links.begin(), links.end(), a) != links.end(), "link " + a + " opened",
                  std::to_string(links.size()) + " other links", out);
    } else if (what == "children") {
      SceneObject* o = object(a);
      if (!o) {
        expectation(false, a + " with " + b + " active children", "no such object", out);
      } else {
        int active = 0;
        for (const auto& ch : o->children()) active += ch->activeSelf() ? 1 : 0;
        expectation(active == i1, a + " with " + b + " active children", std::to_string(active), out);
      }
    }
  }
  if (quitRequested()) {
    out << "the app quit\n";
    return Outcome::Stop;
  }
  return Outcome::Ok;
}

int ScriptRunner::run(std::istream& in, std::ostream& out) {
  std::string text;
  bool stopped = false;
  while (!stopped && std::getline(in, text)) {
    ++line_;
    auto words = split(text);
    std::string problem;
    Outcome outcome = Outcome::Ok;
    if (!words) {
      problem = "a quote is not closed";
      outcome = Outcome::Malformed;
    } else if (!words->empty()) {
      outcome = execute(*words, out, problem);
    }
    if (outcome == Outcome::Malformed) {
      out << "line " << line_ << ": " << problem << "\n";
      out.flush();
      return 2;
    }
    if (outcome == Outcome::Stop) stopped = true;
    out.flush();
  }
  if (!app_ && !startFailed_) ensureStarted(out);
  if (startFailed_) {
    out << passed_ << " passed, " << (failed_ + 1) << " failed\n";
    out.flush();
    return 1;
  }
  out << passed_ << " passed, " << failed_ << " failed\n";
  out.flush();
  return failed_ > 0 ? 1 : 0;
}

}  // namespace engine
