#pragma once
// The three outside ad networks as the game sees them: the banner network (standard banner and medium
// rectangle), the rewarded-video and interstitial network with its events and its own banner, and the
// in-house network (a banner spot and a full-screen spot). Each is found in its ServiceSlot; a phone
// device would put the real networks there, the game's stand-ins fill the slots everywhere else.
// Every call and every event happens on the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A multicast event of a network: handlers are called in the order they were added.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Adds a handler; returns the id that removes it.
    int Add(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    // Calls every handler; a handler may add or remove handlers (the change counts from the next raise).
    void Raise(Args... args) const {
        auto handlers = handlers_;
        for (auto& entry : handlers) entry.second(args...);
    }
    // Number of handlers.
    int Count() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

// Banner sizes the networks offer: 320 x 50 and 300 x 250 points.
enum class BannerSize { Standard, MediumRectangle };
// Where a banner sits on the screen.
enum class AdPosition { Bottom };

// --- Banner network ---

// What a banner asks its network for; a default request asks for any ad.
struct AdRequest {
    std::vector<std::string> keywords;
};

// One banner view of the banner network.
class BannerView {
public:
    virtual ~BannerView() = default;
    // Loads an ad into the view.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // True while the view is on the screen.
    virtual bool IsShown() const = 0;
};

class BannerNetwork {
public:
    virtual ~BannerNetwork() = default;
    // A new, empty banner view for the ad unit, of that size at that position.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                     AdPosition position) = 0;
};

// --- Rewarded-video and interstitial network ---

// The placement a reward was earned on.
struct AdPlacement {
    int rewardAmount = 0;
    std::string rewardName;
};

// Why something failed.
struct AdError {
    int code = 0;
    std::string description;
};

class VideoNetwork {
public:
    virtual ~VideoNetwork() = default;
    // Tells the network that the app has started.
    virtual void ReportAppStarted() = 0;
    // Rewards reported to the app itself rather than to a server of ours.
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    // Starts the network for the app with this application key.
    virtual void Init(const std::string& appKey) = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;

    // True when a rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video; the events tell how it went.
    virtual void ShowRewardedVideo() = 0;
    // Loads an interstitial (interstitialAdReady follows); ShowInterstitial shows the loaded one.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    // The network's own banner: load one (bannerAdLoaded follows), or destroy the loaded one.
    virtual void LoadBanner(BannerSize size, AdPosition position) = 0;
    virtual void DestroyBanner() = 0;

    // Events.
    AdEvent<> rewardedVideoAdOpened;
    AdEvent<> rewardedVideoAdClosed;
    AdEvent<bool> rewardedVideoAvailabilityChanged;
    AdEvent<> rewardedVideoAdStarted;
    AdEvent<> rewardedVideoAdEnded;
    AdEvent<AdPlacement> rewardedVideoAdRewarded;
    AdEvent<AdError> rewardedVideoAdShowFailed;
    AdEvent<> interstitialAdReady;
    AdEvent<AdError> interstitialAdLoadFailed;
    AdEvent<> interstitialAdShowSucceeded;
    AdEvent<AdError> interstitialAdShowFailed;
    AdEvent<> interstitialAdClicked;
    AdEvent<> interstitialAdOpened;
    AdEvent<> interstitialAdClosed;
    AdEvent<> interstitialAdRewarded;
    AdEvent<> bannerAdLoaded;
    AdEvent<AdError> bannerAdLoadFailed;
    AdEvent<> bannerAdClicked;
    AdEvent<> bannerAdScreenPresented;
    AdEvent<> bannerAdScreenDismissed;
    AdEvent<> bannerAdLeftApplication;
};

// --- In-house network ---

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Bottom };

// Told by the in-house network when a spot has an ad ready. The network finds its observer by the
// name of the node that carries it.
class HouseAdObserver {
public:
    virtual ~HouseAdObserver() = default;
    virtual void SpotDidReady(const std::string& spotId) = 0;
};

class HouseAdNetwork {
public:
    virtual ~HouseAdNetwork() = default;
    // Registers a spot of the app (partner and media ids are the app's, the spot id the placement's).
    virtual void AddSpot(const std::string& partnerId, const std::string& mediaId,
                         const std::string& spotId) = 0;
    // Starts loading ads for a registered spot.
    virtual void StartSpot(const std::string& spotId) = 0;
    // Shows a started spot as a banner; returns its view id (0 when the spot cannot be shown).
    virtual int ShowBanner(const std::string& spotId, HorizontalAlign horizontal, VerticalAlign vertical,
                           bool adjustSize) = 0;
    // Shows or hides a banner view.
    virtual void SetBannerVisible(int viewId, bool visible) = 0;
    // The node whose behaviours hear of ready spots.
    virtual void SetObserver(const std::string& nodeName) = 0;
    // Shows a started spot as a full-screen advertisement.
    virtual void ShowFullScreen(const std::string& spotId) = 0;
};

}  // namespace platform
