// The platform of a web page. Links (in a new tab) and the language are
// SDL's, as on the desktop; sharing, the gallery, keeping awake, text entry,
// the screen's safe area and the resources of a scene go through the page's
// script (web/page.js, Module.nubaro; every pack kept for offline play,
// web/offline.js, Module.nubaroOffline), and the preferences folder is copied
// to the browser's storage after each write.
#include <emscripten.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/prefs.h"

namespace engine {

namespace {
class WebPlatform final : public DesktopPlatform {
 public:
  WebPlatform() {
    Prefs::setOnSaved([] { EM_ASM(Module.nubaro.persist()); });
  }
  ~WebPlatform() override { Prefs::setOnSaved(nullptr); }

  // In a new tab. A store link of the app (market://) names the store's app,
  // which a browser cannot open: it gets the store's web page instead.
  bool openUrl(const std::string& url) override {
    std::string page = url;
    if (url.starts_with("market://details")) {
      page = "https://play.google.com/store/apps/details" + url.substr(std::strlen("market://details"));
    } else if (url.starts_with("market://search")) {
      page = "https://play.google.com/store/search" + url.substr(std::strlen("market://search"));
    }
    return DesktopPlatform::openUrl(page);
  }

  bool isWebPage() const override { return true; }

  // The share sheet where the browser has one, else the text to the clipboard.
  bool canShare() const override { return true; }
  void share(const std::string& title, const std::string& text, const std::string&) override {
    Log::info("share \"", title, "\"");
    EM_ASM({ Module.nubaro.share(UTF8ToString($0), UTF8ToString($1)); }, title.c_str(), text.c_str());
  }

  // A page has no picture folder: a picture saved there is handed to the
  // browser as a download under its file name, then removed from the page.
  std::filesystem::path galleryFolder() override { return "/gallery"; }
  void announceToGallery(const std::filesystem::path& file) override {
    Log::info("downloading picture ", file.filename().string());
    EM_ASM({ Module.nubaro.download(UTF8ToString($0)); }, file.c_str());
  }

  bool sceneResourcesReady(const std::string& scene) override {
    return EM_ASM_INT({ return Module.nubaro.sceneReady(UTF8ToString($0)); }, scene.c_str()) != 0;
  }

  void setResourceLanguage(const std::string& code) override {
    EM_ASM({ Module.nubaro.setLanguage(UTF8ToString($0)); }, code.c_str());
  }

  void prefetchResources(const std::vector<std::string>& paths) override {
    for (const std::string& path : paths) EM_ASM({ Module.nubaro.want(UTF8ToString($0)); }, path.c_str());
  }

  // The page keeps every pack in its service worker's cache (web/offline.js).
  OfflineKeeping offlineKeeping() override {
    OfflineKeeping k;
    k.offered = EM_ASM_INT({ return Module.nubaroOffline.keeping(0); }) != 0;
    if (!k.offered) return k;
    k.on = EM_ASM_INT({ return Module.nubaroOffline.keeping(1); }) != 0;
    k.keptBytes = static_cast<int64_t>(EM_ASM_DOUBLE({ return Module.nubaroOffline.keeping(2); }));
    k.allBytes = static_cast<int64_t>(EM_ASM_DOUBLE({ return Module.nubaroOffline.keeping(3); }));
    k.retrying = EM_ASM_INT({ return Module.nubaroOffline.keeping(4); }) != 0;
    return k;
  }
  // The page's scripts below are JavaScript, which clang-format would break ("!= =").
  // clang-format off
  void keepOffline(bool on) override { EM_ASM({ Module.nubaroOffline.keep($0 !== 0); }, on); }
  // clang-format on

  void keepAwake(bool on) override {
    EM_ASM({ Module.nubaro.keepAwake($0); }, on);
  }

  // A page cannot close itself; the family closes the tab.
  void quit() override { Log::info("quit: a web page stays open"); }

  // A phone's keyboard comes up for an input of the page, which the page
  // focuses and whose text it hands to the focused field (engine/app/page_text_web.cpp).
  // Asked each time, so a change made in the system's settings counts at once.
  // clang-format off
  bool prefersReducedMotion() override {
    return EM_ASM_INT({
             return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
           }) != 0;
  }
  // clang-format on
  void startTextInput() override { EM_ASM(Module.nubaro.startTextInput()); }
  void stopTextInput() override { EM_ASM(Module.nubaro.stopTextInput()); }

  // The page's env(safe-area-inset-*), in CSS pixels.
  Screen::Insets screenInsets() override {
    return {static_cast<float>(EM_ASM_DOUBLE({ return Module.nubaro.safeInset(0); })),
            static_cast<float>(EM_ASM_DOUBLE({ return Module.nubaro.safeInset(1); })),
            static_cast<float>(EM_ASM_DOUBLE({ return Module.nubaro.safeInset(2); })),
            static_cast<float>(EM_ASM_DOUBLE({ return Module.nubaro.safeInset(3); }))};
  }
};
}  // namespace

// The page's way out of a scene that cannot come (its resources cannot be
// downloaded): the load waiting for them is dropped and `scene` is shown.
extern "C" EMSCRIPTEN_KEEPALIVE void nubaro_show_scene(const char* scene) {
  world().cancelPendingLoad();
  if (Scenes::activeName() != scene) Scenes::load(scene);
}

std::unique_ptr<Platform> makeDevicePlatform(const std::string& languageOverride, const std::string&) {
  auto web = std::make_unique<WebPlatform>();
  web->languageOverride = languageOverride;
  return web;
}

}  // namespace engine
