#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Random.h"
#include "platform/services/AdFill.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/IAdMediation.h"

namespace rl {

// A local stand-in for an ad mediation network, driven by update() on real time:
// initialisation takes initialiseSeconds, a load answers after loadSeconds (success or failure by the fill
// mode), and a show opens the overlay for videoSeconds. A load asked for before initialisation fails with
// notInitialised on the next update; a load while one is in flight or a video is held is ignored.
// displayFailed and displayed are reported from inside showRewarded(); clicked, rewardReceived and hidden from
// the overlay's actions or from update() when the video runs out.
class SimulatedAdNetwork : public IAdMediation {
public:
    static constexpr double initialiseSeconds = 0.5;
    static constexpr double loadSeconds = 1.0;
    static constexpr double videoSeconds = AdOverlay::defaultSeconds;
    static constexpr const char* networkName = "SimulatedNetwork";

    explicit SimulatedAdNetwork(AdFill fill = AdFill::Always, uint64_t seed = 1);
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void initialise(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialised) override;
    bool isInitialised() const override { return initialised_; }
    void setCallbacks(AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void loadRewarded(std::string_view unitId) override;
    bool isReady(std::string_view unitId) const override;
    void showRewarded(std::string_view unitId, std::string_view placement) override;
    void update(double unscaledDeltaSeconds) override;

    AdFill fill() const { return fill_; }
    void setFill(AdFill fill) { fill_ = fill; }
    bool isLoading(std::string_view unitId) const;
    // What the UI draws while a video plays, and what the player acts on.
    AdOverlay& overlay() { return overlay_; }
    const AdOverlay& overlay() const { return overlay_; }

private:
    enum class UnitState { Empty, Loading, Ready };
    struct Unit {
        std::string id;
        UnitState state = UnitState::Empty;
        double secondsLeft = 0;  // of the load in flight
        int failCode = 0;        // the load's outcome, drawn when it started; 0 = success
        bool due = false;        // the load's time ran out in the current update
    };

    const Unit* findUnit(std::string_view id) const;
    Unit& unit(std::string_view id);
    int drawLoadOutcome();
    void reportDisplayFailed(std::string_view unitId, int errorCode);
    void onOverlayTap();
    void onOverlayEnd(AdOverlay::Ending ending);

    AdFill fill_;
    Random random_;
    AdCallbacks callbacks_;
    bool initialising_ = false;
    bool initialised_ = false;
    double initialiseLeft_ = 0;
    std::function<void()> onInitialised_;
    std::vector<Unit> units_;
    std::string showingUnit_;  // the unit whose video is on screen
    AdOverlay overlay_;
};

}  // namespace rl
