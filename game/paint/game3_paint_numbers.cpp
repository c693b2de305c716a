/*
 * Drives a finger-painting screen: button handlers build a picture, hand it to the shared canvas
 * and keep tool buttons, brush size and panels in step with it. The start routine must settle the
 * language and find the canvas before it makes the first sheet, because that step reads both.
 * Public handlers add the sound and the private versions stay silent, so that internal calls can
 * reuse them. Saving runs as a sequence over several frames, guarded by a flag, and ends in a
 * second sequence that takes the overlay away.
 */
#include "game/paint/game3_paint_numbers.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/app/app.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

const Game3_PaintNumbers::WordTable Game3_PaintNumbers::_array_txt_numbers{{
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
    {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"},
}};

const std::array<const char*, 3> Game3_PaintNumbers::_array_txt_not_saved{
    "The picture could not be saved.", "No se ha podido guardar el dibujo.", "Não foi possível salvar o desenho."};

namespace {

// A colour to 8 bits a channel: clamped to [0, 1], × 255, to the nearest
// integer with halves to even.
SDL_Color to8Bits(Color c) {
  // The clamp comes before the cast because a float outside Uint8's range has no defined
  // conversion. For example 0.5 gives 127.5, which becomes 128.
  auto channel = [](float v) { return static_cast<Uint8>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Hue, saturation and value in [0, 1] to an opaque colour.
Color fromHsv(float h, float s, float v) {
  // The fmod wraps hue 1 round to sector 0, the same red as hue 0. Hue 0.5 at full saturation and
  // value gives sector 3 with f = 0, so p = 0, q = 1 and the result is cyan.
  const float sector = std::fmod(h * 6.0f, 6.0f);
  const int i = static_cast<int>(sector);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

float screenAspect() { return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height())); }

void setActive(const Ref<SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void Game3_PaintNumbers::start() {
  audioSource_ = get<AudioSource>();
  if (!audioSource_) audioSource_ = &object().add<AudioSource>();
  language_ = GameHelper::IDIOMA;
  // The language indexes the word and message tables, which have three rows, so it must be in
  // range before onClickAddMask runs below.
  if (language_ < 0 || language_ > 2) {
    Log::error("Game3_PaintNumbers: language ", language_, " is not 0, 1 or 2; writing English");
    language_ = 0;
  }
  canvas_ = PaintCanvas::instance();
  if (!canvas_) Log::error("Game3_PaintNumbers: the scene has no painting canvas; nothing can be painted");
  selectPaintMode(0);
  onClickAddMask(WHITE);
  // This has to follow onClickAddMask, which ends by closing the chooser; the other way round the
  // game would start with it shut.
  openMasks();
}

void Game3_PaintNumbers::lateUpdate() {
  if (btnUndo) btnUndo->setInteractable(canvas_ && canvas_->canUndo());
  if (background) {
    const RectTransform* shown = canvas_ && canvas_->painting() ? canvas_->get<RectTransform>() : nullptr;
    const Rect r = shown ? shown->screenRect() : Rect{};
    // Half a pixel of slack absorbs rounding: on a screen 1920 wide, a painting from 0.4 to 1919.6
    // still counts as covering it.
    const bool covered = r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(Screen::width()) - 0.5f &&
                         r.y + r.height >= static_cast<float>(Screen::height()) - 0.5f;
    // Being active while covered, or inactive while uncovered, is the wrong state, so the switch
    // happens on a change and not every frame.
    if (background->activeSelf() == covered) background->setActive(!covered);
  }
}

void Game3_PaintNumbers::play(const ClipPtr& clip) {
  if (audioSource_) audioSource_->playOneShot(clip);
}

// ---- canvases ----

void Game3_PaintNumbers::onClickAddMask(int pos) {
  if (pos < 0) {
    Log::error("Game3_PaintNumbers: there is no canvas ", pos);
    return;
  }
  play(soundNew);
  // The painting is cleared by letting the old canvas go first: two canvases
  // of the screen's size are never in memory together.
  if (canvas_) canvas_->setPicture(nullptr);
  // Negative numbers have returned already, so this means 0 to 8 and pos is a valid index into
  // masksList and the word table.
  const bool page = pos < PAGES;
  TexturePtr picture;
  SDL_Rect pageArea{0, 0, 0, 0};  // where the page lies in its margins; fills stay on it
  if (page) {
    // Decoded for this canvas only: the page's pixels go once it is margined.
    if (TexturePtr mask = Resources::loadTexture(masksList[static_cast<size_t>(pos)]))
      picture = CreateImageMargin(*mask, &pageArea);
  } else {
    Color colour = kWhite;
    if (pos == BLACK) {
      colour = kBlack;
    } else if (pos != WHITE) {
      const float h = Random::value(), s = Random::value(), v = Random::value();
      colour = fromHsv(h, s, v);
    }
    picture = CreateImageColor(to8Bits(colour));
  }
  // pageArea is still empty here, so no fill bounds are set, yet the word and fruits of the chosen
  // number still appear.
  if (!picture) picture = CreateImageColor({255, 255, 255, 255});  // a missing page: paint on white

  if (canvas_ && picture) {
    canvas_->setPicture(picture);
    if (pageArea.w > 0) canvas_->setFillBounds(pageArea);
    // Brush sizes scale with the picture's height, so strokes look alike on any page. A plain
    // sheet of 1080 gives 7 for the brush and 18 for the eraser, by integer division.
    brushPaintSize_ = picture->height() / 140;
    brushEraseSize_ = picture->height() / 60;
    canvas_->setBrushSize(brushPaintSize_);
  }
  onClickCloseMasks();
  paintMode();

  if (fruitsList) {
    for (size_t k = 0; k < PAGES && k < fruitsList->childCount(); ++k) fruitsList->child(k)->setActive(false);
    if (page && static_cast<size_t>(pos) < fruitsList->childCount()) fruitsList->child(static_cast<size_t>(pos))->setActive(true);
  }
  if (txtNumberName)
    txtNumberName->setText(page ? _array_txt_numbers[static_cast<size_t>(language_)][static_cast<size_t>(pos)] : "");
  GameHelper::ShowIntestitial();
}

// Keeps the page at its own pixel size and extends the picture in one direction to reach the
// screen's shape. A 1000 x 1000 page on a 1920 x 1080 screen gives w = 1777 and at.x = 388,
// leaving 389 columns on the right. An empty image returns null before the division by its height.
TexturePtr Game3_PaintNumbers::CreateImageMargin(const Texture& image, SDL_Rect* page) {
  const int pw = image.width(), ph = image.height();
  if (pw <= 0 || ph <= 0) return nullptr;
  const float s = screenAspect();
  const float p = static_cast<float>(pw) / static_cast<float>(ph);
  TexturePtr out;
  SDL_Rect at{0, 0, pw, ph};  // rows top down
  if (s >= p) {
    const int w = static_cast<int>(s * static_cast<float>(ph));
    out = Texture::blank("canvas", w, ph, MARGIN_WIDE);
    at.x = (w - pw) / 2;
    if (out) out->copyPixels(image, at.x, 0);
  } else {
    const int h = static_cast<int>(static_cast<float>(pw) / s);
    const int e = (h - ph) / 2;
    out = Texture::blank("canvas", pw, h, MARGIN_TALL);
    // Rows from the bottom: e rows above the page, e or e + 1 below it.
    at.y = e;
    // copyPixels takes its row from the bottom while at.y counts from the top. With ph = 1000 and
    // h = 1777, e is 388 and the page starts 389 rows up.
    if (out) out->copyPixels(image, 0, h - ph - e);
  }
  if (page) *page = out ? at : SDL_Rect{0, 0, 0, 0};
  return out;
}

TexturePtr Game3_PaintNumbers::CreateImageColor(SDL_Color backgroundColor) {
  // A 16:9 screen gives 1920 x 1080; the lower limit of 1 keeps a very narrow screen from asking
  // for a picture of no width.
  const int w = std::max(1, static_cast<int>(screenAspect() * static_cast<float>(PLAIN_HEIGHT)));
  return Texture::blank("canvas", w, PLAIN_HEIGHT, backgroundColor);
}

// ---- panels ----

void Game3_PaintNumbers::onClickOpenMasks() {
  play(soundClick);
  openMasks();
}

void Game3_PaintNumbers::openMasks() {
  setActive(masksLayout, true);
  setActive(saveLayout, false);
}

void Game3_PaintNumbers::onClickCloseMasks() { setActive(masksLayout, false); }

void Game3_PaintNumbers::onClickClearAll() { onClickOpenMasks(); }

void Game3_PaintNumbers::onClickOpenColor() {
  play(soundClick);
  setActive(colorLayout, true);
  // The canvas is off while the palette is up, and closeColor must turn it on again or painting
  // stays dead.
  if (canvas_) canvas_->setEnabled(false);
}

void Game3_PaintNumbers::onClickCloseColor() {
  play(soundClick);
  closeColor();
}

// Copies the picked colour to the swatch, then keeps the bucket if it was in hand; from the eraser
// it goes back to the brush, ready to use the new colour.
void Game3_PaintNumbers::closeColor() {
  setActive(colorLayout, false);
  if (canvas_) {
    canvas_->setEnabled(true);
    const SDL_Color c = canvas_->paintColor();
    if (colorSwatch) colorSwatch->setColor(rgba8(c.r, c.g, c.b, c.a));
    if (canvas_->mode() == PaintCanvas::Mode::Fill) return;
  }
  paintMode();
}

void Game3_PaintNumbers::onClickOpenMenuSave() {
  play(soundClick);
  setActive(saveLayout, true);
}

void Game3_PaintNumbers::onClickCloseMenuSave() {
  play(soundClick);
  setActive(saveLayout, false);
}

// ---- brush and eraser ----

void Game3_PaintNumbers::onClickPaintMode() {
  play(soundTool);
  paintMode();
}

void Game3_PaintNumbers::paintMode() {
  if (canvas_) canvas_->setBrushMode();
  selectPaintMode(0);
}

void Game3_PaintNumbers::onClickEraseMode() {
  play(soundTool);
  if (canvas_) canvas_->setEraserMode();
  selectPaintMode(2);
}

void Game3_PaintNumbers::onClickFillMode() {
  play(soundTool);
  if (canvas_) canvas_->setFillMode();
  // The brush button brings the brush back.
  setActive(btnPaint, true);
  // selectPaintMode is bypassed because the bucket is neither of its modes. The eraser button
  // returns once the brush has been chosen.
  setActive(btnErase, false);
  setActive(fillChosen, true);
}

// Mode 0 is the brush and any other value is treated as the eraser, which callers pass as 2. The
// canvas's own mode is set separately by the caller.
void Game3_PaintNumbers::selectPaintMode(int mode) {
  // Only the button that switches to the other mode is shown.
  setActive(btnPaint, mode != 0);
  setActive(btnErase, mode == 0);
  setActive(fillChosen, false);
  if (canvas_) canvas_->setBrushSize(mode == 0 ? brushPaintSize_ : brushEraseSize_);
}

void Game3_PaintNumbers::onClickUndo() {
  // Checked here as well because lateUpdate refreshes the button once a frame, so a press may find
  // nothing left to undo.
  if (!canvas_ || !canvas_->canUndo()) return;
  play(soundUndo);
  canvas_->undo();
}

// ---- saving ----

std::string Game3_PaintNumbers::getPhotoName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // The stamp takes 19 characters and a terminator, which fits the 32 bytes.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return std::string("picture_") + stamp + ".png";
}

void Game3_PaintNumbers::onClickSave() {
  // Further presses are ignored until savePhotoAndroid has finished writing and clears the flag.
  if (IS_SAVING_PHOTO) return;
  IS_SAVING_PHOTO = true;
  run("savePhotoAndroid", savePhotoAndroid());
}

void Game3_PaintNumbers::enableScreenShotMode() {
  setActive(PANEL_TOOLS, false);
  setActive(saveLayout, false);
}

// Not a plain reversal: the tools return, but the save menu stays closed and the overlay takes its
// place.
void Game3_PaintNumbers::disableScreenShotMode() {
  setActive(PANEL_TOOLS, true);
  setLoadingText("...");
  setActive(loadingLayout, true);
}

void Game3_PaintNumbers::setLoadingText(const std::string& text) {
  if (!loadingLayout || loadingLayout->childCount() == 0) return;
  if (auto* t = loadingLayout->child(0)->get<Text>()) t->setText(text);
}

// Hides the tools, reads the drawn frame, then raises the overlay, in that order so that neither
// tools nor overlay are in the picture. The number's word and fruits lie outside the tool panel
// and stay in it.
Sequence Game3_PaintNumbers::savePhotoAndroid() {
  enableScreenShotMode();
  // The frame is drawn without the tools, then read back.
  co_await endOfFrame();
  TexturePtr shot = App::current() ? App::current()->readScreen() : nullptr;
  disableScreenShotMode();
  play(soundShutter);
  // One frame with the overlay up, then the picture is encoded and written.
  co_await nextFrame();
  // A failed read leaves the bytes empty; they still go to saveToGallery, whose result alone
  // decides which message is shown.
  const std::vector<uint8_t> png = shot ? shot->encodePng() : std::vector<uint8_t>{};
  // The screen texture is released before the file is written, since the encoded bytes are enough
  // from here on.
  shot.reset();
  const Platform::SavedPicture saved = platform().saveToGallery(getPhotoName(), png);
  IS_SAVING_PHOTO = false;
  float overlay = OVERLAY_TIME;
  if (saved.ok) {
    Log::info("Path: ", saved.file.string());
    setLoadingText("Ok!");
    play(soundSaved);
  } else {
    Log::error("the picture could not be saved: ", saved.error);
    setLoadingText(_array_txt_not_saved[static_cast<size_t>(language_)]);
    play(soundFailed);
    overlay = FAILED_TIME;
  }
  run("finishLoadingLayout", finishLoadingLayout(overlay));
}

Sequence Game3_PaintNumbers::finishLoadingLayout(float delay) {
  co_await seconds(delay);
  setActive(loadingLayout, false);
  // The child has seen the "Ok!" (or that the picture was not kept) before an ad may come.
  GameHelper::ShowIntestitial();
}

}  // namespace game
