#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rl {

// Error codes passed to loadFailed and displayFailed.
struct AdErrorCode {
    static constexpr int noFill = 204;           // the network had no video for the unit
    static constexpr int notInitialised = -5;    // a load came before the service reported it was initialised
    static constexpr int notReady = -24;         // show asked for a unit with no loaded video
    static constexpr int alreadyShowing = -23;   // show asked while another video is on screen
    static constexpr int displayFailed = -4205;  // the loaded video could not be played
};

// Rewarded-video callbacks. All of them run on the main thread, from inside update() or from the call that
// caused them. For one shown video the order is:
//   displayed, then any number of clicked (the video keeps playing), then either
//   rewardReceived followed by hidden (watched to the end), or hidden alone (closed early).
// A reward always comes before the hidden callback of the same video. A show that cannot start reports
// displayFailed instead of all of these. Empty callbacks are skipped; replacing the callbacks from inside one
// of them is safe.
struct AdCallbacks {
    std::function<void(const std::string& unitId)> loaded;
    std::function<void(const std::string& unitId, int errorCode)> loadFailed;
    std::function<void(const std::string& unitId, int errorCode)> displayFailed;
    std::function<void(const std::string& unitId)> displayed;
    std::function<void(const std::string& unitId, const std::string& networkName)> clicked;
    std::function<void(const std::string& unitId, const std::string& networkName)> rewardReceived;
    std::function<void(const std::string& unitId)> hidden;
};

// The ad mediation service for rewarded videos. initialise() once with the SDK key and user id; after the
// service reports it is initialised, loadRewarded() fetches one video per unit (the answer comes later through
// loaded or loadFailed), isReady() says whether one is held, and showRewarded() plays it. A shown video is used
// up: the unit needs a new load. Keys and unit ids are configuration and are never written to the log.
class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    virtual void initialise(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialised) = 0;
    virtual bool isInitialised() const = 0;
    virtual void setCallbacks(AdCallbacks callbacks) = 0;
    virtual void loadRewarded(std::string_view unitId) = 0;
    virtual bool isReady(std::string_view unitId) const = 0;
    virtual void showRewarded(std::string_view unitId, std::string_view placement) = 0;

    // Pumped once per frame by the main loop with the real (unscaled) frame time.
    virtual void update(double unscaledDeltaSeconds) = 0;
};

}  // namespace rl
