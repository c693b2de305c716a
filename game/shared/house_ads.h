#pragma once
// HouseAds: the desktop's advertising SDK, offline. Its interstitials are
// cards for the collection's own games; nothing is fetched or sent anywhere.
//
// A load completes ad_load_delay_seconds (a deployment setting, default 1 s)
// of real time after the request, delivered from tick() on the main thread,
// or fails when failLoads is set. Every request records the request
// configuration in force, and the ad it gives carries it too. A shown ad is
// a full-screen card for another built game of the catalogue, chosen when it
// is shown: the games take turns, the least recently shown first, never the
// game being left while another is built (the picture
// of its menu button, under an "AD" label in the language of the run; a game
// not built yet is never advertised) drawn above every scene, surviving
// scene loads, until the child closes it with the close button, which works
// once the card has been up for 2 s of real time. A tap anywhere else on the
// card does nothing: it never opens the advertised game or a link. Destroying
// an ad after its show call (as the app does) leaves its card on screen.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/shared/game_entry.h"

namespace game {

class HouseAds final : public engine::ads::Sdk {
 public:
  // Advertises the built games of `catalogue`.
  explicit HouseAds(std::span<const GameEntry> catalogue)
      : catalogue_(catalogue), rotation_(std::make_shared<Rotation>(catalogue)) {}

  // Every load fails with an error (for tests of the no-ad road).
  bool failLoads = false;

  struct Request {
    std::string adUnitId;
    engine::ads::RequestConfiguration configuration;
  };
  // Every load asked for, in order, with the configuration it carried.
  const std::vector<Request>& requests() const { return requests_; }
  // Loads asked for and not yet delivered.
  size_t pendingLoads() const { return pending_.size(); }
  // Every ad delivered, as long as someone still holds it.
  const std::vector<std::weak_ptr<engine::ads::InterstitialAd>>& delivered() const { return delivered_; }

  void setRequestConfiguration(const engine::ads::RequestConfiguration& configuration) override;
  const engine::ads::RequestConfiguration& requestConfiguration() const override { return configuration_; }
  void initialize(std::function<void()> onComplete) override;
  void loadInterstitial(const std::string& adUnitId, const engine::ads::AdRequest& request,
                        engine::ads::LoadCallback onLoaded) override;
  void tick() override;

  // The seconds a load takes, from the deployment settings.
  static double loadDelay();
  // The turns of the cards, shared by the provider and the ads it gave.
  class Rotation {
   public:
    explicit Rotation(std::span<const GameEntry> catalogue) : catalogue_(catalogue), shownAt_(catalogue.size(), 0) {}
    // The game the next card shows, counted as shown: the built game shown
    // least recently (one never shown first, in the catalogue's order), other
    // than `leaving` while another is built. Null when no game is built.
    const GameEntry* next(const std::string& leaving);
    // The game next(leaving) would give, not counted as shown.
    const GameEntry* peek(const std::string& leaving) const;
    // The games the next card may show, whichever game is being left: the
    // first in turn, and the one after it for when the first is being left.
    std::vector<const GameEntry*> candidates() const;

   private:
    std::span<const GameEntry> catalogue_;
    std::vector<unsigned long long> shownAt_;  // by catalogue row: the number of the card that showed it, 0 never
    unsigned long long shows_ = 0;
  };

 private:
  struct Pending {
    double readyAt;
    engine::ads::RequestConfiguration configuration;
    engine::ads::LoadCallback onLoaded;
    bool fail;
    std::string error;
  };
  std::span<const GameEntry> catalogue_;
  engine::ads::RequestConfiguration configuration_;
  std::vector<Request> requests_;
  std::vector<std::weak_ptr<engine::ads::InterstitialAd>> delivered_;
  std::vector<Pending> pending_;
  std::vector<std::function<void()>> initialised_;
  std::shared_ptr<Rotation> rotation_;
};

// The card of a shown house ad: its close button turns usable after
// closeDelay seconds of real time, a ring filling around it meanwhile. The
// rest of the card takes taps and does nothing with them.
class HouseAdCard : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Image> ring;
  float closeDelay = 2.0f;
  std::string gameScene;           // the advertised game
  engine::ClipPtr soundTouch;      // the close button's click
  std::function<void()> onClosed;  // the ad's dismissal, told once when the card closes

  // Builds the card for `game` above every scene (replacing a card still on
  // screen) and returns its root object, "/HouseAd". `onClosed` is called when
  // the child closes it.
  static engine::SceneObject& open(const GameEntry& game, std::function<void()> onClosed = {});
  // The card on screen, or null.
  static engine::SceneObject* current();

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void close();

 private:
  bool usable() const;
  double openedAt_ = 0;
};

}  // namespace game
