#include "game/shared/house_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/shared/game_helper.h"
#include "game/shared/ui_build.h"

namespace game {

using namespace engine;

namespace {

constexpr double kDefaultDelay = 1.0;
// The card's "AD" label, by language code.
constexpr const char* kBadge[3] = {"AD", "ANUNCIO", "ANÚNCIO"};

Ref<SceneObject>& cardSlot() {
  static Ref<SceneObject> card;
  return card;
}

class HouseAd final : public ads::InterstitialAd {
 public:
  HouseAd(std::shared_ptr<HouseAds::Rotation> rotation, ads::RequestConfiguration configuration)
      : rotation_(std::move(rotation)), configuration_(std::move(configuration)) {}

  bool canShow() const override { return !destroyed_ && !shown_; }
  void show() override {
    if (!canShow()) {
      Log::error("house ad cannot be shown: ", destroyed_ ? "destroyed" : "already shown");
      return;
    }
    const GameEntry* game = rotation_->next(Scenes::activeName());
    if (!game) {
      Log::error("house ad cannot be shown: no built game to advertise");
      if (onDismissed()) onDismissed()();  // nothing came on screen
      return;
    }
    shown_ = true;
    HouseAdCard::open(*game, onDismissed());
  }
  void destroy() override { destroyed_ = true; }
  std::string responseInfo() const override { return "house ad for a game of the collection"; }
  const ads::RequestConfiguration& requestedWith() const override { return configuration_; }

 private:
  std::shared_ptr<HouseAds::Rotation> rotation_;
  ads::RequestConfiguration configuration_;
  bool destroyed_ = false;
  bool shown_ = false;
};

}  // namespace

// ---- HouseAds ----

void HouseAds::setRequestConfiguration(const ads::RequestConfiguration& configuration) { configuration_ = configuration; }

void HouseAds::initialize(std::function<void()> onComplete) {
  if (onComplete) initialised_.push_back(std::move(onComplete));
}

double HouseAds::loadDelay() {
  const double d = Settings::number("ad_load_delay_seconds", kDefaultDelay);
  if (!std::isfinite(d) || d < 0.0) {
    Log::error("ad_load_delay_seconds must be a number of seconds from 0; using ", kDefaultDelay);
    return kDefaultDelay;
  }
  return d;
}

void HouseAds::loadInterstitial(const std::string& adUnitId, const ads::AdRequest&, ads::LoadCallback onLoaded) {
  requests_.push_back({adUnitId, configuration_});
  Pending p{Time::realtime() + loadDelay(), configuration_, std::move(onLoaded), false, {}};
  if (failLoads) {
    p.fail = true;
    p.error = "no house ad (loads are set to fail)";
  } else if (std::none_of(catalogue_.begin(), catalogue_.end(), [](const GameEntry& g) { return g.built(); })) {
    p.fail = true;
    p.error = "no built game to advertise";
  } else if (adUnitId.empty()) {
    p.fail = true;
    p.error = "no ad unit id";
  }
  pending_.push_back(std::move(p));
}

void HouseAds::tick() {
  auto ready = std::move(initialised_);
  initialised_.clear();
  for (auto& done : ready) done();

  // Take the finished loads out first: a callback may ask for another.
  const double now = Time::realtime() + 1e-6;
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.readyAt > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) {
    if (!p.onLoaded) continue;
    if (p.fail) {
      const ads::AdError error{p.error};
      p.onLoaded(nullptr, &error);
      continue;
    }
    auto ad = std::make_shared<HouseAd>(rotation_, p.configuration);
    std::erase_if(delivered_, [](const auto& w) { return w.expired(); });
    delivered_.push_back(ad);
    p.onLoaded(ad, nullptr);
  }
}

const GameEntry* HouseAds::Rotation::next(const std::string& leaving) {
  size_t pick = catalogue_.size(), fallback = catalogue_.size();  // fallback: the game being left, when it is the only one built
  for (size_t row = 0; row < catalogue_.size(); ++row) {
    const GameEntry& game = catalogue_[row];
    if (!game.built()) continue;
    if (game.scene == leaving) {
      fallback = row;
      continue;
    }
    if (pick == catalogue_.size() || shownAt_[row] < shownAt_[pick]) pick = row;
  }
  if (pick == catalogue_.size()) pick = fallback;
  if (pick == catalogue_.size()) return nullptr;
  shownAt_[pick] = ++shows_;
  return &catalogue_[pick];
}

// ---- the card ----

SceneObject* HouseAdCard::current() { return cardSlot().get(); }

SceneObject& HouseAdCard::open(const GameEntry& game, std::function<void()> onClosed) {
  if (SceneObject* old = current()) {
    // Replaced, it is as good as closed.
    if (auto* oldCard = old->get<HouseAdCard>())
      if (auto told = std::exchange(oldCard->onClosed, {})) told();
    old->setName("HouseAd.closing");
    destroy(old);
  }
  // Built switched off in the active scene, moved out of it, then switched on.
  SceneObject& root = world().scene().create("HouseAd");
  root.setActive(false);
  root.add<RectTransform>();
  Canvas& canvas = root.add<Canvas>();
  canvas.sortOrder = 1000;
  canvas.fit();

  // The backdrop catches every tap on the card and does nothing with it: a
  // child reads a card with a game's picture as a button, and nothing a child
  // taps may take them somewhere they did not choose. Only the close button leaves.
  ui::panel(root, "Backdrop", game.adColour, {0, 0}, {0, 0}, ui::kStretch);
  // The same picture as the game's button on the menu, so the child knows it,
  // made at the card's size: "menu/game3" is drawn from "ads/game3".
  const std::string menuPicture = game.picture;
  const std::string picturePath = "ads/" + menuPicture.substr(menuPicture.rfind('/') + 1);
  Image& picture = ui::image(root, "Picture", picturePath, {0, -10}, {720, 720});
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  const int lang = GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0;
  Text& badge = ui::text(root, "Badge", kBadge[lang], {40, -30}, {360, 80}, 52, hex(0xffffff, 0.9f), ui::kTopLeft);
  badge.setAlignment(TextAlign::MiddleLeft);
  badge.setBestFit(true, 28);
  badge.setOutline(3, hex(0x000000, 0.4f));

  Button& close = ui::button(root, "Close", "ads/close", {-40, -40}, {170, 170}, {}, ui::kTopRight);
  Image& ring = ui::image(close.object(), "Ring", "ads/ring", {0, 0}, {210, 210});
  ring.raycastTarget = false;
  ring.setFilled(FillMethod::Radial360, 2, true);
  ring.setFillAmount(0.0f);

  root.add<AudioSource>();
  auto& card = root.add<HouseAdCard>();
  card.closeButton = &close;
  card.ring = &ring;
  card.gameScene = game.scene;
  card.soundTouch = ui::sound("ui/click");
  card.onClosed = std::move(onClosed);
  close.addOnClick([c = Ref<HouseAdCard>(card)] {
    if (HouseAdCard* self = c.get()) self->close();
  });

  keepAcrossScenes(root);
  cardSlot() = &root;
  root.setActive(true);
  Log::info("house ad shown: game ", game.number, " (", game.scene, ")");
  return root;
}

void HouseAdCard::onEnable() {
  // Like a real ad, the card takes the touches meant for it: the game below sees none.
  Input::setModal(this, true);
  openedAt_ = Time::realtime();
  if (Button* b = closeButton.get()) b->setInteractable(false);
  if (Image* r = ring.get()) r->setFillAmount(0.0f);
}

void HouseAdCard::onDisable() { Input::setModal(this, false); }

bool HouseAdCard::usable() const { return Time::realtime() - openedAt_ + 1e-6 >= closeDelay; }

void HouseAdCard::update() {
  const double shownFor = Time::realtime() - openedAt_;
  const float part = closeDelay > 0.0f ? static_cast<float>(shownFor / closeDelay) : 1.0f;
  if (Image* r = ring.get()) r->setFillAmount(part);
  Button* b = closeButton.get();
  if (b && !b->interactable() && usable()) b->setInteractable(true);
}

void HouseAdCard::close() {
  if (AudioSource* src = get<AudioSource>(); src && soundTouch) src->playOneShot(soundTouch);
  Log::info("house ad closed");
  if (cardSlot().get() == &object()) cardSlot() = nullptr;
  destroy(&object());
  if (auto told = std::exchange(onClosed, {})) told();
}

}  // namespace game
