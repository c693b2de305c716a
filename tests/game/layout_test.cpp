// Every scene on every screen shape: the frame's scenes and each built game
// of the catalogue (so a game that lands later is held to it too), started
// fresh at each size and taken there by a live resize. At every size:
// - every control (button, pointer target, text box) lies wholly on screen
//   (but a switched-off button waiting off screen to slide in), with the overlays each scene switches on later (the result screen, the
//   rate dialog) shown as well;
// - a picture is never cut by an edge: it is wholly on screen, wholly off it
//   (waiting to slide in), or reaches across the screen on the axis it leaves;
// - some opaque picture covers the whole screen, so no band of bare screen shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;
using testing_support::sized;

namespace {

struct Size {
  int w, h;
};
// The landscape shapes families have: 4:3, 16:9, 20:9 and a window wider than 21:9.
constexpr Size kSizes[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {1280, 420}};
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

bool isControl(const SceneObject& o) {
  return o.get<Button>() || o.get<PointerEvents>() || o.get<InputField>();
}

class Layout {
 public:
  explicit Layout(std::string where) : where_(std::move(where)) {
    screen_ = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A world-space game clears the whole screen with its camera's background.
    if (const Camera* camera = Camera::main(); camera && camera->isActiveAndEnabled() && camera->background.a >= 0.99f)
      covered_ = true;
  }

  // Checks every active object below `root`.
  void check(const SceneObject& root) { walk(root); }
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

  void walk(const SceneObject& o) {
    if (!o.activeSelf()) return;
    if (const auto* rt = o.get<RectTransform>()) {
      const Rect r = rt->screenRect();
      const Graphic* graphic = o.get<Graphic>();
      const bool drawn = graphic != nullptr;
      if (isControl(o) && r.width > 0 && r.height > 0) {
        if (!(outside(r) && waiting(o))) {
          EXPECT_TRUE(inside(r)) << where_ << ": control " << o.path() << " at " << describe(r) << " leaves the screen";
        }
      }
      if (drawn && graphic->color().a >= 0.99f && r.x <= kSlack && r.y <= kSlack && r.max().x >= screen_.width - kSlack &&
          r.max().y >= screen_.height - kSlack) {
        covered_ = true;
      }
    }
    for (const auto& ch : o.children()) walk(*ch);
  }

  std::string where_;
  Rect screen_;
  bool covered_ = false;
};

// Checks the scene as it stands, then once more with each switched-off
// overlay of a canvas (a direct child: the result screen, a dialog) shown.
void checkScene(TestApp& t, const std::string& where) {
  SceneObject& top = world().scene().top();
  Layout layout(where);
  layout.check(top);
  layout.expectCovered();
  for (Canvas* canvas : Canvas::inDrawOrder()) {
    for (const auto& child : canvas->object().children()) {
      if (child->activeSelf()) continue;
      child->setActive(true);
      t.frames(1);
      Layout shown(where + " with " + child->path() + " shown");
      shown.check(*child);
      child->setActive(false);
      t.frames(1);
    }
  }
  // An overlay switched on at once (the painting game's) may ask for its ad
  // before one has loaded: the app says so, and goes on.
  Log::claim("Interstitial ad is not ready yet.");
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
