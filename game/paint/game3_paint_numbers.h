#pragma once
// Game3_PaintNumbers: finger painting. The child picks something to paint
// on, one of nine number pages (page k is the number k+1, with its word and
// a group of k+1 fruits beside it) or a white, black or surprise-coloured
// sheet, paints with a finger in the colour taken from the palette, fills a
// part of the page with a tap of the paint bucket, rubs paint away with the
// eraser, and saves the painting as a picture in the
// gallery. There is no score and no end; the back button leaves.
//
// Scene contract: the controller sits on "/Canvas" beside the scene's
// PaintCanvas (found through PaintCanvas::instance() when it starts). The
// settings below name the panels: `masksLayout` the picture chooser,
// `colorLayout` the palette panel, `saveLayout` the save menu, `PANEL_TOOLS`
// the tool panel (with the back button, so that neither is in a saved
// picture), `loadingLayout` the saving overlay whose first child is its Text.
// `fruitsList` has nine children, one fruit group per page.

#include <array>
#include <string>

#include "engine/engine.h"

namespace game {

class Game3_PaintNumbers : public engine::Behaviour {
 public:
  static constexpr int PAGES = 9;
  static constexpr int PLAIN_HEIGHT = 1080;                   // pixels of a plain canvas's height
  static constexpr int WHITE = 10, BLACK = 11;                // onClickAddMask: plain canvases; 9 or 12 and up: a surprise colour
  static constexpr float OVERLAY_TIME = 1.5f;                 // seconds the saving overlay stays after a save
  static constexpr float FAILED_TIME = 3.0f;                  // ... after a save that failed, so it can be read
  static constexpr SDL_Color MARGIN_WIDE{39, 170, 226, 255};  // left and right of a page on a wider screen
  static constexpr SDL_Color MARGIN_TALL{255, 255, 255, 255};  // above and below it on a taller one

  using WordTable = std::array<std::array<const char*, PAGES>, 3>;  // [language][page]
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  static const WordTable _array_txt_numbers;
  // "The picture could not be saved." in each language.
  static const std::array<const char*, 3> _array_txt_not_saved;

  // ---- settings ----
  // The number pages' resource paths; each is decoded when chosen and let go
  // when another canvas is chosen, so that only one page is ever in memory.
  std::array<std::string, PAGES> masksList;
  engine::Ref<engine::SceneObject> fruitsList;
  engine::Ref<engine::Text> txtNumberName;
  engine::Ref<engine::SceneObject> masksLayout, colorLayout, saveLayout, PANEL_TOOLS, loadingLayout;
  engine::Ref<engine::SceneObject> btnPaint, btnErase;
  engine::Ref<engine::SceneObject> fillChosen;  // the ring on the bucket while the fill tool is in hand
  engine::Ref<engine::Button> btnUndo;          // takes back the last stroke; greyed when there is none
  engine::Ref<engine::Image> colorSwatch;       // the paint colour, shown on the palette button
  // Behind the painting; drawn only where the painting leaves the screen
  // uncovered (after a resize), so a painting frame draws the screen once.
  engine::Ref<engine::SceneObject> background;
  engine::ClipPtr soundClick, soundTool, soundNew, soundUndo, soundShutter, soundSaved, soundFailed;

  void start() override;
  // The undo button and the background follow the canvas, after it has
  // taken this frame's touches and fitted itself to the screen.
  void lateUpdate() override;

  // ---- button operations ----
  // A new canvas: a page (0 to 8), WHITE, BLACK, or any other number for a surprise colour.
  void onClickAddMask(int pos);
  void onClickOpenMasks();
  void onClickCloseMasks();
  void onClickClearAll();
  void onClickOpenColor();
  void onClickCloseColor();
  void onClickPaintMode();
  void onClickEraseMode();
  // The paint bucket: a tap on the page fills the area under it. It stays in
  // hand across a colour pick; the brush button brings the brush back.
  void onClickFillMode();
  void onClickOpenMenuSave();
  void onClickCloseMenuSave();
  void onClickSave();
  void onClickUndo();

  // ---- canvas pictures ----
  // A page centred in a picture of the screen's shape: light blue margins
  // left and right on a wider screen, white above and below on a taller one.
  // `page`, when given, receives where the page lies in it (rows top down).
  static engine::TexturePtr CreateImageMargin(const engine::Texture& image, SDL_Rect* page = nullptr);
  // A plain picture of one colour, PLAIN_HEIGHT high and of the screen's shape.
  static engine::TexturePtr CreateImageColor(SDL_Color backgroundColor);
  // "picture_yyyy-MM-dd_HH-mm-ss.png" in local time.
  static std::string getPhotoName();

  int brushPaintSize() const { return brushPaintSize_; }
  int brushEraseSize() const { return brushEraseSize_; }
  bool isSavingPhoto() const { return IS_SAVING_PHOTO; }

 private:
  void play(const engine::ClipPtr& clip);
  void paintMode();
  void selectPaintMode(int mode);
  void openMasks();
  void closeColor();
  void enableScreenShotMode();
  void disableScreenShotMode();
  void setLoadingText(const std::string& text);
  engine::Sequence savePhotoAndroid();
  engine::Sequence finishLoadingLayout(float delay);

  engine::Ref<engine::PaintCanvas> canvas_;
  engine::Ref<engine::AudioSource> audioSource_;
  bool IS_SAVING_PHOTO = false;
  int brushPaintSize_ = 0;
  int brushEraseSize_ = 0;
  int language_ = 0;
};

}  // namespace game
