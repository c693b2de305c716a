// The shapes puzzle: levels and their layouts, the missing piece, drops right,
// wrong and nowhere, the second batch, the win, screen shapes and resizing, the help,
// and a whole level played by dragging as a child would.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "game/shared/game_helper.h"
#include "game/scenes.h"
#include "game/shapes/game5_shapes.h"
#include "game/shapes/game5_shapes_scene.h"
#include "game/shapes/shapes_levels.h"
#include "support/test_app.h"

using namespace engine;
using game::Game5_Shapes;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

struct Shapes {
  TestApp t;
  Game5_Shapes* game = nullptr;

  // Opens the scene at a stored level (none: the key stays absent).
  explicit Shapes(std::optional<int> stored = 0, int w = 1280, int h = 720, bool help = false, uint32_t seed = 1234)
      : t(sized(w, h, seed)) {
    GameHelper::resetForNewRun();
    GameHelper::SHOW_HELP = help;
    game::installServices();
    if (stored) Prefs::setInt("GAME5", *stored);
    Scenes::add("Game5_Shapes", game::buildGame5Shapes);
    t.app->start("Game5_Shapes");
    t.frames(1);
    game = t.find("/Canvas")->get<Game5_Shapes>();
  }

  SceneObject* piece(int k) { return t.find("/Canvas/listTouch")->child(static_cast<size_t>(k)); }
  SceneObject* slot(int i) { return t.find("/Canvas/zonaObjectes/listOptions")->child(static_cast<size_t>(i)); }
  SceneObject* mask(int i) { return slot(i)->child(0); }
  SceneObject* veil(int i) { return slot(i)->find("Veil"); }
  static std::string name(SceneObject* o) { return o->get<RawImage>()->textureName(); }
  static glm::vec2 screenAt(SceneObject* o) { return glm::vec2(o->transform().position()); }
  static glm::vec2 anchored(SceneObject* o) { return o->get<RectTransform>()->anchoredPosition(); }

  // The slot showing the piece's object.
  int slotOf(int k) {
    for (int i = 0; i < 9; ++i)
      if (name(slot(i)) == name(piece(k))) return i;
    return -1;
  }
  // The slot whose object has no piece.
  int piecelessSlot() {
    std::set<std::string> shown;
    for (int k = 0; k < 8; ++k) shown.insert(name(piece(k)));
    for (int i = 0; i < 9; ++i)
      if (!shown.count(name(slot(i)))) return i;
    return -1;
  }
  // A point of the screen in no slot's drop zone (and on no piece).
  glm::vec2 emptySpot() {
    const float a = slot(0)->get<RectTransform>()->screenRect().height;
    for (float y = 20; y < static_cast<float>(Screen::height()); y += 10) {
      for (float x = 200; x < static_cast<float>(Screen::width()) / 2; x += 10) {
        bool free = true;
        for (int i = 0; i < 9 && free; ++i) {
          const glm::vec2 d = glm::abs(glm::vec2(x, y) - screenAt(slot(i)));
          free = std::max(d.x, d.y) > a;
        }
        if (free) return {x, y};
      }
    }
    ADD_FAILURE() << "no free spot";
    return {};
  }
  // Drags piece k from where it stands to a screen point, as a finger would.
  void dragTo(int k, glm::vec2 to, int finger = 0) { t.drag(screenAt(piece(k)), to, 10, finger); }
  // Drags piece k onto its own slot and waits for it to arrive.
  void placeRight(int k) {
    dragTo(k, screenAt(slot(slotOf(k))));
    t.seconds(0.55);
  }
  int plays(const std::string& clip) {
    return static_cast<int>(
        std::count_if(playLog().begin(), playLog().end(), [&](const PlayRecord& p) { return p.clip == clip; }));
  }
};

// Positions worked out through transforms: equal to a thousandth of a pixel.
void expectAt(glm::vec3 got, glm::vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

}  // namespace

TEST(ShapesLevelsTest, TheTablesHoldTheLayoutsPicturesAndSets) {
  using namespace game::shapes;
  struct Cell {
    int level, slot, x, y;
    const char* path;
  };
  for (const Cell& c :
       {Cell{0, 0, -300, -144, "animals/1/01"}, Cell{5, 0, 613, 38, "casa/3/01"}, Cell{12, 3, -537, -331, "casa/1/04"},
        Cell{16, 8, -422, -393, "llocs/2/09"}, Cell{19, 6, -65, 187, "animals/2/07"}, Cell{26, 4, -18, 371, "llocs/3/05"}}) {
    EXPECT_EQ(_listPosX[c.level][c.slot], c.x) << "level " << c.level << " slot " << c.slot;
    EXPECT_EQ(_listPosY[c.level][c.slot], c.y) << "level " << c.level << " slot " << c.slot;
    EXPECT_EQ(_listPathTexture[c.level][c.slot], c.path);
  }
  EXPECT_EQ(_listImageTexture[0], "game5_level1");
  EXPECT_EQ(_listImageTexture[13], "game5_level5");
  EXPECT_EQ(_listImageTexture[26], "game5_level9");
}

TEST(ShapesTest, TheSceneLaysOutTheStoredLevel) {
  for (int level : {0, 13, 26}) {
    Shapes s(level);
    const auto l = static_cast<size_t>(level);
    EXPECT_EQ(s.game->level(), level);
    EXPECT_EQ(s.t.find("/Canvas/levelImage")->get<Image>()->spriteName(), game::shapes::_listImageTexture[l]);
    SceneObject* shadows = s.t.find("/Canvas/zonaObjectesSombra");
    for (int i = 0; i < 9; ++i) {
      const auto c = static_cast<size_t>(i);
      const glm::vec3 want(game::shapes::_listPosX[l][c], game::shapes::_listPosY[l][c], 0);
      const TexturePtr picture = Resources::texture(game::shapes::_listPathTexture[l][c]);
      ASSERT_TRUE(picture) << game::shapes::_listPathTexture[l][c];
      for (SceneObject* o : {s.slot(i), shadows->child(c)}) {
        EXPECT_EQ(o->transform().localPosition(), want) << o->path();
        EXPECT_EQ(o->get<RawImage>()->texture(), picture) << o->path();
      }
    }
  }
}

TEST(ShapesTest, AnAbsentOrOutOfRangeLevelPlaysLevelZero) {
  for (std::optional<int> stored :
       {std::optional<int>{}, std::optional<int>{27}, std::optional<int>{-1}, std::optional<int>{1000}}) {
    Shapes s(stored);
    EXPECT_EQ(s.game->level(), 0);
    EXPECT_EQ(s.t.find("/Canvas/levelImage")->get<Image>()->spriteName(), "game5_level1");
    EXPECT_EQ(Log::claim("is not between 0 and 26; playing level 0"), stored.has_value());
  }
}

TEST(ShapesTest, TheMissingPieceIsTheOneWhoseSlotStartsFilled) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Shapes s(0, 1280, 720, false, seed);
    std::set<std::string> names;
    for (int k = 0; k < 8; ++k) names.insert(Shapes::name(s.piece(k)));
    EXPECT_EQ(names.size(), 8u) << "eight different objects";
    const int missing = s.piecelessSlot();
    ASSERT_GE(missing, 0);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(s.mask(i)->activeSelf(), i != missing) << "slot " << i << " seed " << seed;
      EXPECT_EQ(s.veil(i)->activeSelf(), i == missing) << "slot " << i << " seed " << seed;
    }
  }
}

TEST(ShapesTest, ARightDropFliesThePieceInAndFillsTheSlot) {
  Shapes s;
  const int target = s.slotOf(0);
  s.dragTo(0, Shapes::screenAt(s.slot(target)) + glm::vec2(20, -15));  // near the centre is enough
  EXPECT_TRUE(s.game->stopped());
  EXPECT_TRUE(Log::contains("AnimationAcierto"));
  EXPECT_TRUE(Log::contains("antes MoveAcierto"));
  EXPECT_TRUE(Log::contains("t.CurrentValue: ("));
  EXPECT_FALSE(Log::contains("finishMove"));
  s.t.seconds(0.55);
  EXPECT_TRUE(Log::contains("finishMove"));
  EXPECT_FALSE(s.piece(0)->activeSelf());
  EXPECT_FALSE(s.mask(target)->activeSelf());
  expectAt(s.piece(0)->transform().position(), s.slot(target)->transform().position(), "in its slot");
  EXPECT_EQ(s.plays("touch"), 1);
  EXPECT_EQ(s.plays("right"), 1);
  EXPECT_EQ(s.game->aciertos(), 1);
  EXPECT_FALSE(s.game->stopped());
}

TEST(ShapesTest, ADropOnAFilledOrThePiecelessSlotIsWrongAndThePieceComesBack) {
  Shapes s;
  s.placeRight(0);
  const glm::vec3 home = s.piece(1)->transform().localPosition();
  for (int wrong : {s.slotOf(0), s.piecelessSlot()}) {
    clearPlayLog();
    s.dragTo(1, Shapes::screenAt(s.slot(wrong)));
    EXPECT_EQ(s.plays("error"), 1);
    EXPECT_TRUE(s.game->stopped());
    EXPECT_TRUE(tweens().isRunning("RotateErrorPieza1"));
    s.t.seconds(0.85);
    EXPECT_TRUE(s.game->stopped()) << "still wobbling";
    EXPECT_NE(s.piece(1)->transform().localPosition(), home) << "wobbles where it was dropped";
    s.t.seconds(0.1);
    EXPECT_FALSE(s.game->stopped());
    EXPECT_EQ(s.piece(1)->transform().localPosition(), home);
    EXPECT_EQ(s.piece(1)->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(s.plays("in"), 1);
    EXPECT_TRUE(s.piece(1)->activeSelf());
  }
  EXPECT_EQ(s.game->aciertos(), 1);
  EXPECT_FALSE(s.mask(s.piecelessSlot())->activeSelf());
}

TEST(ShapesTest, ADropInTwoZonesIsJudgedByTheLowerSlot) {
  // A first-batch piece whose slot j is not slot 0; slot j is moved next to
  // slot 0 so that their zones overlap, and the piece dropped in both.
  Shapes s;
  int k = 0;
  while (s.slotOf(k) == 0) ++k;
  SceneObject* own = s.slot(s.slotOf(k));
  own->transform().setLocalPosition(s.slot(0)->transform().localPosition() + glm::vec3(60, 0, 0));
  s.dragTo(k, (Shapes::screenAt(s.slot(0)) + Shapes::screenAt(own)) / 2.0f);
  EXPECT_EQ(s.plays("error"), 1) << "judged by slot 0, whose object differs";
  EXPECT_EQ(s.plays("right"), 0);
}

TEST(ShapesTest, ADropInNoZoneGoesBackToItsPlaceAtOnce) {
  Shapes s;
  const glm::vec2 nowhere = s.emptySpot();
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 place = s.game->startingPlace(k);
    s.dragTo(k, nowhere);
    EXPECT_EQ(s.anchored(s.piece(k)), glm::vec2(place));
    EXPECT_FALSE(s.game->stopped());
  }
  EXPECT_EQ(s.plays("in"), 4);
  // A tap without moving tests the piece where it lies: at its place, in no zone.
  s.t.tap(Shapes::screenAt(s.piece(2)));
  EXPECT_EQ(s.plays("in"), 5);
  EXPECT_EQ(s.plays("error"), 0);
}

TEST(ShapesTest, OneFingerIsFollowedAndTouchesOffEveryPieceDoNothing) {
  Shapes s;
  // A touch on no piece: no sound, nothing picked, its release does nothing.
  s.t.drag(s.emptySpot(), Shapes::screenAt(s.piece(0)));
  EXPECT_EQ(s.game->draggedPiece(), -1);
  EXPECT_EQ(s.plays("touch"), 0);
  EXPECT_EQ(s.plays("in"), 0);

  const glm::vec3 home1 = s.piece(1)->transform().position();
  const glm::vec2 free = s.emptySpot();
  Input::touchDown(0, Shapes::screenAt(s.piece(0)));
  s.t.frames();
  Input::touchDown(1, Shapes::screenAt(s.piece(1)));
  s.t.frames();
  EXPECT_EQ(s.game->draggedPiece(), 0) << "the second finger is refused";
  Input::touchMove(1, free + glm::vec2(0, 40));
  Input::touchMove(0, free);
  s.t.frames();
  Input::touchUp(1, free + glm::vec2(0, 40));
  s.t.frames();
  EXPECT_EQ(s.game->draggedPiece(), 0) << "the drag stays with the first finger";
  expectAt(s.piece(0)->transform().position(), glm::vec3(free, 0), "under the first finger");
  EXPECT_EQ(s.piece(1)->transform().position(), home1);
  Input::touchUp(0, free);
  s.t.frames();
  EXPECT_EQ(s.game->draggedPiece(), -1);
  EXPECT_EQ(s.plays("touch"), 1);

  // Two pieces under the finger: the lower index is picked.
  s.piece(3)->transform().setPosition(s.piece(2)->transform().position());
  Input::touchDown(0, Shapes::screenAt(s.piece(2)));
  s.t.frames();
  EXPECT_EQ(s.game->draggedPiece(), 2);
}

TEST(ShapesTest, TheFourthRightDropBlocksTouchesUntilTheSecondBatchLands) {
  Shapes s;
  for (int k = 0; k < 3; ++k) s.placeRight(k);
  s.dragTo(3, Shapes::screenAt(s.slot(s.slotOf(3))));
  s.t.seconds(0.55);
  EXPECT_EQ(s.game->aciertos(), 4);
  EXPECT_TRUE(s.game->stopped());
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(tweens().isRunning("MoveInit" + std::to_string(k)));
  s.t.seconds(1.0);
  clearPlayLog();
  s.t.tap(Shapes::screenAt(s.piece(4)));  // on a piece still sliding
  EXPECT_EQ(s.plays("touch"), 0);
  EXPECT_EQ(s.game->draggedPiece(), -1);
  s.t.seconds(1.0);
  EXPECT_FALSE(s.game->stopped());
  EXPECT_EQ(s.plays("in"), 4) << "one landing sound per piece";
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.anchored(s.piece(k + 4)), glm::vec2(s.game->startingPlace(k)));
  }
  // Second-batch pieces go back to place index mod 4.
  clearPlayLog();
  s.dragTo(5, s.emptySpot());
  EXPECT_EQ(s.anchored(s.piece(5)), glm::vec2(s.game->startingPlace(1)));
  EXPECT_EQ(s.plays("in"), 1);
}

// The veil of a filled place follows the tile's rounded corners: just inside
// the corner of the place's square, the screen looks the same veiled or not.
TEST(ShapesTest, AFilledPlacesVeilShowsNoSquareEdgePastTheTile) {
  Shapes s(0, 1280, 720, true);
  s.placeRight(0);
  SceneObject* veil = s.veil(s.slotOf(0));
  ASSERT_TRUE(veil->activeSelf());
  const Rect place = s.slot(s.slotOf(0))->get<RectTransform>()->screenRect();
  const int x = static_cast<int>(place.x) + 2, y = static_cast<int>(place.y + place.height) - 3;
  s.t.app->draw();
  const SDL_Color veiled = testing_support::ScreenCopy(*s.t.app).at(x, y);
  veil->setActive(false);
  s.t.app->draw();
  const SDL_Color bare = testing_support::ScreenCopy(*s.t.app).at(x, y);
  EXPECT_NEAR(veiled.r, bare.r, 3);
  EXPECT_NEAR(veiled.g, bare.g, 3);
  EXPECT_NEAR(veiled.b, bare.b, 3);
}

TEST(ShapesTest, TheEighthWritesTheNextLevelAndBringsThePictureToLifeBeforeTheWinLayer) {
  for (int level : {0, 26}) {
    Shapes s(level, 1280, 720, true);
    SceneObject* win = s.t.find("/Canvas/WinLayer");
    for (int k = 0; k < 7; ++k) {
      s.placeRight(k);
      // A filled place stays gently veiled while the picture is being made.
      EXPECT_TRUE(s.veil(s.slotOf(k))->activeSelf()) << k;
      EXPECT_EQ(s.veil(s.slotOf(k))->get<Image>()->color().a, Game5_Shapes::kVeilAlpha) << k;
      if (k == 3) s.t.seconds(2.0);
    }
    EXPECT_FALSE(s.veil(s.slotOf(7))->activeSelf()) << "an empty place has no veil";
    s.dragTo(7, Shapes::screenAt(s.slot(s.slotOf(7))));
    EXPECT_EQ(Prefs::getInt("GAME5", -1), level) << "not before the piece arrives";
    s.t.seconds(0.5);
    EXPECT_EQ(s.game->aciertos(), 8);
    EXPECT_EQ(Prefs::getInt("GAME5", -1), (level + 1) % 27);
    EXPECT_EQ(s.plays("complete"), 1);
    EXPECT_FALSE(GameHelper::SHOW_HELP);
    EXPECT_FALSE(win->activeSelf());
    s.t.seconds(1.9);
    // Before the result screen the finished picture has come to life: each
    // of the nine places has lost its veil and popped, and stands still again.
    EXPECT_EQ(s.plays("pop"), 9);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(s.veil(i)->get<Image>()->color().a, 0.0f) << i;
      EXPECT_EQ(s.slot(i)->transform().localScale(), glm::vec3(1.0f)) << i;
    }
    EXPECT_FALSE(win->activeSelf());
    s.t.seconds(0.2);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_TRUE(s.game->stopped()) << "won: no more touches";
  }
}

// Every screen shape, fresh or after a live resize: the picture covers the
// screen, the tray and the waiting pieces stand whole inside it, and a piece
// sent back after the resize lands in its place in the tray.
TEST(ShapesTest, EveryScreenShapeShowsTheWholeBoardAndAResizeOrATurnLaysItOutAgain) {
  auto within = [](const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.max().x <= outer.max().x + 0.5f &&
           inner.max().y <= outer.max().y + 0.5f;
  };
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1024, 768},  {1280, 720},  {2400, 1080}, {1280, 420},
                        {2560, 1080}, {1080, 1920}, {768, 1024},  {1080, 1350}};
  auto check = [&](Shapes& s, const std::string& at) {
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Rect picture = s.t.find("/Canvas/levelImage")->get<RectTransform>()->screenRect();
    if (Screen::height() > Screen::width()) {
      // Upright the picture stands whole, across the screen's width.
      EXPECT_TRUE(within(picture, screen)) << "the picture is cut at " << at;
      EXPECT_NEAR(picture.width, screen.width, 1.0f) << at;
    } else {
      EXPECT_TRUE(within(screen, picture)) << "the picture leaves a band at " << at;
    }
    EXPECT_TRUE(within(s.t.find("/Canvas/zonaObjectes/Tray")->get<RectTransform>()->screenRect(), screen)) << at;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(within(s.piece(k)->get<RectTransform>()->screenRect(), screen)) << k << " at " << at;
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(within(s.slot(i)->get<RectTransform>()->screenRect(), screen)) << i << " at " << at;
  };
  for (const Size& fresh : sizes) {
    Shapes s(0, fresh.w, fresh.h);
    check(s, std::to_string(fresh.w) + "x" + std::to_string(fresh.h));
  }
  Shapes s(0);
  for (const Size& to : sizes) {
    s.t.app->resize(to.w, to.h);
    s.t.frames(1);
    const std::string at = "after a resize to " + std::to_string(to.w) + "x" + std::to_string(to.h);
    check(s, at);
    // A drop in no zone sends the piece back to its place in the tray.
    const glm::vec2 home = Shapes::screenAt(s.piece(2));
    s.dragTo(2, s.emptySpot());
    s.t.frames(2);
    EXPECT_NEAR(Shapes::screenAt(s.piece(2)).x, home.x, 1e-2) << at;
    EXPECT_NEAR(Shapes::screenAt(s.piece(2)).y, home.y, 1e-2) << at;
  }
}

// The phone turned while the second batch slides in: the pieces go on to the
// tray's new places (not a column at the right edge over the picture), and
// the first drag after the turn lands. Upright the pieces are as big as wide.
TEST(ShapesTest, ATurnWhileTheSecondBatchSlidesInSendsItToTheNewTray) {
  for (const glm::vec2 turn : {glm::vec2(1080, 2400), glm::vec2(1170, 2532), glm::vec2(768, 1024)}) {
    for (const double after : {0.5, 1.5, 2.4}) {
      Shapes s(0, 2400, 1080);
      const float wideSize = s.piece(0)->get<RectTransform>()->screenRect().width;
      for (int k = 0; k < 4; ++k) s.placeRight(k);
      s.t.seconds(after - 0.55);
      s.t.app->resize(static_cast<int>(turn.x), static_cast<int>(turn.y));
      s.t.seconds(2.6);
      const std::string at = std::to_string(static_cast<int>(turn.x)) + "x" + std::to_string(static_cast<int>(turn.y)) +
                             " after " + std::to_string(after) + " s";
      const Rect tray = s.t.find("/Canvas/zonaObjectes/Tray")->get<RectTransform>()->screenRect();
      for (int k = 4; k < 8; ++k) {
        const Rect r = s.piece(k)->get<RectTransform>()->screenRect();
        EXPECT_TRUE(tray.contains(r.center())) << "piece " << k << " off the tray at " << at;
        EXPECT_NEAR(glm::distance(s.anchored(s.piece(k)), glm::vec2(s.game->startingPlace(k - 4))), 0.0f, 0.01f) << at;
        // As big as on the same device held wide (the same canvas scale either way up).
        EXPECT_GE(r.width, 0.9f * wideSize * s.game->scaleFactor()) << at;
      }
      EXPECT_FALSE(s.game->stopped()) << at;
      s.placeRight(4);
      EXPECT_FALSE(s.piece(4)->activeSelf()) << "the first drag after the turn lands, " << at;
      EXPECT_EQ(s.game->aciertos(), 5) << at;
    }
  }
}

TEST(ShapesTest, TheHelpShowsOnlyWhileTheFlagIsSetAndGoesAtTheFirstTouch) {
  {
    Shapes s(0, 1280, 720, false);
    EXPECT_FALSE(s.t.find("/Canvas/INIT_HELP")->activeSelf());
  }
  Shapes s(0, 1280, 720, true);
  SceneObject* help = s.t.find("/Canvas/INIT_HELP");
  SceneObject* hand = help->find("Hand");
  ASSERT_TRUE(help->activeSelf());
  s.t.seconds(0.5);
  const glm::vec3 early = hand->transform().position();
  EXPECT_NEAR(early.x, s.piece(0)->transform().position().x, 1.0f) << "the hand starts at the first piece";
  s.t.seconds(1.4);
  EXPECT_NEAR(hand->transform().position().x, s.slot(s.slotOf(0))->transform().position().x, 1.0f)
      << "and carries it to its slot";
  EXPECT_EQ(help->find("Ghost")->get<RawImage>()->texture(), s.piece(0)->get<RawImage>()->texture());
  s.dragTo(0, s.emptySpot());
  EXPECT_FALSE(help->activeSelf());
  EXPECT_EQ(s.plays("touch"), 1) << "the first touch also plays";
}

// A whole level, as a child plays it: look at each piece, find the slot with
// the same picture, drag it there; wait for the second batch; on to the win.
TEST(ShapesTest, AChildPlaysAWholeLevelByDragging) {
  struct Case {
    int w, h, level;
  };
  for (const Case& c : {Case{1280, 720, 4}, Case{1280, 1024, 17}}) {
    Shapes s(c.level, c.w, c.h, true, 99);
    for (int k = 0; k < 8; ++k) {
      SceneObject* p = s.piece(k);
      const std::string picture = p->get<RawImage>()->textureName();
      int target = -1;
      for (int i = 0; i < 9; ++i)
        if (s.slot(i)->get<RawImage>()->textureName() == picture && s.mask(i)->activeSelf()) target = i;
      ASSERT_GE(target, 0) << "an empty slot for piece " << k;
      s.t.drag(Shapes::screenAt(p), Shapes::screenAt(s.slot(target)), 20);
      s.t.seconds(k == 3 ? 2.6 : 0.6);
      EXPECT_FALSE(p->activeSelf()) << "piece " << k << " at " << c.w << "x" << c.h;
      EXPECT_FALSE(s.mask(target)->activeSelf());
    }
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(s.mask(i)->activeSelf()) << "every slot filled";
    s.t.seconds(2.1);
    EXPECT_TRUE(s.t.find("/Canvas/WinLayer")->activeSelf());
    EXPECT_EQ(Prefs::getInt("GAME5", -1), c.level + 1);
    EXPECT_EQ(s.plays("right"), 8);
    EXPECT_EQ(s.plays("error"), 0);
    EXPECT_EQ(s.plays("complete"), 1);
  }
}
