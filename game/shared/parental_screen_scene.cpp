// The grown-ups' screen, reached through the parental gate: calm, plain and
// readable. Two columns of wide buttons: on the left the links and the ads
// (rate, more games, share, privacy, ads consent; in a page, keeping every
// game offline), on the right the app's
// own settings (sound, language, access, reset progress, about, quit); the back
// button; a notice for what needs a word; and four dialogs switched off
// until their buttons open them (ads consent, reset, about, access). GameHelper
// translates the first three captions when the screen starts; the rest is
// worded here in the language of the run. Every button clicks.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/shared/language_flags.h"
#include "game/shared/access_page.h"
#include "game/shared/shared_scenes.h"
#include "game/shared/game_helper.h"
#include "game/shared/keep_offline.h"
#include "game/shared/parental_screen.h"
#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

namespace {

constexpr Color kInk = hex(0x23406b);
constexpr Color kQuietInk = hex(0x6b7f99);

// What this screen says beyond the three captions GameHelper translates, by language code.
struct Wording {
  const char* title;
  const char* privacy;
  const char* consent;
  const char* dialogTitle;
  const char* dialogBody;
  const char* accept;
  const char* refuse;
  const char* reset;
  const char* resetQuestion;
  const char* erase;
  const char* cancel;
  const char* about;
  const char* version;
  const char* aboutBody;
  const char* quit;
  const char* access;
};

const Wording kWording[3] = {
    {"For grown-ups", "Privacy", "Ads consent", "Ads and privacy",
     "Nubaro is free because it shows ads. Every ad request is marked as meant for children, so the ads "
     "shown are suitable for a young audience.\n"
     "Do you agree that the ad provider may use data from this device to personalise those ads? "
     "You can change your answer here at any time.",
     "Accept", "Don't accept", "Reset progress",
     "Erase the progress of every game? The levels and the high scores start again from the beginning. "
     "The sound, the language and the ads answer stay.",
     "Erase", "Cancel", "About Nubaro", "Version",
     "What Nubaro keeps, only on this device: each game's level and high scores, how often the menu was "
     "opened, the ads answer, and the sound and language chosen here.\n"
     "Nothing is sent: there is no account and no data is collected. A link opens only when a grown-up "
     "chooses it.",
     "Quit Nubaro", "Access"},
    {"Para adultos", "Privacidad", "Consentimiento de anuncios", "Anuncios y privacidad",
     "Nubaro es gratis porque muestra anuncios. Cada petición de anuncio se marca como dirigida a niños, "
     "así que los anuncios que se muestran son adecuados para un público infantil.\n"
     "¿Acepta que el proveedor de anuncios use datos de este dispositivo para personalizar esos anuncios? "
     "Puede cambiar su respuesta aquí cuando quiera.",
     "Aceptar", "No aceptar", "Reiniciar progreso",
     "¿Borrar el progreso de todos los juegos? Los niveles y las mejores puntuaciones empiezan de nuevo. "
     "El sonido, el idioma y la respuesta sobre anuncios se mantienen.",
     "Borrar", "Cancelar", "Acerca de Nubaro", "Versión",
     "Lo que Nubaro guarda, solo en este dispositivo: el nivel y las mejores puntuaciones de cada juego, "
     "cuántas veces se abrió el menú, la respuesta sobre anuncios, y el sonido y el idioma elegidos aquí.\n"
     "No se envía nada: no hay cuenta y no se recogen datos. Un enlace solo se abre cuando un adulto lo elige.",
     "Salir de Nubaro", "Accesibilidad"},
    {"Para adultos", "Privacidade", "Consentimento de anúncios", "Anúncios e privacidade",
     "O Nubaro é gratuito porque mostra anúncios. Cada pedido de anúncio é marcado como destinado a crianças, "
     "por isso os anúncios mostrados são adequados para o público infantil.\n"
     "Você aceita que o fornecedor de anúncios use dados deste aparelho para personalizar esses anúncios? "
     "Você pode mudar sua resposta aqui quando quiser.",
     "Aceitar", "Não aceitar", "Reiniciar progresso",
     "Apagar o progresso de todos os jogos? Os níveis e as melhores pontuações começam de novo. "
     "O som, o idioma e a resposta sobre anúncios ficam.",
     "Apagar", "Cancelar", "Sobre o Nubaro", "Versão",
     "O que o Nubaro guarda, só neste aparelho: o nível e as melhores pontuações de cada jogo, quantas vezes "
     "o menu foi aberto, a resposta sobre anúncios, e o som e o idioma escolhidos aqui.\n"
     "Nada é enviado: não há conta e nenhum dado é recolhido. Um link só abre quando um adulto o escolhe.",
     "Sair do Nubaro", "Acessibilidade"},
};

const Wording& wording() {
  const int code = GameHelper::IDIOMA;
  return kWording[code >= 0 && code < 3 ? code : 0];
}

// The columns: their centres and the buttons' size, which keep both columns
// within the 4:3 width of the layout (1663 canvas units); up to six rows.
constexpr float kColumnX = 410.0f;
constexpr glm::vec2 kWideSize{790, 116};
constexpr float kRowY[6] = {290, 163, 36, -91, -218, -345};

// A wide button with an icon on the left and its caption; returns the caption.
Text& wideButton(SceneObject& parent, const std::string& name, const std::string& icon, glm::vec2 at, const std::string& caption,
                 std::function<void()> onClick) {
  Button& b = ui::button(parent, name, "menu/wide_button", at, kWideSize, std::move(onClick));
  b.pressedSprite = Resources::sprite("menu/wide_button_pressed");
  ui::image(b.object(), "Icon", icon, {-kWideSize.x / 2 + 75, 2}, {96, 96}).raycastTarget = false;
  Text& t = ui::text(b.object(), "Text", caption, {55, 2}, {kWideSize.x - 190, 110}, 54, kInk);
  t.setAlignment(TextAlign::MiddleLeft);
  t.setBestFit(true, 26);
  return t;
}

// Keeping every game offline (a page only): the wide button, its caption
// raised to make room for the bar of what is kept beneath it.
void buildKeepOfflineRow(SceneObject& canvas, const Ref<ParentalScreen>& screen, glm::vec2 at) {
  KeepOfflineRow& row = canvas.add<KeepOfflineRow>();
  row.screen = screen;
  const Ref<KeepOfflineRow> ref(&row);
  Text& caption = wideButton(canvas, "BtnKeepOffline", "parents/keep_offline", at, "", [ref] {
    if (KeepOfflineRow* r = ref.get()) r->toggle();
  });
  ui::place(caption.object(), ui::kCentre, {55, 18}, {kWideSize.x - 190, 72});
  SceneObject& button = *caption.object().parent();
  constexpr glm::vec2 kBar{kWideSize.x - 190, 24};
  ui::image(button, "BarTrack", "parents/bar_track", {55, -34}, kBar).raycastTarget = false;
  Image& fill = ui::image(button, "Bar", "parents/bar_fill", {55, -34}, kBar);
  fill.raycastTarget = false;
  fill.setFilled(FillMethod::Horizontal, 0);
  fill.setFillAmount(0);
  row.caption = &caption;
  row.bar = &fill;
}

// Wide, the buttons stand in two columns under the title, the links on the
// left and the app's settings on the right; tall, in one column (the links
// first), as big as wide where the screen's height lets them.
void arrangeForShape(SceneObject& canvas) {
  // The last of the left column is there only in a page (keeping every game offline).
  static constexpr const char* kLeft[] = {"BtnRate", "BtnMoreGames", "BtnShare", "BtnPrivacy", "BtnConsent", "BtnKeepOffline"};
  static constexpr const char* kRight[] = {"BtnSound", "BtnLanguage", "BtnAccess", "BtnReset", "BtnAbout", "BtnQuit"};
  std::vector<Ref<SceneObject>> buttons;
  for (const char* name : kLeft)
    if (SceneObject* b = canvas.find(name)) buttons.emplace_back(*b);
  const size_t leftCount = buttons.size();
  for (const char* name : kRight) buttons.emplace_back(*canvas.find(name));
  Ref<SceneObject> title(*canvas.find("Title"));
  ui::onShape(*canvas.find("Title"), [buttons, title, leftCount](bool tall, glm::vec2 canvasSize) {
    if (!title) return;
    constexpr float kStep = 150.0f;  // a row, at the wide size
    const float rows = static_cast<float>(buttons.size());
    const float grow =
        tall ? std::clamp(std::min((canvasSize.y - 420.0f) / (rows * kStep), (canvasSize.x - 60.0f) / kWideSize.x), 0.9f, 1.0f)
             : 1.0f;
    // Where the buttons cannot grow, the rows come closer (never closer than
    // a button's height and a gap), so that the column keeps above the notice.
    const float step = std::clamp((canvasSize.y - 420.0f) / (rows * grow), kWideSize.y + 14.0f, kStep);
    const float top = tall ? (rows - 1) / 2.0f * step * grow - 60.0f : 0.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
      SceneObject* b = buttons[i].get();
      if (!b) continue;
      const bool left = i < leftCount;
      const size_t row = left ? i : i - leftCount;
      const glm::vec2 at =
          tall ? glm::vec2(0, top - static_cast<float>(i) * step * grow) : glm::vec2(left ? -kColumnX : kColumnX, kRowY[row]);
      ui::place(*b, ui::kCentre, at, kWideSize);
      b->transform().setLocalScale({grow, grow, 1.0f});
    }
    ui::place(*title, ui::kCentre, {0, tall ? top + step * grow / 2 + 110.0f : 420.0f},
              {tall ? std::min(1200.0f, canvasSize.x - 400.0f) : 1200.0f, 120});
  });
}

// A dialog upright: the panel as wide as the narrow canvas lets it be, the
// texts narrower; the buttons keep their size. Called once the dialog's
// pieces are made.
void arrangeDialog(SceneObject& layer) {
  struct Piece {
    Ref<SceneObject> object;
    glm::vec2 at, size;
  };
  std::vector<Piece> pieces;
  for (const auto& child : layer.children()) {
    if (const auto* rt = child->get<RectTransform>())
      pieces.push_back({Ref<SceneObject>(*child), rt->anchoredPosition(), rt->sizeDelta()});
  }
  ui::onShape(layer, [pieces](bool tall, glm::vec2 canvasSize) {
    constexpr glm::vec2 kPanel{1300, 760};
    const float width = tall ? std::min(kPanel.x, canvasSize.x - 40.0f) : kPanel.x;
    const float narrower = kPanel.x - width;
    for (const Piece& p : pieces) {
      SceneObject* o = p.object.get();
      if (!o) continue;
      const std::string& name = o->name();
      glm::vec2 at = p.at, size = p.size;
      if (tall) {
        if (name == "Panel") size.x = width;
        if (name == "Icon") at.x += narrower / 2;
        if (o->get<Text>()) size.x = p.size.x - narrower;
        if (name == "Title") {
          at.x += narrower / 4;
          size.x -= narrower / 2;
        }
      }
      if (auto* rt = o->get<RectTransform>()) {
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
      }
    }
  });
}

// A dialog's answer button with its caption.
void choiceButton(SceneObject& dialog, const std::string& name, glm::vec2 at, const char* caption,
                  std::function<void()> onClick) {
  Button& b = ui::button(dialog, name, "menu/btn_choice", at, {460, 140}, std::move(onClick));
  b.pressedSprite = Resources::sprite("menu/btn_choice_pressed");
  ui::text(b.object(), "Text", caption, {0, 4}, {420, 120}, 54).setBestFit(true, 26);
}

// A dialog over the screen: a shade that keeps taps off the buttons behind, a
// panel, an icon and a title; returns the dialog, switched off by the caller.
SceneObject& dialogLayer(SceneObject& canvas, const std::string& name, const std::string& icon, const char* title) {
  SceneObject& layer = ui::fill(canvas, name);
  layer.add<Image>().setColor(hex(0x0b1d33, 0.6f));
  ui::image(layer, "Panel", "menu/dialog", {0, 0}, {1300, 760}).raycastTarget = false;
  ui::image(layer, "Icon", icon, {-520, 275}, {96, 96}).raycastTarget = false;
  ui::text(layer, "Title", title, {40, 275}, {1000, 100}, 64, kInk).setBestFit(true, 30);
  return layer;
}

Text& dialogBody(SceneObject& layer, const std::string& body, glm::vec2 at, glm::vec2 size) {
  Text& t = ui::text(layer, "Body", body, at, size, 42, kInk);
  t.setAlignment(TextAlign::MiddleLeft);
  t.setBestFit(true, 22);
  return t;
}

// Wraps a button's action with the screen's click.
std::function<void()> clicking(const Ref<ParentalScreen>& screen, std::function<void()> action) {
  return [screen, action = std::move(action)] {
    if (ParentalScreen* p = screen.get()) p->click();
    action();
  };
}

void buildConsentDialog(SceneObject& canvas, GameHelper& helper, const Ref<ParentalScreen>& screen, const Wording& w) {
  Ref<GameHelper> ref(&helper);
  SceneObject& layer = dialogLayer(canvas, "GDPRLayer", "parents/consent", w.dialogTitle);
  dialogBody(layer, w.dialogBody, {0, 22}, {1160, 390});
  auto answer = [&](const std::string& name, float x, const char* caption, bool accepts) {
    choiceButton(layer, name, {x, -255}, caption, clicking(screen, [ref, accepts] {
                   if (GameHelper* h = ref.get()) h->closeGDPRdialog(accepts);
                 }));
  };
  answer("BtnAccept", -260, w.accept, true);
  answer("BtnRefuse", 260, w.refuse, false);
  arrangeDialog(layer);
  helper.GDPRLayer = &layer;
  layer.setActive(false);
}

void buildResetDialog(SceneObject& canvas, ParentalScreen& screen, const Wording& w) {
  Ref<ParentalScreen> ref(&screen);
  SceneObject& layer = dialogLayer(canvas, "ResetDialog", "parents/reset", w.reset);
  dialogBody(layer, w.resetQuestion, {0, 22}, {1160, 390});
  choiceButton(layer, "BtnErase", {-260, -255}, w.erase, [ref] {
    if (ParentalScreen* p = ref.get()) p->closeResetDialog(true);
  });
  choiceButton(layer, "BtnCancel", {260, -255}, w.cancel, [ref] {
    if (ParentalScreen* p = ref.get()) p->closeResetDialog(false);
  });
  arrangeDialog(layer);
  screen.resetDialog = &layer;
  layer.setActive(false);
}

// The about page: the version (set once, in the project's CMakeLists.txt),
// what is kept on the device, and that nothing is sent.
void buildAboutLayer(SceneObject& canvas, ParentalScreen& screen, const Wording& w) {
  Ref<ParentalScreen> ref(&screen);
  SceneObject& layer = dialogLayer(canvas, "AboutLayer", "parents/about", w.about);
  Text& version = ui::text(layer, "Version", std::string(w.version) + " " + NUBARO_VERSION, {0, 175}, {1160, 70}, 44, kQuietInk);
  version.setBestFit(true, 24);
  dialogBody(layer, w.aboutBody, {0, -20}, {1160, 300});
  ui::button(layer, "BtnClose", "ui/check", {0, -265}, {150, 150}, [ref] {
    if (ParentalScreen* p = ref.get()) p->closeAbout();
  });
  arrangeDialog(layer);
  screen.aboutLayer = &layer;
  layer.setActive(false);
}

// The access settings: one wide button a setting, its picture and its word
// (which says its state), and the tick that closes the page.
void buildAccessLayer(SceneObject& canvas, AccessPage& page, const Wording& w) {
  Ref<AccessPage> ref(&page);
  SceneObject& layer = dialogLayer(canvas, "AccessLayer", "parents/access", w.access);
  struct Row {
    const char* name;
    const char* icon;
    void (AccessPage::*toggle)();
    Ref<Text> AccessPage::*caption;
  };
  // Narrow enough for the panel on the narrowest upright screen.
  constexpr glm::vec2 kRowSize{960, 104};
  const Row rows[] = {{"BtnTapPlace", "parents/tap_place", &AccessPage::toggleTapPlace, &AccessPage::txtTapPlace},
                      {"BtnLessMotion", "parents/less_motion", &AccessPage::toggleLessMotion, &AccessPage::txtLessMotion},
                      {"BtnSwitch", "parents/switch", &AccessPage::toggleSwitch, &AccessPage::txtSwitch},
                      {"BtnSwitchMs", "parents/switch_ms", &AccessPage::nextSwitchMs, &AccessPage::txtSwitchMs}};
  // The rows and the closing tick stand together in "Settings", which the
  // dialog's arrangement lowers upright; there they spread over the taller panel.
  SceneObject& settings = ui::node(layer, "Settings", {0, 0}, {kRowSize.x, 600});
  std::vector<Ref<SceneObject>> placed;
  for (const Row& row : rows) {
    Button& b = ui::button(settings, row.name, "menu/wide_button", {0, 0}, kRowSize, [ref, toggle = row.toggle] {
      if (AccessPage* p = ref.get()) (p->*toggle)();
    });
    b.pressedSprite = Resources::sprite("menu/wide_button_pressed");
    ui::image(b.object(), "Icon", row.icon, {-kRowSize.x / 2 + 70, 2}, {84, 84}).raycastTarget = false;
    Text& t = ui::text(b.object(), "Text", "", {50, 2}, {kRowSize.x - 180, 96}, 48, kInk);
    t.setAlignment(TextAlign::MiddleLeft);
    t.setBestFit(true, 24);
    page.*row.caption = &t;
    placed.emplace_back(b.object());
  }
  Button& close = ui::button(settings, "BtnClose", "ui/check", {0, 0}, {104, 104}, [ref] {
    if (AccessPage* p = ref.get()) p->close();
  });
  placed.emplace_back(close.object());
  ui::onShape(settings, [placed](bool tall, glm::vec2) {
    // From the top down, each row a step below the last; the tick a little further below the last row.
    const float step = tall ? 150.0f : 112.0f, tickGap = tall ? 130.0f : 114.0f;
    float y = tall ? 290.0f : 150.0f;
    for (size_t i = 0; i < placed.size(); ++i) {
      const bool tick = i + 1 == placed.size();
      if (i > 0) y -= tick ? tickGap : step;
      if (SceneObject* o = placed[i].get())
        if (auto* rt = o->get<RectTransform>()) rt->setAnchoredPosition({0, y});
    }
  });
  arrangeDialog(layer);
  page.layer = &layer;
  layer.setActive(false);
}

}  // namespace

void buildParentalScreen(Scene& scene) {
  const Wording& w = wording();
  SceneObject& canvas = ui::canvas(scene);
  // A grown-up sets things up here by touch, also while one-switch play is on.
  canvas.add<ForGrownUps>();
  canvas.add<AudioSource>();
  GameHelper& helper = canvas.add<GameHelper>();
  ParentalScreen& screen = canvas.add<ParentalScreen>();
  screen.soundTouch = ui::sound("ui/click");
  const Ref<GameHelper> ref(&helper);
  const Ref<ParentalScreen> self(&screen);
  auto call = [ref, self](void (GameHelper::*op)()) {
    return clicking(self, [ref, op] {
      if (GameHelper* h = ref.get()) (h->*op)();
    });
  };
  auto own = [self](void (ParentalScreen::*op)()) {
    return [self, op] {
      if (ParentalScreen* p = self.get()) (p->*op)();
    };
  };

  ui::fill(canvas, "Background").add<Image>().setColor(hex(0xe6eff8));
  ui::text(canvas, "Title", w.title, {0, 420}, {1200, 120}, 84, kInk);

  // Links and ads, on the left.
  const float left = -kColumnX, right = kColumnX;
  helper.txtRate = &wideButton(canvas, "BtnRate", "parents/rate", {left, kRowY[0]}, "Rate", call(&GameHelper::openRate));
  helper.txtMoreGames = &wideButton(canvas, "BtnMoreGames", "parents/more_games", {left, kRowY[1]}, "More games",
                                    call(&GameHelper::openLinkTolvimar));
  helper.txtShare = &wideButton(canvas, "BtnShare", "parents/share", {left, kRowY[2]}, "Share", call(&GameHelper::shareGame));
  // The publisher's privacy page; a build without one (privacy_link empty)
  // shows the about page, which says what is kept here and that nothing is sent.
  auto privacyPage = clicking(self, [ref] {
    if (GameHelper* h = ref.get()) h->openLink(Settings::text("privacy_link"));
  });
  wideButton(canvas, "BtnPrivacy", "parents/privacy", {left, kRowY[3]}, w.privacy, [self, privacyPage] {
    if (!Settings::text("privacy_link").empty()) {
      privacyPage();
    } else if (ParentalScreen* p = self.get()) {
      p->openAbout();
    }
  });
  wideButton(canvas, "BtnConsent", "parents/consent", {left, kRowY[4]}, w.consent, call(&GameHelper::openGDPRdialog));
  if (platform().offlineKeeping().offered) buildKeepOfflineRow(canvas, self, {left, kRowY[5]});

  // The app's own settings, on the right.
  Text& sound = wideButton(canvas, "BtnSound", "parents/sound_on", {right, kRowY[0]}, "", own(&ParentalScreen::toggleSound));
  screen.txtSound = &sound;
  screen.soundIcon = sound.object().parent()->find("Icon")->get<Image>();
  screen.iconSoundOn = Resources::sprite("parents/sound_on");
  screen.iconSoundOff = Resources::sprite("parents/sound_off");
  Text& language = wideButton(canvas, "BtnLanguage", "menu/flag_usa", {right, kRowY[1]}, "", own(&ParentalScreen::nextLanguage));
  screen.txtLanguage = &language;
  screen.languageIcon = language.object().parent()->find("Icon")->get<Image>();
  const std::array<std::string, 3> flags = languageFlags();
  screen.flags = {Resources::sprite(flags[0]), Resources::sprite(flags[1]), Resources::sprite(flags[2])};
  AccessPage& access = canvas.add<AccessPage>();
  access.screen = self;
  const Ref<AccessPage> accessRef(&access);
  wideButton(canvas, "BtnAccess", "parents/access", {right, kRowY[2]}, w.access, [accessRef] {
    if (AccessPage* a = accessRef.get()) a->open();
  });
  wideButton(canvas, "BtnReset", "parents/reset", {right, kRowY[3]}, w.reset, own(&ParentalScreen::openResetDialog));
  wideButton(canvas, "BtnAbout", "parents/about", {right, kRowY[4]}, w.about, own(&ParentalScreen::openAbout));
  wideButton(canvas, "BtnQuit", "parents/quit", {right, kRowY[5]}, w.quit, own(&ParentalScreen::quitApp));

  arrangeForShape(canvas);

  SceneObject& back = ui::backButton(canvas);
  back.get<Button>()->addOnClick(own(&ParentalScreen::click));

  Notice& notice = buildNotice(canvas, -465);
  helper.notice = &notice;
  screen.notice = &notice;
  buildConsentDialog(canvas, helper, self, w);
  buildResetDialog(canvas, screen, w);
  buildAboutLayer(canvas, screen, w);
  buildAccessLayer(canvas, access, w);
}

}  // namespace game
