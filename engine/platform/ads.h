#pragma once
// The seam to an advertising SDK with interstitial ads. The app calls these
// operations and nothing else; each platform installs its provider (the
// desktop build an offline house-ad provider, a phone build a real SDK).
// Callbacks run on the main thread, from tick(), which the frame loop calls
// once a frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  bool childDirectedTreatment = false;
};

// An ad request. It carries nothing: what is asked for is in the
// RequestConfiguration the provider was given.
struct AdRequest {};

struct AdError {
  std::string message;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool canShow() const = 0;
  // Shows the ad full screen over the app.
  virtual void show() = 0;
  // Releases the ad; it cannot be shown afterwards.
  virtual void destroy() = 0;
  virtual std::string responseInfo() const = 0;
  // The configuration that was in force when the ad was requested.
  virtual const RequestConfiguration& requestedWith() const = 0;

  // Called once when the player closes the shown ad (set before show()). The
  // provider passes it on to whatever it puts on screen, so it still comes
  // after the app has let go of the ad object.
  void setOnDismissed(std::function<void()> onDismissed) { onDismissed_ = std::move(onDismissed); }
  const std::function<void()>& onDismissed() const { return onDismissed_; }

 private:
  std::function<void()> onDismissed_;
};

using AdPtr = std::shared_ptr<InterstitialAd>;
// Called once: with an ad and no error, or with no ad and (perhaps) an error.
using LoadCallback = std::function<void(AdPtr ad, const AdError* error)>;

class Sdk {
 public:
  virtual ~Sdk() = default;
  virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual const RequestConfiguration& requestConfiguration() const = 0;
  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) = 0;
  // Delivers finished loads; called by the frame loop.
  virtual void tick() {}
};

Sdk& sdk();
void setSdk(std::unique_ptr<Sdk> provider);

// The provider installed when no other is: every load fails.
class NoAds final : public Sdk {
 public:
  void setRequestConfiguration(const RequestConfiguration& c) override { config_ = c; }
  const RequestConfiguration& requestConfiguration() const override { return config_; }
  void initialize(std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void loadInterstitial(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) override;
  void tick() override;

 private:
  RequestConfiguration config_;
  std::vector<LoadCallback> pending_;
};

}  // namespace engine::ads
