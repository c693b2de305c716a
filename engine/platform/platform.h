#pragma once
// Services of the device the app runs on. The desktop form talks to SDL; the
// recording form (tests, headless scripts) keeps what was asked of it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/screen.h"

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  // The interface language as an English name: "English", "Spanish", "Portuguese", ...
  virtual std::string deviceLanguage() = 0;
  // The region of the device's locale ("BR" for pt_BR), empty when it names none:
  // a language's flag follows it (Brazil's for Portuguese in Brazil).
  virtual std::string deviceRegion() { return {}; }
  // Opens a link with the system's opener; false when it could not be opened.
  virtual bool openUrl(const std::string& url) = 0;
  // Puts a text on the system's clipboard; false when it could not.
  virtual bool copyToClipboard(const std::string& text) = 0;
  // The system's share action with a title, a text and a subject.
  virtual void share(const std::string& title, const std::string& text, const std::string& subject) = 0;
  virtual bool isAndroid() const { return false; }
  // Whether the app runs in a web page (where there is no store to rate it in).
  virtual bool isWebPage() const { return false; }
  // Whether share() reaches a share action: Android's, or a browser's.
  virtual bool canShare() const { return isAndroid(); }
  // Where saved pictures go, and telling the gallery that one arrived.
  virtual std::filesystem::path galleryFolder() = 0;
  virtual void announceToGallery(const std::filesystem::path& file) = 0;
  // Puts a picture (PNG file bytes) into the gallery as `fileName`, or as
  // "name_2.png", "name_3.png", ... when that name is taken, so no picture is
  // ever replaced: the folder is made when missing, the file is written under
  // a temporary name and renamed (a crash never leaves half a picture), and
  // the gallery is told. Everything a platform does to save a picture is
  // here, so that the game makes this one call.
  struct SavedPicture {
    bool ok = false;
    std::filesystem::path file;  // where it went
    std::string error;           // why not, when not ok
  };
  virtual SavedPicture saveToGallery(const std::string& fileName, const std::vector<uint8_t>& png);
  // A save cut short (the power went, the program was killed) leaves a
  // "NAME.png.part" in the gallery. At start each one is finished when it
  // holds a whole picture (renamed to a free final name and announced, as a
  // save is) and removed otherwise, with a line either way.
  // One another program is still writing (it holds the file locked) is left.
  void finishLeftoverPictures();
  virtual void keepAwake(bool on) = 0;
  virtual void quit() = 0;
  // The platform's text entry (the on-screen keyboard on touch devices).
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
  // The strips of the screen a notch or rounded corners may cover, in screen
  // pixels (none on a desktop).
  virtual Screen::Insets screenInsets() { return {}; }
  // Whether the device asks for less motion on the screen (a browser's
  // prefers-reduced-motion); a desktop, which has no such wish, answers no.
  virtual bool prefersReducedMotion() { return false; }
  // Whether the resources a scene opens with are on hand. On a device they
  // all are; a web page downloads a scene's the first time it is asked, and
  // answers false until they have arrived.
  virtual bool sceneResourcesReady(const std::string& scene);
  // The language whose spoken resources (files named NAME_CODE, "help/maze_es")
  // a scene needs from now on, as a code ("en", "es", "pt"). A page then
  // downloads only that language's with a scene.
  virtual void setResourceLanguage(const std::string&) {}
  // Resources the program will soon show that no scene opens with (the house
  // ad picked next), as paths without their extension. A page starts
  // downloading them; on a device they are all on hand.
  virtual void prefetchResources(const std::vector<std::string>&) {}
  // Every resource kept on the device, for play without a connection. A
  // device holds them all from its install (nothing to offer); a page can
  // download those it has not kept yet into the browser's storage, when a
  // grown-up asks for it.
  struct OfflineKeeping {
    bool offered = false;   // whether this platform can keep them (a page with a service worker)
    bool on = false;        // whether it is keeping them (downloading what is missing)
    int64_t keptBytes = 0;  // the resources' bytes kept so far (with the part of the one coming)
    int64_t allBytes = 0;   // every resource's bytes
    bool retrying = false;  // a download failed and waits to be tried again
  };
  virtual OfflineKeeping offlineKeeping() { return {}; }
  // Starts (on) or stops keeping them; what is kept stays kept either way.
  virtual void keepOffline(bool) {}
};

// Every link opened since the app started, on any platform.
const std::vector<std::string>& openedLinks();

Platform& platform();
void setPlatform(std::unique_ptr<Platform> p);

// The English name of a language from a locale code ("es_ES" -> "Spanish").
std::string languageName(const std::string& localeCode);

// The languages the games speak, as locale codes: a device's list of
// languages is read for the first of these.
const std::vector<std::string>& spokenLanguages();

// The platform of the device the app runs on in a window: the desktop's, or
// in a web page the page's (sharing through the browser, the gallery as
// downloads). A non-empty language is reported instead of the system's;
// `programName` names the folder of saved pictures on the desktop.
std::unique_ptr<Platform> makeDevicePlatform(const std::string& languageOverride, const std::string& programName);

class DesktopPlatform : public Platform {
 public:
  // When set, reported instead of the system's language.
  std::string languageOverride;
  // The folder in the desktop's pictures folder that saved pictures go to.
  std::string picturesFolderName = "app";
  std::string deviceLanguage() override;
  std::string deviceRegion() override;
  bool openUrl(const std::string& url) override;
  bool copyToClipboard(const std::string& text) override;
  void share(const std::string& title, const std::string& text, const std::string& subject) override;
  std::filesystem::path galleryFolder() override;
  void announceToGallery(const std::filesystem::path& file) override;
  void keepAwake(bool on) override;
  void quit() override;
  void startTextInput() override;
  void stopTextInput() override;
};

class RecordingPlatform final : public Platform {
 public:
  std::string language = "English";
  std::string region;  // as a device in that region reports it ("BR")
  // Answers as an Android device would (store app links, the share sheet).
  bool android = false;
  // Answers as a web page would.
  bool webPage = false;
  std::vector<std::string> openedUrls;
  // Links fail to open (a system without a browser), for tests of that road.
  bool failLinks = false;
  std::string clipboard;
  struct Share {
    std::string title, text, subject;
  };
  std::vector<Share> shares;
  std::filesystem::path gallery;
  std::vector<std::filesystem::path> announced;
  bool awake = false;
  bool quitRequested = false;
  bool textInput = false;
  Screen::Insets insets;       // as a phone with a notch would report
  bool reducedMotion = false;  // as a device set to reduce motion would report
  // As a page would report its kept resources (offered only when a test says so);
  // keepOffline() switches `on` and is recorded.
  OfflineKeeping offline;
  std::vector<bool> keepOfflineAsks;
  // Scenes whose resources are "still downloading", as in a web page.
  std::set<std::string, std::less<>> scenesDownloading;

  std::string deviceLanguage() override { return language; }
  std::string deviceRegion() override { return region; }
  bool isAndroid() const override { return android; }
  bool isWebPage() const override { return webPage; }
  bool openUrl(const std::string& url) override;
  bool copyToClipboard(const std::string& text) override {
    clipboard = text;
    return true;
  }
  void share(const std::string& title, const std::string& text, const std::string& subject) override;
  std::filesystem::path galleryFolder() override { return gallery; }
  void announceToGallery(const std::filesystem::path& file) override { announced.push_back(file); }
  bool sceneResourcesReady(const std::string& scene) override { return !scenesDownloading.contains(scene); }
  void keepAwake(bool on) override { awake = on; }
  void quit() override;
  void startTextInput() override { textInput = true; }
  void stopTextInput() override { textInput = false; }
  Screen::Insets screenInsets() override { return insets; }
  bool prefersReducedMotion() override { return reducedMotion; }
  OfflineKeeping offlineKeeping() override { return offline; }
  void keepOffline(bool on) override {
    offline.on = on;
    keepOfflineAsks.push_back(on);
  }
};

RecordingPlatform* recordingPlatform();

// Set by quit(); the frame loop ends when it is set.
bool quitRequested();

}  // namespace engine
