/*
 * Holds the one installed ad provider, which is NoAds until setSdk() is given another and again
 * when it is given null.
 */
#include "engine/platform/ads.h"

#include "engine/core/services.h"

namespace engine::ads {

namespace {
struct Provider {
  std::unique_ptr<Sdk> sdk = std::make_unique<NoAds>();
};
std::unique_ptr<Sdk>& provider() { return service<Provider>().sdk; }
}  // namespace

Sdk& sdk() { return *provider(); }
void setSdk(std::unique_ptr<Sdk> p) { provider() = p ? std::move(p) : std::make_unique<NoAds>(); }

void NoAds::loadInterstitial(const std::string&, const AdRequest&, LoadCallback onLoaded) {
  pending_.push_back(std::move(onLoaded));
}

void NoAds::tick() {
  // Taken out first, so a callback that asks for another ad is answered next tick, not inside this
  // loop.
  auto done = std::move(pending_);
  pending_.clear();
  const AdError error{"no ad provider on this platform"};
  for (auto& cb : done) cb(nullptr, &error);
}

}  // namespace engine::ads
