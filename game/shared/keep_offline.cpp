#include "game/shared/keep_offline.h"

#include <algorithm>
#include <cstdio>

#include "game/shared/game_helper.h"
#include "game/shared/parental_screen.h"

namespace game {

using namespace engine;

namespace keep_offline {

namespace {

// The row's words, by language code.
constexpr const char* kName[3] = {"Keep every game offline", "Guardar todos los juegos sin conexión",
                                  "Guardar todos os jogos sem internet"};
constexpr const char* kOff[3] = {"off", "no", "desligado"};
constexpr const char* kOn[3] = {"on", "sí", "ligado"};
constexpr const char* kToDownload[3] = {"downloads", "descarga", "baixa"};
constexpr const char* kOf[3] = {"of", "de", "de"};
constexpr const char* kAllKept[3] = {"all kept", "todo guardado", "tudo guardado"};
constexpr const char* kWaiting[3] = {"waiting for the connection", "esperando la conexión", "esperando a conexão"};

// Megabytes to a tenth, with a comma for the decimals in Spanish and Portuguese.
std::string tenths(int64_t bytes, int language, bool up) {
  const int64_t t = (bytes + (up ? 99'999 : 0)) / 100'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld%c%lld", static_cast<long long>(t / 10), language == 0 ? '.' : ',',
                static_cast<long long>(t % 10));
  return text;
}

}  // namespace

bool asked() {
  const int value = Prefs::getInt(kKey, 0);
  if (value == 0 || value == 1) return value == 1;
  Log::error("keep offline: stored ", kKey, " = ", value, " is neither 0 nor 1; it reads as off");
  return false;
}

void setAsked(bool on) {
  Prefs::setInt(kKey, on ? 1 : 0);
  platform().keepOffline(on);
}

void resume() {
  if (asked() && platform().offlineKeeping().offered) platform().keepOffline(true);
}

// Rounded up: what is left never reads as "0.0 MB" while a byte is missing.
std::string megabytes(int64_t bytes, int language) { return tenths(bytes, language, true) + " MB"; }

std::string caption(const Platform::OfflineKeeping& k, int language) {
  const int l = language >= 0 && language < 3 ? language : 0;
  const int64_t left = k.allBytes > k.keptBytes ? k.allBytes - k.keptBytes : 0;
  std::string s = std::string(kName[l]) + ": ";
  if (!k.on) {
    s += kOff[l];
    if (k.allBytes > 0) s += " (" + (left > 0 ? std::string(kToDownload[l]) + " " + megabytes(left, l) : kAllKept[l]) + ")";
    return s;
  }
  s += kOn[l];
  if (k.allBytes <= 0) return s;
  if (left == 0) return s + ", " + kAllKept[l] + " (" + megabytes(k.allBytes, l) + ")";
  // What is kept rounded down, so that it reaches the whole only with the last byte.
  s += ", " + tenths(k.keptBytes, l, false) + " " + kOf[l] + " " + megabytes(k.allBytes, l);
  if (k.retrying) s += " (" + std::string(kWaiting[l]) + ")";
  return s;
}

}  // namespace keep_offline

namespace {
int language() { return GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0; }
}  // namespace

void KeepOfflineRow::start() { show(); }

// The page's download moves on between frames: the row follows it, changing
// its caption and bar only when what they say changes.
void KeepOfflineRow::update() { show(); }

void KeepOfflineRow::toggle() {
  if (ParentalScreen* s = screen.get()) s->click();
  const bool on = !platform().offlineKeeping().on;
  Log::info("keep offline: ", on ? "on" : "off");
  keep_offline::setAsked(on);
  show();
}

void KeepOfflineRow::show() {
  const Platform::OfflineKeeping k = platform().offlineKeeping();
  const std::string words = keep_offline::caption(k, language());
  if (Text* t = caption.get(); t && t->text() != words) t->setText(words);
  const float share =
      k.allBytes > 0 ? static_cast<float>(std::min(k.keptBytes, k.allBytes)) / static_cast<float>(k.allBytes) : 0.0f;
  if (Image* b = bar.get(); b && b->fillAmount() != share) b->setFillAmount(share);
  const bool full = k.allBytes > 0 && k.keptBytes >= k.allBytes;
  if (full && !told_) Log::info("keep offline: every game kept (", keep_offline::megabytes(k.allBytes, 0), ")");
  told_ = full;
}

}  // namespace game
