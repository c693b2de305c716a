// The grown-ups' screen, reached through the parental gate: calm, plain and
// readable. A column of wide buttons (rate, more games, share, privacy, ads
// consent), the back button, the program's version small in the bottom-right
// corner, and the consent dialog, switched off until its button opens it. GameHelper translates the first three captions when the
// screen starts; the rest is worded here in the language of the run.

#include <string>

#include "game/frame/frame_scenes.h"
#include "game/frame/game_helper.h"
#include "game/frame/ui_build.h"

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
};

const Wording kWording[3] = {
    {"For grown-ups", "Privacy", "Ads consent", "Ads and privacy",
     "Nubaro is free because it shows ads. Every ad request is marked as meant for children, so the ads "
     "shown are suitable for a young audience.\n"
     "Do you agree that the ad provider may use data from this device to personalise those ads? "
     "You can change your answer here at any time.",
     "Accept", "Don't accept"},
    {"Para adultos", "Privacidad", "Consentimiento de anuncios", "Anuncios y privacidad",
     "Nubaro es gratis porque muestra anuncios. Cada petición de anuncio se marca como dirigida a niños, "
     "así que los anuncios que se muestran son adecuados para un público infantil.\n"
     "¿Acepta que el proveedor de anuncios use datos de este dispositivo para personalizar esos anuncios? "
     "Puede cambiar su respuesta aquí cuando quiera.",
     "Aceptar", "No aceptar"},
    {"Para adultos", "Privacidade", "Consentimento de anúncios", "Anúncios e privacidade",
     "O Nubaro é gratuito porque mostra anúncios. Cada pedido de anúncio é marcado como destinado a crianças, "
     "por isso os anúncios mostrados são adequados para o público infantil.\n"
     "Você aceita que o fornecedor de anúncios use dados deste aparelho para personalizar esses anúncios? "
     "Você pode mudar sua resposta aqui quando quiser.",
     "Aceitar", "Não aceitar"},
};

const Wording& wording() {
  const int code = GameHelper::IDIOMA;
  return kWording[code >= 0 && code < 3 ? code : 0];
}

// A wide button with an icon on the left and its caption; returns the caption.
Text& wideButton(SceneObject& parent, const std::string& name, const std::string& icon, float y,
                 const std::string& caption, std::function<void()> onClick) {
  Button& b = ui::button(parent, name, "menu/wide_button", {0, y}, {960, 130}, std::move(onClick));
  b.pressedSprite = Resources::sprite("menu/wide_button_pressed");
  ui::image(b.object(), "Icon", icon, {-390, 2}, {96, 96}).raycastTarget = false;
  Text& t = ui::text(b.object(), "Text", caption, {50, 2}, {740, 110}, 58, kInk);
  t.setAlignment(TextAlign::MiddleLeft);
  t.setBestFit(true, 28);
  return t;
}

// "Nubaro 0.1.0", small and out of the way, for a grown-up asked which version they have.
void versionLabel(SceneObject& canvas) {
  Text& t = ui::text(canvas, "Version", std::string("Nubaro ") + NUBARO_VERSION, {-36, 24}, {420, 48}, 30, kQuietInk,
                     ui::kBottomRight);
  t.setAlignment(TextAlign::LowerRight);
}

void buildConsentDialog(SceneObject& canvas, GameHelper& helper, const Wording& w) {
  Ref<GameHelper> ref(&helper);
  SceneObject& layer = ui::fill(canvas, "GDPRLayer");
  layer.add<Image>().setColor(hex(0x0b1d33, 0.6f));  // keeps taps off the buttons behind
  ui::image(layer, "Panel", "menu/dialog", {0, 0}, {1300, 760}).raycastTarget = false;
  ui::image(layer, "Icon", "parents/consent", {-520, 275}, {96, 96}).raycastTarget = false;
  Text& title = ui::text(layer, "Title", w.dialogTitle, {40, 275}, {1000, 100}, 64, kInk);
  title.setBestFit(true, 30);
  Text& body = ui::text(layer, "Body", w.dialogBody, {0, 22}, {1160, 390}, 42, kInk);
  body.setAlignment(TextAlign::MiddleLeft);
  body.setBestFit(true, 22);
  auto answer = [&](const std::string& name, float x, const char* caption, bool accepts) {
    Button& b = ui::button(layer, name, "menu/btn_choice", {x, -255}, {460, 140}, [ref, accepts] {
      if (GameHelper* h = ref.get()) h->closeGDPRdialog(accepts);
    });
    b.pressedSprite = Resources::sprite("menu/btn_choice_pressed");
    ui::text(b.object(), "Text", caption, {0, 4}, {420, 120}, 54).setBestFit(true, 26);
  };
  answer("BtnAccept", -260, w.accept, true);
  answer("BtnRefuse", 260, w.refuse, false);
  helper.GDPRLayer = &layer;
  layer.setActive(false);
}

}  // namespace

void buildParentalScreen(Scene& scene) {
  const Wording& w = wording();
  SceneObject& canvas = ui::canvas(scene);
  GameHelper& helper = canvas.add<GameHelper>();
  Ref<GameHelper> ref(&helper);
  auto call = [ref](void (GameHelper::*op)()) {
    return [ref, op] {
      if (GameHelper* h = ref.get()) (h->*op)();
    };
  };

  ui::fill(canvas, "Background").add<Image>().setColor(hex(0xe6eff8));
  ui::text(canvas, "Title", w.title, {0, 420}, {1200, 120}, 84, kInk);

  helper.txtRate = &wideButton(canvas, "BtnRate", "parents/rate", 270, "Rate", call(&GameHelper::openRate));
  helper.txtMoreGames =
      &wideButton(canvas, "BtnMoreGames", "parents/more_games", 120, "More games", call(&GameHelper::openLinkTolvimar));
  helper.txtShare = &wideButton(canvas, "BtnShare", "parents/share", -30, "Share", call(&GameHelper::shareGame));
  wideButton(canvas, "BtnPrivacy", "parents/privacy", -180, w.privacy, [ref] {
    if (GameHelper* h = ref.get()) h->openLink(Settings::text("privacy_link"));
  });
  wideButton(canvas, "BtnConsent", "parents/consent", -330, w.consent, call(&GameHelper::openGDPRdialog));

  ui::backButton(canvas);
  versionLabel(canvas);
  buildConsentDialog(canvas, helper, w);
}

}  // namespace game
