// Every scene on every screen shape: the frame's scenes and each built game
// of the catalogue (so a game that lands later is held to it too), started
// fresh at each size and taken there by a live resize. At every size:
// - every control (button, pointer target, text box) lies wholly on screen
//   (but a switched-off button waiting off screen to slide in), with the overlays each scene switches on later (the result
//   screen, the rate dialog) shown as well;
// - a picture is never cut by an edge: it is wholly on screen, wholly off it
//   (waiting to slide in), or reaches across the screen on the axis it leaves;
// - some opaque picture covers the whole screen, so no band of bare screen shows;
// - every object a child plays with (bricks, walls, paddle and ball; holes and
//   moles; drums; belts and figures; maze cells and goal; flippers and ball)
//   lies wholly on screen, wherever it is drawn (a canvas, world sprites or
//   the 3D view), and no control or named overlay (a bar, a sample, a star)
//   lies over one of them;
// - no two controls lie on top of each other;
// - on an upright screen, the controls and the play field leave no empty band
//   across the screen taller than a fifth of it: no layout squeezed into a
//   band across the middle;
// - a phone turned upright keeps every control (and every piece a finger
//   drags on a canvas) at least 90 % of its size held wide.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::sized;
using testing_support::TestApp;

namespace {

struct Size {
  int w, h;
};
// The shapes families have: landscape 4:3, 16:9, 20:9 and a window wider than
// 21:9; upright a 9:16 phone, a tall 9:19.5 one, a 3:4 tablet and a 4:5 window.
constexpr Size kSizes[] = {{1024, 768},  {1280, 720},  {2400, 1080}, {1280, 420},
                           {1080, 1920}, {1170, 2532}, {768, 1024},  {1080, 1350}};

// What a child plays with in each scene (objects and everything drawn below
// them, found from the scene's roots by path), and the overlays that must
// keep clear of it.
struct PlayField {
  std::string scene;
  std::vector<std::string> play;
  std::vector<std::string> overlays;
  // What a finger drags, drawn on the canvas (what of it is on screen): held
  // to its size upright as controls are.
  std::vector<std::string> dragged = {};
  // A field of its own shape (a maze, a wall of bricks, three belts), drawn
  // below this path, leaves bands upright that only its backdrop fills: it
  // reaches across the width instead.
  std::string keepsShape = {};
};
const std::vector<PlayField>& playFields() {
  static const std::vector<PlayField> fields = {
      {"Game1_Tablet", {"Canvas/Tablet/Display"}, {}},
      {"Game4_KidsPinball",
       {"PaddleLeft", "PaddleRight", "PaddleLeftSmall", "PaddleRightSmall", "Ball", "OuterWall", "GameController"},
       {"Canvas/CounterPanel"}},
      {"Game6_Breakout", {"Field", "GameController"}, {}, {}, "Field"},
      {"Game7_Maze", {"Canvas/META/Star", "Canvas/ball"}, {"Canvas/Progress"}, {}, "Canvas/board"},
      {"Game8_Guess", {"Canvas/Picture"}, {"Canvas/Progress"}},
      {"Game9_Mole", {"Holes"}, {"Canvas/Progress"}, {}, "Holes"},
      {"Game11_Characters", {"Drums", "Canvas/mostra"}, {"Canvas/Progress"}},
      {"Game12_Colors", {"Lanes"}, {"Canvas/Progress"}, {}, "Lanes"},
      {"Game2_Clasificar", {"Canvas/listOptions"}, {"Canvas/Progress"}, {"Canvas/listOptions", "Canvas/listTouch"}},
      // Upright the picture stands whole across the width, its places with it: the pieces keep their size.
      {"Game5_Shapes", {"Canvas/zonaObjectes"}, {}, {"Canvas/listTouch"}},
      {"Game10_Pizza", {"Canvas/Pizza", "Canvas/Boards"}, {}, {"Canvas/Boards", "Canvas/listTouch"}},
  };
  return fields;
}
const PlayField* playFieldOf(const std::string& scene) {
  for (const PlayField& f : playFields()) {
    if (f.scene == scene) return &f;
  }
  return nullptr;
}

bool overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 1.0f;  // edges that meet are not on top of each other
  return a.x + kTouch < b.max().x && b.x + kTouch < a.max().x && a.y + kTouch < b.max().y && b.y + kTouch < a.max().y;
}

bool draws(const SceneObject& o) {
  return o.get<Graphic>() || o.get<SpriteRenderer>() || o.get<MeshRenderer3D>() || o.get<Text3D>();
}
// Half a pixel for rounding through the transforms.
constexpr float kSlack = 0.5f;

std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

std::vector<std::string> sceneNames() {
  std::vector<std::string> names = {"MainMenu", "ParentalScreen"};
  for (const game::GameEntry& g : game::games()) {
    if (g.built()) names.emplace_back(g.scene);
  }
  return names;
}

// A button switched off while it waits off screen to slide in.
bool waiting(const SceneObject& o) {
  const auto* b = o.get<Button>();
  return b && !b->interactable();
}

bool isControl(const SceneObject& o) { return o.get<Button>() || o.get<PointerEvents>() || o.get<InputField>(); }

class Layout {
 public:
  explicit Layout(std::string where) : where_(std::move(where)) {
    screen_ = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A world-space game clears the whole screen with its camera's background.
    if (const Camera* camera = Camera::main(); camera && camera->isActiveAndEnabled() && camera->background.a >= 0.99f)
      covered_ = true;
  }

  // Checks every active object below `root`.
  void check(const SceneObject& root) {
    walk(root);
    expectControlsApart();
  }
  // Checks the scene's play field: all of it on screen, nothing over it.
  void checkPlay(const PlayField& field) {
    std::vector<std::pair<std::string, Rect>> played;
    for (const std::string& path : field.play) {
      const SceneObject* o = world().scene().top().find(path);
      ASSERT_NE(o, nullptr) << where_ << ": no " << path;
      gatherDrawn(*o, played);
    }
    for (const auto& [path, r] : played) {
      played_.emplace_back(path, r);
      EXPECT_TRUE(inside(r)) << where_ << ": " << path << " at " << describe(r) << " is not whole on screen";
    }
    std::vector<std::pair<std::string, Rect>> over = controls_;
    for (const std::string& path : field.overlays) {
      const SceneObject* o = world().scene().top().find(path);
      ASSERT_NE(o, nullptr) << where_ << ": no " << path;
      if (!o->activeInHierarchy()) continue;
      if (const std::optional<Rect> r = screenRectOf(*o)) over.emplace_back(o->path(), *r);
    }
    for (const auto& [path, r] : played) {
      for (const auto& [overPath, o] : over) {
        EXPECT_FALSE(overlap(r, o)) << where_ << ": " << overPath << " at " << describe(o) << " lies over " << path << " at "
                                    << describe(r);
      }
    }
  }
  // What the scene gives a child to see and touch leaves no empty band across
  // an upright screen taller than this share of its height.
  void expectAcrossTheWidth(const std::string& path) const {
    const SceneObject* o = world().scene().top().find(path);
    ASSERT_NE(o, nullptr) << where_ << ": no " << path;
    std::vector<std::pair<std::string, Rect>> drawn;
    gatherDrawn(*o, drawn);
    float low = screen_.width, high = 0;
    for (const auto& [piece, r] : drawn) {
      low = std::min(low, r.x);
      high = std::max(high, r.max().x);
    }
    EXPECT_GE(high - low, 0.85f * screen_.width) << where_ << ": the field reaches only from x " << low << " to " << high;
  }
  void expectNoEmptyBand() const {
    constexpr float kMostEmpty = 0.2f;
    std::vector<std::pair<float, float>> spans;
    for (const auto& [path, r] : controls_) spans.emplace_back(r.y, r.max().y);
    for (const auto& [path, r] : played_) spans.emplace_back(r.y, r.max().y);
    std::sort(spans.begin(), spans.end());
    float reached = 0, widest = 0, from = 0;
    for (const auto& [low, high] : spans) {
      if (low - reached > widest) {
        widest = low - reached;
        from = reached;
      }
      reached = std::max(reached, high);
    }
    if (screen_.height - reached > widest) {
      widest = screen_.height - reached;
      from = reached;
    }
    EXPECT_LE(widest, kMostEmpty * screen_.height)
        << where_ << ": nothing to see or touch from y " << from << " to " << from + widest << " (an empty band)";
  }
  // The smaller side of each control, and of each dragged piece on screen, by path.
  std::map<std::string, float> sizes(const PlayField* field) const {
    std::map<std::string, float> out;
    for (const auto& [path, r] : controls_) out[path] = std::min(r.width, r.height);
    if (!field) return out;
    for (const std::string& path : field->dragged) {
      const SceneObject* o = world().scene().top().find(path);
      if (!o) continue;
      std::vector<std::pair<std::string, Rect>> drawn;
      gatherDrawn(*o, drawn);
      for (const auto& [piece, r] : drawn) {
        if (inside(r)) out[piece] = std::min(r.width, r.height);
      }
    }
    return out;
  }
  // The share of the screen the play field's bounds take.
  float fieldShare() const {
    if (played_.empty()) return 0;
    Rect b = played_.front().second;
    for (const auto& [path, r] : played_) {
      const float x0 = std::min(b.x, r.x), y0 = std::min(b.y, r.y);
      const float x1 = std::max(b.max().x, r.max().x), y1 = std::max(b.max().y, r.max().y);
      b = {x0, y0, x1 - x0, y1 - y0};
    }
    const float x0 = std::max(b.x, 0.0f), y0 = std::max(b.y, 0.0f);
    const float x1 = std::min(b.max().x, screen_.width), y1 = std::min(b.max().y, screen_.height);
    return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0) / (screen_.width * screen_.height);
  }
  void expectCovered() const { EXPECT_TRUE(covered_) << where_ << ": no picture covers the whole screen (bands show)"; }

 private:
  bool inside(const Rect& r) const {
    return r.x >= -kSlack && r.y >= -kSlack && r.max().x <= screen_.width + kSlack && r.max().y <= screen_.height + kSlack;
  }
  bool outside(const Rect& r) const {
    return r.max().x <= kSlack || r.max().y <= kSlack || r.x >= screen_.width - kSlack || r.y >= screen_.height - kSlack;
  }
  static std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
  }

  static void gatherDrawn(const SceneObject& o, std::vector<std::pair<std::string, Rect>>& out) {
    if (!o.activeInHierarchy()) return;
    if (draws(o)) {
      if (const std::optional<Rect> r = screenRectOf(o); r && r->width > 0 && r->height > 0) out.emplace_back(o.path(), *r);
    }
    for (const auto& ch : o.children()) gatherDrawn(*ch, out);
  }

  // A control stretched over (nearly) the whole screen is a catcher of taps
  // behind the others, not one a child aims at.
  bool catcher(const Rect& r) const { return r.width >= 0.9f * screen_.width && r.height >= 0.9f * screen_.height; }

  void expectControlsApart() const {
    for (size_t i = 0; i < controls_.size(); ++i) {
      for (size_t j = i + 1; j < controls_.size(); ++j) {
        const auto& [a, ra] = controls_[i];
        const auto& [b, rb] = controls_[j];
        if (b.starts_with(a + "/") || a.starts_with(b + "/")) continue;  // a control inside another
        EXPECT_FALSE(overlap(ra, rb)) << where_ << ": controls " << a << " at " << describe(ra) << " and " << b << " at "
                                      << describe(rb) << " lie on top of each other";
      }
    }
  }

  void walk(const SceneObject& o) {
    if (!o.activeSelf()) return;
    if (const auto* rt = o.get<RectTransform>()) {
      const Rect r = rt->screenRect();
      const Graphic* graphic = o.get<Graphic>();
      const bool drawn = graphic != nullptr;
      if (isControl(o) && r.width > 0 && r.height > 0) {
        if (!(outside(r) && waiting(o))) {
          EXPECT_TRUE(inside(r)) << where_ << ": control " << o.path() << " at " << describe(r) << " leaves the screen";
          if (!catcher(r)) controls_.emplace_back(o.path(), r);
        }
      }
      if (drawn && graphic->color().a > 0.0f && r.width > 0 && r.height > 0 && !inside(r) && !outside(r)) {
        // Cut by an edge: only a picture that reaches across the screen on the axis it leaves.
        const bool leavesSideways = r.x < -kSlack || r.max().x > screen_.width + kSlack;
        const bool leavesUpOrDown = r.y < -kSlack || r.max().y > screen_.height + kSlack;
        const bool acrossWidth = r.x <= kSlack && r.max().x >= screen_.width - kSlack;
        const bool acrossHeight = r.y <= kSlack && r.max().y >= screen_.height - kSlack;
        EXPECT_TRUE((!leavesSideways || acrossHeight) && (!leavesUpOrDown || acrossWidth))
            << where_ << ": picture " << o.path() << " at " << describe(r) << " is cut by an edge";
      }
      if (drawn && graphic->color().a >= 0.99f && r.x <= kSlack && r.y <= kSlack && r.max().x >= screen_.width - kSlack &&
          r.max().y >= screen_.height - kSlack) {
        covered_ = true;
        controls_.clear();  // hidden under it: drawn, and reached by a finger, after them
      }
    }
    for (const auto& ch : o.children()) walk(*ch);
  }

  std::string where_;
  Rect screen_;
  bool covered_ = false;
  std::vector<std::pair<std::string, Rect>> controls_;
  std::vector<std::pair<std::string, Rect>> played_;  // the play field's pieces
};

// Shows each switched-off overlay of a canvas (a direct child: the result
// screen, a dialog) in turn, a frame on, for `look`, and switches it off again.
void eachOverlayShown(TestApp& t, const std::function<void(SceneObject&)>& look) {
  // The overlays as they stand now: a frame may add children to a canvas.
  std::vector<Ref<SceneObject>> overlays;
  for (Canvas* canvas : Canvas::inDrawOrder()) {
    for (const auto& child : canvas->object().children()) {
      if (!child->activeSelf()) overlays.emplace_back(*child);
    }
  }
  for (const Ref<SceneObject>& child : overlays) {
    if (!child || child->activeSelf()) continue;
    child->setActive(true);
    t.frames(1);
    look(*child);
    child->setActive(false);
    t.frames(1);
  }
  // An overlay switched on at once (the painting game's) may ask for its ad
  // before one has loaded: the app says so, and goes on.
  Log::claim("Interstitial ad is not ready yet.");
}

// Checks the scene as it stands, then once more with each overlay shown.
void checkScene(TestApp& t, const std::string& where) {
  SceneObject& top = world().scene().top();
  Layout layout(where);
  layout.check(top);
  layout.expectCovered();
  if (const PlayField* field = playFieldOf(Scenes::activeName())) layout.checkPlay(*field);
  if (Screen::height() > Screen::width()) {
    const PlayField* field = playFieldOf(Scenes::activeName());
    if (field && !field->keepsShape.empty()) {
      layout.expectAcrossTheWidth(field->keepsShape);
    } else {
      layout.expectNoEmptyBand();
    }
  }
  eachOverlayShown(t, [&](SceneObject& overlay) {
    Layout shown(where + " with " + overlay.path() + " shown");
    shown.check(overlay);
  });
}

void start(TestApp& t, const std::string& scene) {
  game::GameHelper::resetForNewRun();
  game::registerScenes();
  t.app->start(scene);
  t.seconds(0.5);
}

}  // namespace

TEST(LayoutTest, EverySceneFitsEveryScreenShapeFreshAndAfterAResize) {
  for (const std::string& scene : sceneNames()) {
    for (const Size size : kSizes) {
      TestApp t(sized(size.w, size.h));
      game::installServices();
      start(t, scene);
      checkScene(t, scene + " at " + sizeName(size));
    }
    TestApp t(sized(1280, 720));
    game::installServices();
    start(t, scene);
    for (const Size size : kSizes) {
      t.app->resize(size.w, size.h);
      t.frames(2);
      checkScene(t, scene + " resized to " + sizeName(size));
    }
  }
}

namespace {
// Every control of the scene as it starts, and of each overlay shown in turn
// (the result screen, a dialog), by its smaller side in pixels; the field's
// share of the screen.
struct Measure {
  std::map<std::string, float> sizes;
  float fieldShare = 0;
};
Measure measure(TestApp& t, const std::string& scene) {
  Measure m;
  const PlayField* field = playFieldOf(scene);
  {
    Layout layout(scene);
    layout.check(world().scene().top());
    if (field) layout.checkPlay(*field);
    m.sizes = layout.sizes(field);
    m.fieldShare = layout.fieldShare();
  }
  eachOverlayShown(t, [&](SceneObject& overlay) {
    Layout shown(scene);
    shown.check(overlay);
    for (const auto& [path, size] : shown.sizes(nullptr)) m.sizes.emplace(path + " (shown)", size);
  });
  return m;
}
}  // namespace

// The same phone held wide and upright (and a taller one upright): every
// control keeps at least 90 % of its size. With NUBARO_LAYOUT_REPORT set the
// sizes and the fields' shares are printed, a line a control.
TEST(LayoutTest, UprightEveryControlKeepsItsSizeHeldWide) {
  constexpr float kLeast = 0.9f;
  const bool report = std::getenv("NUBARO_LAYOUT_REPORT") != nullptr;
  const Size wide{2400, 1080};
  for (const std::string& scene : sceneNames()) {
    Measure held;
    {
      TestApp t(sized(wide.w, wide.h));
      game::installServices();
      start(t, scene);
      held = measure(t, scene);
    }
    for (const Size upright : {Size{1080, 2400}, Size{1170, 2532}}) {
      TestApp t(sized(upright.w, upright.h));
      game::installServices();
      start(t, scene);
      const Measure turned = measure(t, scene);
      if (report) {
        std::printf("%s field share %s %.2f, %s %.2f\n", scene.c_str(), sizeName(wide).c_str(), held.fieldShare,
                    sizeName(upright).c_str(), turned.fieldShare);
      }
      for (const auto& [path, size] : held.sizes) {
        const auto found = turned.sizes.find(path);
        if (found == turned.sizes.end()) continue;  // laid out only one way (a row of one shape)
        if (report) {
          std::printf("%s %s %s %.0f %s %.0f\n", scene.c_str(), path.c_str(), sizeName(wide).c_str(), size,
                      sizeName(upright).c_str(), found->second);
        }
        EXPECT_GE(found->second, kLeast * size) << scene << ": " << path << " is " << found->second << " px at "
                                                << sizeName(upright) << ", " << size << " px at " << sizeName(wide);
      }
    }
  }
}
